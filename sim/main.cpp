// zidave-sim: the device on a pseudo-terminal, for the program, its tests and the demo.
#include "sim/SimDevice.h"
#include "text/NearestName.h"
#include "translations/ProgramTranslations.h"

#include <QCoreApplication>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Exit status for a bad command line, kept apart from 1, which means that the device did not
// start.
constexpr int usageError = 64;

// Gives tr() the context "sim", the same one that marks usageText; with another context the lookup
// would miss the catalogue's entry.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(sim)
};

// Only marked here, since no translator is installed yet when constants are initialised; Text::tr
// translates it when it is printed.
const char* const usageText = QT_TRANSLATE_NOOP("sim", R"(Usage: zidave-sim [OPTIONS]
Serves the archives of a voltage monitor on a pseudo-terminal and prints its path.

  --address N        device address to answer, 1..255 (default 1)
  --bus-address N    one more device on the same line at address N (may be repeated)
  --scenario NAME    demo (default), empty or full
  --echo             the line echoes the two request bytes before the reply
  --baud N           pace the reply at N baud (default: as fast as the line takes it)
  --parity-bit       a frame of 11 bits instead of 10 for the pacing
  --fault NAME       silent, short, long, overlong, gap, noise, hangup or stale
  --gap-ms N         pause of the gap fault, in milliseconds (default 1000)
  --link PATH        also make PATH a symbolic link to the pseudo-terminal
  --log FILE         write every request received to FILE, in hex, one a line
  --help             this text
  --version          the version of zidave-sim
)");

// The whole text must be a number within low..high. With 1..255, "12x" fails because end stops at
// the x, "300" fails the range, and an empty text or one too big for int fails in from_chars,
// which also takes no leading space or plus sign.
std::optional<int> parseNumber(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

void printText(std::FILE* stream, const QString& text) {
    std::fputs(text.toUtf8().constData(), stream);
}

// The library's fixed text from the catalogue, and the system's reason in the locale's words.
QString startFailureText(const sim::StartFailure& failure) {
    // The English text itself is the lookup key, so what must match the marked text exactly;
    // without a translation it comes back unchanged.
    QString text = QCoreApplication::translate("sim", failure.what);
    // QString::arg warns on a text without a place marker, so texts that name no file skip it.
    if (text.contains(u"%1"))
        text = text.arg(QString::fromStdString(failure.file));
    if (failure.systemError != 0)
        text += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(failure.systemError));
    return text;
}

// Returns the exit status so that main can end with "return usage(...)". The two-argument arg
// fills both places in one pass, so a %2 typed by the user inside message is not replaced.
int usage(const QString& message) {
    printText(stderr, QStringLiteral("zidave-sim: %1\n%2").arg(message, Text::tr(usageText)));
    return usageError;
}

const std::map<std::string_view, sim::Scenario> scenarios = {
    {"demo", sim::Scenario::Demo}, {"empty", sim::Scenario::Empty}, {"full", sim::Scenario::Full}};

const std::map<std::string_view, sim::Fault> faults = {
    {"silent", sim::Fault::Silent},     {"short", sim::Fault::Short}, {"long", sim::Fault::Long},
    {"overlong", sim::Fault::Overlong}, {"gap", sim::Fault::Gap},     {"noise", sim::Fault::Noise},
    {"hangup", sim::Fault::Hangup},     {"stale", sim::Fault::Stale}};

// Each of these takes the next argument as its value. A name added here also needs a branch in
// main, or it ends as a bad argument.
const std::set<std::string_view> optionsWithValue = {
    "--address", "--bus-address", "--scenario", "--baud", "--fault", "--gap-ms", "--link", "--log"};
// Read only to suggest a name; main compares the flags one by one before it looks at
// optionsWithValue.
const std::set<std::string_view> flags = {"--help", "--version", "--echo", "--parity-bit"};

QString unknownOption(const QString& name) {
    QStringList names;
    for (const auto* known : {&flags, &optionsWithValue}) {
        for (const std::string_view option : *known)
            names.append(QString::fromUtf8(option.data(), qsizetype(option.size())));
    }
    // An empty result means that no name is to be suggested.
    const QString nearest = text::nearestName(name, names);
    if (nearest.isEmpty())
        return Text::tr("unknown option %1").arg(name);
    return Text::tr("unknown option %1; did you mean %2?").arg(name, nearest);
}

} // namespace

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    // Installed before the arguments are read, so that the help and the messages about them come
    // out translated.
    installProgramTranslations(*QCoreApplication::instance(), QStringLiteral("zidave-sim"));
    sim::Options options;
    // Arguments take effect from left to right: --help or --version ends the program at once,
    // unless a bad argument came before it. A repeated option overwrites the earlier value, except
    // --bus-address, which adds one.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") {
            printText(stdout, Text::tr(usageText));
            return 0;
        }
        if (arg == "--version") {
            std::printf("zidave-sim %s\n", ZIDAVE_VERSION);
            return 0;
        }
        if (arg == "--echo") {
            options.echo = true;
            continue;
        }
        if (arg == "--parity-bit") {
            options.bitsPerByte = 11;
            continue;
        }
        const QString name = QString::fromUtf8(arg.data(), qsizetype(arg.size()));
        if (!arg.starts_with("--"))
            return usage(Text::tr("unknown argument %1").arg(name));
        // Checked before the value is looked for, so a mistyped last option is reported as
        // unknown, not as lacking a value.
        if (!optionsWithValue.contains(arg))
            return usage(unknownOption(name));
        if (i + 1 >= argc)
            return usage(Text::tr("%1 needs a value").arg(name));
        // Takes the next argument whatever it looks like: "--link --echo" makes a link named
        // --echo.
        const std::string_view value = argv[++i];
        const auto number = [&](int low, int high) { return parseNumber(value, low, high); };
        // The test asks whether a number was parsed, not whether it is nonzero, so "--gap-ms 0" is
        // accepted below. A value out of range matches no branch and reaches the final else;
        // 1..255 fits uint8_t without loss.
        if (arg == "--address" && number(1, 255)) {
            options.address = static_cast<uint8_t>(*number(1, 255));
        } else if (arg == "--bus-address" && number(1, 255)) {
            options.busAddresses.push_back(static_cast<uint8_t>(*number(1, 255)));
        } else if (arg == "--baud" && number(1, 100000000)) {
            options.baud = *number(1, 100000000);
        } else if (arg == "--gap-ms" && number(0, 3600000)) {
            options.gapMs = *number(0, 3600000);
        } else if (arg == "--scenario" && scenarios.contains(value)) {
            options.scenario = scenarios.at(value);
        } else if (arg == "--fault" && faults.contains(value)) {
            options.fault = faults.at(value);
        } else if (arg == "--link") {
            options.linkPath = value;
        } else if (arg == "--log") {
            options.logPath = value;
        } else {
            return usage(Text::tr("bad argument %1 %2")
                             .arg(name, QString::fromUtf8(value.data(), qsizetype(value.size()))));
        }
    }

    // Blocked before the serving thread exists, so only sigwait below sees them.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGINT);
    sigaddset(&endSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);
    // A simulator whose parent (a test, the demo script) has gone ends too, instead of holding
    // its pseudo-terminal for good. A parent that goes between these two calls sends no signal.
    const pid_t parent = getppid();
    // This SIGTERM is blocked too, so it waits for sigwait and leads to the same orderly stop.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // An orphaned process gets a new parent, so a changed number means that the old one has gone.
    if (getppid() != parent)
        return 0;

    sim::Device device(options);
    if (sim::StartFailure failure; !device.start(failure)) {
        printText(stderr, QStringLiteral("zidave-sim: %1\n").arg(startFailureText(failure)));
        return 1;
    }
    std::printf("%s\n", device.slavePath().c_str());
    // Output to a pipe is held in a buffer, and sigwait below would keep it there while the reader
    // waits for the path.
    std::fflush(stdout);

    int signal = 0;
    sigwait(&endSignals, &signal);
    device.stop();
    return 0;
}
