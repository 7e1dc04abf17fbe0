// The man pages against the programs' own help: every command that "zidave-cli help" lists has
// its section, and every option that a help text lists is in the page, so the two cannot drift
// apart as commands and options are added.
#include "ProgramRun.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The text of a built roff page with the font changes and escapes that scdoc writes removed.
QString manText(const QString& page) {
    QFile file(QStringLiteral(ZIDAVE_MAN_DIR "/") + page);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    text.remove(QRegularExpression(QStringLiteral(R"(\\f[BIRP])")));
    text.remove(QStringLiteral("\\&"));
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    return text;
}

QString helpOf(const QString& program, const QStringList& arguments) {
    const ProgramRun run = runProgram(program, arguments);
    EXPECT_EQ(run.exitCode, 0) << program.toStdString() << " " << arguments.join(' ').toStdString();
    return run.out;
}

// The options a help text lists, each at the start of one of its lines.
QStringList listedOptions(const QString& help) {
    QStringList options;
    static const QRegularExpression optionLine(QStringLiteral(R"(^\s+(--[a-z0-9-]+))"),
                                               QRegularExpression::MultilineOption);
    for (auto match = optionLine.globalMatch(help); match.hasNext();)
        options.append(match.next().captured(1));
    options.removeDuplicates();
    return options;
}

// The commands of the "Commands:" block of the tool's general help.
QStringList listedCommands(const QString& help) {
    QStringList commands;
    const qsizetype start = help.indexOf(QStringLiteral("\nCommands:\n"));
    if (start < 0)
        return commands;
    static const QRegularExpression commandLine(QStringLiteral(R"(^  ([a-z][a-z0-9-]*))"));
    for (const QString& line : help.mid(start).split(u'\n').mid(2)) {
        if (line.isEmpty())
            break;
        const auto match = commandLine.match(line);
        if (match.hasMatch())
            commands.append(match.captured(1));
    }
    return commands;
}

bool mentions(const QString& text, const QString& option) {
    const QRegularExpression word(
        QStringLiteral("(^|[^a-z0-9-])%1($|[^a-z0-9-])").arg(QRegularExpression::escape(option)));
    return word.match(text).hasMatch();
}

TEST(ManPage, EveryCommandOfTheToolHasItsSectionWithItsOptions) {
    const QString page = manText(QStringLiteral("zidave-cli.1"));
    ASSERT_FALSE(page.isEmpty());
    const QString general = helpOf(cliProgram, {QStringLiteral("help")});
    const QStringList commands = listedCommands(general);
    ASSERT_TRUE(commands.contains(QStringLiteral("read"))) << general.toStdString();

    for (const QString& option : listedOptions(general))
        EXPECT_TRUE(mentions(page, option)) << "zidave-cli " << option.toStdString();
    for (const QString& command : commands) {
        SCOPED_TRACE(command.toStdString());
        EXPECT_TRUE(page.contains(QStringLiteral("\n.SS ") + command + u'\n'))
            << "no section for the command";
        const QStringList options = listedOptions(helpOf(cliProgram, {"help", command}));
        for (const QString& option : options)
            EXPECT_TRUE(mentions(page, option)) << option.toStdString() << " is not in the page";
    }
}

TEST(ManPage, EveryOptionOfTheWindowTheSimulatorAndTheWebViewIsInItsPage) {
    for (const auto& [program, page] :
         {std::pair{windowProgram, "ro-zidave.1"}, std::pair{simProgram, "zidave-sim.1"},
          std::pair{webProgram, "zidave-web.1"}}) {
        SCOPED_TRACE(page);
        const QString text = manText(QString::fromLatin1(page));
        ASSERT_FALSE(text.isEmpty());
        const QStringList options = listedOptions(helpOf(program, {QStringLiteral("--help")}));
        EXPECT_TRUE(options.contains(QStringLiteral("--version")));
        for (const QString& option : options)
            EXPECT_TRUE(mentions(text, option)) << option.toStdString() << " is not in the page";
    }
}

TEST(ManPage, TheDriftCheckSeesAMissingOption) {
    // The check itself: an option that the page lacks, and one that is only a longer option's
    // prefix, are both reported.
    const QString page = QStringLiteral(".SS scan\n--from N\n--total\n");
    EXPECT_TRUE(mentions(page, QStringLiteral("--from")));
    EXPECT_FALSE(mentions(page, QStringLiteral("--to")));
    EXPECT_EQ(listedOptions(QStringLiteral("Usage: x [--a]\n  --from N   first\n  --to N\n")),
              (QStringList{QStringLiteral("--from"), QStringLiteral("--to")}));
    EXPECT_EQ(listedCommands(QStringLiteral("x\n\nCommands:\n  read   r\n  help [C]\n\nOptions:\n"
                                            "  --version\n")),
              (QStringList{QStringLiteral("read"), QStringLiteral("help")}));
}

} // namespace
