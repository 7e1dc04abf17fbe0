// zidave-sim as a program: its first line, its link, its signals and its usage errors.
#include "tests/sim/PtyClient.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/NamedCases.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <locale.h>
#include <thread>

#include <gtest/gtest.h>
#include <sys/stat.h>

using simtest::PtyClient;
using testsupport::ChildProcess;

namespace {

using named::PrintTo;

constexpr int silenceMs = 250;
// An upper limit for a program's first line or for the shell's end, not a fixed delay.
constexpr int startMs = 5000;

// Follows symbolic links, as stat does. An empty path, which the callers pass when no first line
// came, makes stat fail and gives false.
bool isCharacterDevice(const QString& path) {
    struct stat st {};
    return stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

// Sets several options in one call and finds each again in the result: the address in the request,
// the echo and the surplus byte in the length, the scenario in the first slot, and the log in the
// file.
TEST(SimProgram, PrintsThePathFirstAndServesWhatItWasToldTo) {
    QTemporaryDir dir;
    const QString log = dir.filePath("requests.log");
    ChildProcess sim(ZIDAVE_SIM_PROGRAM, {"--address", "3", "--echo", "--scenario", "empty",
                                          "--fault", "long", "--log", log});
    const QString path = sim.readLine(startMs).value_or(QString());
    ASSERT_TRUE(isCharacterDevice(path)) << path.toStdString();
    {
        PtyClient client(path.toStdString());
        client.send({3, 0xA0});
        const simtest::Reading reply = client.readUntilSilent(silenceMs);
        // Two bytes of echo, the block of 32768, and the one byte that the long fault adds make
        // 32771. The block therefore begins at index 2, and 0xFF there marks an empty first slot.
        ASSERT_EQ(reply.bytes.size(), 2u + 32768 + 1);
        EXPECT_EQ(reply.bytes[0], 3);
        EXPECT_EQ(reply.bytes[2], 0xFF) << "the empty scenario has no event";
    }
    // The log is read only after the program has ended, so that it can no longer be writing to it.
    sim.signal(SIGTERM);
    EXPECT_EQ(sim.wait(3000), 0);
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "03 A0\n");
}

// Ended, or a zombie that nobody reaps.
bool processEnded(pid_t pid) {
    // Relies on Linux's /proc: a process that is gone has no stat file, so a failed open counts as
    // ended.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The program's name stands in parentheses and may itself contain spaces or a parenthesis, so
    // the search runs from the end. The state letter follows two characters later: in "12
    // (zidave-sim) Z" the parenthesis is at 14 and the letter at 16. A line without a parenthesis
    // counts as ended.
    const qsizetype end = line.lastIndexOf(')');
    return end < 0 || line.mid(end + 2, 1) == "Z";
}

TEST(SimProgram, EndsWhenItsParentDies) {
    // The shell starts the simulator in the background, names it, and ends a moment later.
    ChildProcess shell(QStringLiteral("/bin/sh"),
                       {QStringLiteral("-c"), QStringLiteral("\"$0\" & echo pid $!; sleep 0.5"),
                        QStringLiteral(ZIDAVE_SIM_PROGRAM)});
    pid_t simPid = 0;
    // The simulator and the shell write to the same output, so the path and the pid line can come
    // in either order. Two lines are enough to find the pid; if it is not among them simPid stays
    // 0 and the assertion below ends the test.
    for (int line = 0; line < 2 && simPid == 0; ++line) {
        const QString text = shell.readLine(startMs).value_or(QString());
        if (text.startsWith(QStringLiteral("pid ")))
            simPid = text.mid(4).toInt();
    }
    ASSERT_GT(simPid, 0);
    // The shell still sleeps for half a second here, so the simulator must be alive. Without this
    // check, one that never ran properly would pass as one that ended with its parent.
    EXPECT_FALSE(processEnded(simPid));
    EXPECT_EQ(shell.wait(startMs), 0);
    // The simulator is not a child of this test and cannot be waited for, so its end is polled for
    // at most five seconds.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!processEnded(simPid) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(processEnded(simPid));
    // A simulator that outlived the test's patience is killed, so that a failure leaves no process
    // behind.
    if (!processEnded(simPid))
        ::kill(simPid, SIGKILL);
}

class EndSignal : public testing::TestWithParam<int> {};

// Runs once for each signal. The link must point to the same path that the program printed, and
// must be gone after a normal exit with code 0.
TEST_P(EndSignal, EndsCleanlyAndRemovesItsLink) {
    QTemporaryDir dir;
    const QString link = dir.filePath("ttyZIDAVE");
    ChildProcess sim(ZIDAVE_SIM_PROGRAM, {"--link", link});
    const QString path = sim.readLine(startMs).value_or(QString());
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(link).symLinkTarget().toStdString(), path.toStdString());
    sim.signal(GetParam());
    EXPECT_EQ(sim.wait(3000), 0);
    // Asks for the link itself and not whether the file exists: a link left behind would point to
    // a terminal that is gone, and QFileInfo::exists would be false for it as well.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignal, testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGTERM ? "term" : "int"; });

struct Usage {
    const char* name;
    QStringList arguments;
    const char* reason;
};

class BadUsage : public testing::TestWithParam<Usage> {};

TEST_P(BadUsage, ExitsWith64AndSaysWhy) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LANGUAGE can take precedence over LC_ALL in the choice of messages, so the developer's own
    // setting is removed before the English texts are compared.
    environment.remove(QStringLiteral("LANGUAGE"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    ChildProcess sim(ZIDAVE_SIM_PROGRAM, GetParam().arguments, environment);
    EXPECT_EQ(sim.wait(3000), 64);
    // A caller reads the first line of standard output as the path, so a bad call must leave that
    // stream empty and put its message on standard error.
    EXPECT_EQ(sim.output().toStdString(), "") << "no path for a bad call";
    EXPECT_NE(sim.errorOutput().toStdString().find("Usage"), std::string::npos);
    EXPECT_TRUE(sim.errorOutput().startsWith(QByteArray("zidave-sim: ") + GetParam().reason))
        << sim.errorOutput().toStdString();
}

// The reason is compared as a beginning, so "bad argument" leaves open what follows. The newline
// in unknownLastOption shows that no suggestion is added when no option is similar. That case also
// has no value after the option, and must still be called unknown and not short of a value.
INSTANTIATE_TEST_SUITE_P(
    Arguments, BadUsage,
    testing::Values(Usage{"address0", {"--address", "0"}, "bad argument"},
                    Usage{"address256", {"--address", "256"}, "bad argument"},
                    Usage{"addressNotANumber", {"--address", "1x"}, "bad argument"},
                    Usage{"unknownScenario", {"--scenario", "busy"}, "bad argument"},
                    Usage{"unknownFault", {"--fault", "loud"}, "bad argument"},
                    Usage{"baud0", {"--baud", "0"}, "bad argument"},
                    Usage{"negativeGap", {"--gap-ms", "-1"}, "bad argument"},
                    Usage{"missingValue", {"--baud"}, "--baud needs a value"},
                    Usage{"unknownOption", {"--frobnicate", "1"}, "unknown option --frobnicate"},
                    Usage{"unknownLastOption", {"--frobnicate"}, "unknown option --frobnicate\n"},
                    Usage{"mistypedOption",
                          {"--adress", "2"},
                          "unknown option --adress; did you mean --address?"},
                    Usage{"mistypedFlag",
                          {"--paritybit"},
                          "unknown option --paritybit; did you mean --parity-bit?"},
                    Usage{"mistypedTwoWordOption",
                          {"--bus-adress", "2"},
                          "unknown option --bus-adress; did you mean --bus-address?"},
                    Usage{"strayArgument", {"stray"}, "unknown argument stray"}),
    named::CaseName{});

TEST(SimProgram, AnswersAtItsBusAddressToo) {
    ChildProcess sim(ZIDAVE_SIM_PROGRAM, {"--address", "3", "--bus-address", "7"});
    const QString path = sim.readLine(startMs).value_or(QString());
    ASSERT_TRUE(isCharacterDevice(path)) << sim.errorOutput().toStdString();
    PtyClient client(path.toStdString());
    // One client asks at the device address, at the bus address and at an address that is neither.
    // The last must bring nothing within the silence.
    for (const uint8_t address : {3, 7, 5}) {
        client.send({address, 0xA0});
        const simtest::Reading reply = client.readUntilSilent(silenceMs);
        EXPECT_EQ(reply.bytes.size(), address == 5 ? 0u : 32768u) << int(address);
    }
}

// Help that was asked for is a success: it exits with 0 and goes to standard output, unlike the
// usage text after an error.
TEST(SimProgram, HelpListsTheOptions) {
    ChildProcess sim(ZIDAVE_SIM_PROGRAM, {"--help"});
    EXPECT_EQ(sim.wait(3000), 0);
    const std::string text = sim.output().toStdString();
    for (const char* option : {"--address", "--bus-address", "--scenario", "--echo", "--baud",
                               "--fault", "--gap-ms", "--link", "--log"})
        EXPECT_NE(text.find(option), std::string::npos) << option;
}

struct Language {
    const char* name;
    const char* locale;
    QStringList arguments;
    int exitCode;
    const char* beginning; // of standard output for --help, else of standard error
};

class SimLanguage : public testing::TestWithParam<Language> {};

// Runs the program under a chosen locale and compares the beginning of what it says, on the stream
// that belongs to its exit code.
TEST_P(SimLanguage, SpeaksTheLanguageOfTheLocale) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LANGUAGE"));
    environment.insert(QStringLiteral("LC_ALL"), QString::fromUtf8(GetParam().locale));
    ChildProcess sim(ZIDAVE_SIM_PROGRAM, GetParam().arguments, environment);
    EXPECT_EQ(sim.wait(3000), GetParam().exitCode);
    const QByteArray said = GetParam().exitCode == 0 ? sim.output() : sim.errorOutput();
    EXPECT_TRUE(said.startsWith(GetParam().beginning)) << said.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Locales, SimLanguage,
    testing::Values(
        Language{"russianHelp", "ru_RU.UTF-8", {"--help"}, 0, "Использование: zidave-sim"},
        Language{"cHelp", "C.UTF-8", {"--help"}, 0, "Usage: zidave-sim"},
        Language{"russianHint",
                 "ru_RU.UTF-8",
                 {"--adress", "2"},
                 64,
                 "zidave-sim: неизвестный параметр --adress; может быть, --address?\n"
                 "Использование: zidave-sim"}),
    named::CaseName{});

// A start that fails names the file and the system's reason, in the language of the locale.
TEST(SimLanguage, AStartThatFailsSaysWhyInTheLanguageOfTheLocale) {
    // The system's own part of the message is translated only if the locale is installed.
    // newlocale serves as a probe for that and returns null if it is not; the locale object is
    // freed at once, as the child gets its language from the environment.
    const locale_t russian = newlocale(LC_ALL_MASK, "ru_RU.UTF-8", locale_t{});
    if (russian == locale_t{})
        GTEST_SKIP() << "the locale ru_RU.UTF-8 is not made on this machine (locale-gen)";
    freelocale(russian);
    QTemporaryDir dir;
    // The directory "none" is never made, so both the log and the link fail with the same system
    // error.
    const QString log = dir.filePath("none/requests.log");
    const QString link = dir.filePath("none/ttyZIDAVE");
    struct Expected {
        const char* locale;
        QStringList arguments;
        QString line;
    };
    for (const auto& [locale, arguments, line] :
         {Expected{"C.UTF-8",
                   {"--log", log},
                   "zidave-sim: cannot write " + log + ": No such file or directory\n"},
          Expected{"ru_RU.UTF-8",
                   {"--log", log},
                   "zidave-sim: не могу записать " + log + ": Нет такого файла или каталога\n"},
          Expected{"ru_RU.UTF-8",
                   {"--link", link},
                   "zidave-sim: не могу создать ссылку " + link +
                       ": Нет такого файла или каталога\n"}}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("LANGUAGE"));
        environment.insert(QStringLiteral("LC_ALL"), QString::fromUtf8(locale));
        ChildProcess sim(ZIDAVE_SIM_PROGRAM, arguments, environment);
        // A start that fails exits with 1, which keeps it apart from the 64 of a bad call.
        EXPECT_EQ(sim.wait(3000), 1) << locale;
        EXPECT_EQ(sim.output().toStdString(), "") << "no path when it cannot start";
        // The whole of standard error is compared, so no usage text may follow the reason.
        EXPECT_EQ(QString::fromUtf8(sim.errorOutput()).toStdString(), line.toStdString());
    }
}

} // namespace
