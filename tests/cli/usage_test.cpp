// Bad usage and help, as a script meets them.
#include "ToolProcess.h"
#include "fleet/FleetFile.h"
#include "tests/support/NamedCases.h"

#include <gtest/gtest.h>

namespace {

using named::PrintTo;

// One rejected command line with the reason it must give. GoogleTest accepts just letters, digits
// and underscores in the name of a parameterised case, so the names in the table keep to these.
struct BadUsage {
    const char* name;
    QStringList arguments;
    // A fragment to look for, not the whole message: "--out" matches whatever words stand around
    // the option, so the rest of the message can be reworded without touching the table.
    const char* reason;
};

class ToolBadUsage : public testing::TestWithParam<BadUsage> {};

// The script's side of the contract: a fixed exit code, the explanation on standard error and
// nothing on standard output.
TEST_P(ToolBadUsage, Exits64WithTheReasonOnStandardError) {
    const ToolRun run = runTool(GetParam().arguments);
    // An exit code tells nothing after a crash, so the case stops here instead of comparing it.
    ASSERT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 64);
    // A script may redirect standard output to a file or a pipe, where an error text would pass
    // for data.
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(GetParam().reason)) << run.err.toStdString();
}

// A value that --port accepts while the arguments are checked. The rows that use it expect a
// complaint about something else, so a refusal of the port itself would fail them.
const QString port = QStringLiteral("--port=/dev/null");

// Most rows break one rule of a command and keep the rest valid, so that the expected reason is
// the one met. For example, read_bad_range differs from a good read in 9-7, whose ends are
// reversed, and expects that text back in quotes. The texts are English, so runTool without a
// locale has to give an English tool.
INSTANTIATE_TEST_SUITE_P(
    Commands, ToolBadUsage,
    testing::Values(
        BadUsage{"no_command", {}, "name a command"},
        BadUsage{"unknown_command", {QStringLiteral("fetch")}, "unknown command fetch"},
        BadUsage{"mistyped_command",
                 {QStringLiteral("raed")},
                 "unknown command raed; did you mean read?"},
        BadUsage{"mistyped_option",
                 {QStringLiteral("read"), port, QStringLiteral("--adress=3"),
                  QStringLiteral("--out=a.qv")},
                 "unknown option --adress; did you mean --address?"},
        BadUsage{"help_of_unknown", {QStringLiteral("help"), QStringLiteral("fetch")}, "fetch"},
        BadUsage{"read_without_out", {QStringLiteral("read"), port}, "--out"},
        BadUsage{"read_bad_address",
                 {QStringLiteral("read"), port, QStringLiteral("--address=0"),
                  QStringLiteral("--out=a.qv")},
                 "\"0\""},
        BadUsage{"read_bad_range",
                 {QStringLiteral("read"), port, QStringLiteral("--address=9-7"),
                  QStringLiteral("--out=a.qv")},
                 "\"9-7\""},
        BadUsage{"read_bad_kind",
                 {QStringLiteral("read"), port, QStringLiteral("--kind=daly"),
                  QStringLiteral("--out=a.qv")},
                 "--kind daly"},
        BadUsage{"read_bad_parity",
                 {QStringLiteral("read"), port, QStringLiteral("--parity=high"),
                  QStringLiteral("--out=a.qv")},
                 "--parity high"},
        BadUsage{
            "read_bad_port",
            {QStringLiteral("read"), QStringLiteral("--port=COM9"), QStringLiteral("--out=a.qv")},
            "--port COM9"},
        BadUsage{"read_unknown_option",
                 {QStringLiteral("read"), port, QStringLiteral("--out=a.qv"),
                  QStringLiteral("--speed=9600")},
                 "unknown option --speed"},
        BadUsage{
            "read_stray_operand",
            {QStringLiteral("read"), port, QStringLiteral("--out=a.qv"), QStringLiteral("b.qv")},
            "unexpected argument b.qv"},
        BadUsage{"export_without_file", {QStringLiteral("export")}, "FILE.qv"},
        BadUsage{"export_two_files",
                 {QStringLiteral("export"), QStringLiteral("a.qv"), QStringLiteral("b.qv")},
                 "unexpected argument b.qv"},
        BadUsage{"export_bad_list",
                 {QStringLiteral("export"), QStringLiteral("a.qv"), QStringLiteral("--list=16")},
                 "--list 16"},
        BadUsage{"export_bad_format",
                 {QStringLiteral("export"), QStringLiteral("a.qv"), QStringLiteral("--format=xls")},
                 "--format xls"},
        BadUsage{"export_sep_without_csv",
                 {QStringLiteral("export"), QStringLiteral("a.qv"), QStringLiteral("--sep=,")},
                 "--sep"},
        BadUsage{"export_quote_as_sep",
                 {QStringLiteral("export"), QStringLiteral("a.qv"), QStringLiteral("--format=csv"),
                  QStringLiteral("--sep=\"")},
                 "--sep"},
        BadUsage{"export_all_csv_to_stdout",
                 {QStringLiteral("export"), QStringLiteral("a.qv"), QStringLiteral("--format=csv"),
                  QStringLiteral("--out=-")},
                 "--list N"},
        BadUsage{"settings_without_file", {QStringLiteral("settings")}, "FILE.qv"},
        BadUsage{
            "scan_from_after_to",
            {QStringLiteral("scan"), port, QStringLiteral("--from=9"), QStringLiteral("--to=3")},
            "--from 9"},
        BadUsage{
            "scan_bad_to", {QStringLiteral("scan"), port, QStringLiteral("--to=256")}, "--to 256"}),
    named::CaseName{});

// The parameter is a command name. These cases run under the suite name Commands/ToolHelp, which
// keeps them apart from the plain TEST cases further down that are also called ToolHelp.
class ToolHelp : public testing::TestWithParam<const char*> {};

TEST_P(ToolHelp, EveryCommandExplainsItselfOnStandardOutput) {
    const QString command = QString::fromUtf8(GetParam());
    // Both ways of asking have to answer alike: for read these are "read --help" and "help read".
    for (const QStringList& arguments : {QStringList{command, QStringLiteral("--help")},
                                         QStringList{QStringLiteral("help"), command}}) {
        const ToolRun run = runTool(arguments);
        EXPECT_EQ(run.exitCode, 0) << arguments.join(u' ').toStdString();
        // Matching at the start also rules out a notice or a blank line printed before the usage
        // line.
        EXPECT_TRUE(run.out.startsWith("Usage: zidave-cli " + command.toUtf8()))
            << run.out.toStdString();
        // Help that was asked for is a result, not an error, so standard error stays empty.
        EXPECT_TRUE(run.err.isEmpty());
    }
}

// No name generator is given, so GoogleTest numbers the cases in this order: 0 is read, 7 is help.
INSTANTIATE_TEST_SUITE_P(Commands, ToolHelp,
                         testing::Values("read", "export", "settings", "scan", "summary", "plot",
                                         "report", "help"));

// The help is a translated text of its own: it must still name the file the tool reads.
TEST(ToolHelp, NamesTheDefaultFleetFileInEachLanguage) {
    for (const char* locale : {"C.UTF-8", "ru_RU.UTF-8"}) {
        for (const char* command : {"collect", "history"}) {
            const ToolRun run = runTool({QStringLiteral("help"), QString::fromLatin1(command)},
                                        QString::fromLatin1(locale));
            EXPECT_EQ(run.exitCode, 0) << command;
            // Taking the name from the constant makes a renamed default file fail here until the
            // help texts follow. This constructor of QByteArray reads up to a zero byte, so the
            // constant must be zero-terminated.
            EXPECT_TRUE(run.out.contains(QByteArray(fleet::DefaultFleetFile.data())))
                << locale << " " << command << ":\n"
                << run.out.toStdString();
        }
    }
}

// One run in a given locale and a text it must print. Empty arguments run the tool bare, which
// ends in the hint about --help.
struct Language {
    const char* name;
    const char* locale;
    QStringList arguments;
    const char* text;
};

class ToolLanguage : public testing::TestWithParam<Language> {};

// The locale of messages decides; LANGUAGE, which would override it, is left out.
TEST_P(ToolLanguage, SpeaksTheLanguageOfTheLocale) {
    // LANGUAGE is removed from the finished environment, so it cannot survive from the caller's
    // shell or from the helper.
    QProcessEnvironment environment = toolEnvironment(QString::fromUtf8(GetParam().locale));
    environment.remove(QStringLiteral("LANGUAGE"));
    const ToolRun run = runTool(GetParam().arguments, environment);
    // Errors and help arrive on different streams; joining them lets one table hold both kinds.
    EXPECT_TRUE((run.out + run.err).contains(GetParam().text))
        << run.out.toStdString() << run.err.toStdString();
}

// The C and en_US locales must both give English. The Russian texts are compared as UTF-8 bytes,
// and the rows with runs of spaces also fix the gap between an option or command and its
// description.
INSTANTIATE_TEST_SUITE_P(
    Locales, ToolLanguage,
    testing::Values(
        Language{
            "russian_error", "ru_RU.UTF-8", {QStringLiteral("fetch")}, "неизвестная команда fetch"},
        Language{"c_error", "C.UTF-8", {QStringLiteral("fetch")}, "unknown command fetch"},
        Language{"us_error", "en_US.UTF-8", {QStringLiteral("fetch")}, "unknown command fetch"},
        Language{"russian_suggestion",
                 "ru_RU.UTF-8",
                 {QStringLiteral("expotr")},
                 "неизвестная команда expotr; может быть, export?"},
        Language{"russian_hint", "ru_RU.UTF-8", {}, "Подробнее: «zidave-cli --help»"},
        Language{"russian_help",
                 "ru_RU.UTF-8",
                 {QStringLiteral("help"), QStringLiteral("read")},
                 "Использование: zidave-cli read"},
        Language{"russian_port_options",
                 "ru_RU.UTF-8",
                 {QStringLiteral("scan"), QStringLiteral("--help")},
                 "--wait-ms N        время ожидания"},
        Language{"russian_general_help",
                 "ru_RU.UTF-8",
                 {QStringLiteral("--help")},
                 "  export     записать списки файла архива"},
        Language{"english_help",
                 "C.UTF-8",
                 {QStringLiteral("help"), QStringLiteral("read")},
                 "Usage: zidave-cli read"}),
    named::CaseName{});

// Every help fits a terminal of 80 columns, in each language.
TEST(ToolHelp, EveryLineFitsEightyColumns) {
    for (const char* locale : {"C.UTF-8", "ru_RU.UTF-8"}) {
        // The empty string stands for the general help, printed by "help" with no command after
        // it.
        for (const char* command : {"", "read", "export", "settings", "scan", "summary", "plot",
                                    "report", "import", "history", "collect", "help"}) {
            QStringList arguments{QStringLiteral("help")};
            // Appending the empty string would pass a real, empty argument to the tool instead of
            // none.
            if (*command)
                arguments.append(QString::fromUtf8(command));
            const ToolRun run = runTool(arguments, QString::fromUtf8(locale));
            // Without this stop, the width check would measure an error message and could pass on
            // it.
            ASSERT_EQ(run.exitCode, 0) << locale << " " << command;
            // Decoding comes before counting because a Cyrillic letter takes two bytes in UTF-8
            // but one QChar: a line of 60 such letters counts as 60, not 120. A line of exactly 80
            // passes.
            for (const QString& line : QString::fromUtf8(run.out).split(u'\n'))
                EXPECT_LE(line.size(), 80)
                    << locale << " " << command << ": " << line.toStdString();
        }
    }
}

TEST(ToolHelp, GeneralHelpNamesEveryCommand) {
    const ToolRun run = runTool({QStringLiteral("--help")});
    EXPECT_EQ(run.exitCode, 0);
    // The line break and two spaces tie the match to an entry of the command list; a word such as
    // "read" inside a sentence does not count.
    for (const char* command : {"read", "export", "settings", "scan", "summary", "plot", "report"})
        EXPECT_TRUE(run.out.contains(QByteArray("\n  ") + command)) << command;
}

} // namespace
