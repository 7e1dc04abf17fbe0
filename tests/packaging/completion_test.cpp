// The bash completion of zidave-cli, run in bash against the built tool as a shell would.
#include "ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh folder with two files and one subfolder, and each complete() call runs a
// new bash in it, so shell state does not carry over from one call to the next.
class Completion : public ::testing::Test {
protected:
    void SetUp() override {
        Bash = QStandardPaths::findExecutable(QStringLiteral("bash"));
        // The skip returns from SetUp and keeps the test body from running, so complete() has a
        // bash to start.
        if (Bash.isEmpty())
            GTEST_SKIP() << "bash is not installed";
        ASSERT_TRUE(Folder.isValid());
        for (const char* name : {"day.qv", "notes.txt"}) {
            QFile file(Folder.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QDir(Folder.path()).mkdir(QStringLiteral("site")));
    }

    // What the completion offers for the words after "zidave-cli", the last one being
    // completed, in the folder with day.qv, notes.txt and site/.
    QStringList complete(const QStringList& words) {
        // Single quotes keep an empty last word as an element of its own; without them bash would
        // drop it. The words themselves must not contain a single quote.
        QString quoted;
        for (const QString& word : words)
            quoted += QStringLiteral(" '%1'").arg(word);
        // arg() puts the quoted words in place of %1 and leaves printf's %s alone. COMP_CWORD is
        // the index of the last element: for read --kind ex the array has four elements with the
        // program, so it is 3. The && chain stops at the first step that fails and passes its exit
        // code on.
        const QString script = QStringLiteral(R"(cd "$1" && source "$2" &&
COMP_WORDS=("$3"%1) && COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) && _zidave_cli &&
printf '%s\n' "${COMPREPLY[@]}")")
                                   .arg(quoted);
        // The "bash" after the script becomes $0, so the folder is $1, the completion script $2
        // and the tool $3.
        const ProgramRun run =
            runProgram(Bash, {QStringLiteral("-c"), script, QStringLiteral("bash"), Folder.path(),
                              QStringLiteral(ZIDAVE_COMPLETION), cliProgram});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // With nothing offered, printf still prints one blank line; skipping empty parts turns
        // that into the empty list which the --from case expects.
        QStringList offered = run.out.split(u'\n', Qt::SkipEmptyParts);
        // Expected lists must be in sorted order, since the order in which bash offers the words
        // is lost here.
        offered.sort();
        return offered;
    }

    QString Bash;
    QTemporaryDir Folder;
};

TEST_F(Completion, OffersTheCommandsThatTheToolLists) {
    const QStringList offered = complete({QString()});
    for (const char* command : {"read", "export", "settings", "scan", "help", "--version"})
        EXPECT_TRUE(offered.contains(QString::fromLatin1(command))) << command;
    EXPECT_EQ(complete({QStringLiteral("help"), QStringLiteral("s")}),
              (QStringList{QStringLiteral("scan"), QStringLiteral("settings"),
                           QStringLiteral("summary")}));
}

TEST_F(Completion, OffersTheOptionsOfTheCommandOnly) {
    const QStringList read = complete({QStringLiteral("read"), QStringLiteral("--")});
    for (const char* option : {"--port", "--address", "--kind", "--out", "--wait-ms", "--config"})
        EXPECT_TRUE(read.contains(QString::fromLatin1(option))) << option;
    EXPECT_FALSE(read.contains(QStringLiteral("--list")));
    EXPECT_EQ(complete({QStringLiteral("scan"), QStringLiteral("--f")}),
              QStringList{QStringLiteral("--from")});
}

TEST_F(Completion, OffersTheValuesOfAnOption) {
    // The last of the words is the one being completed: "" sets no prefix, while "ex" narrows the
    // kinds to two.
    const struct {
        QStringList words;
        QStringList expected;
    } cases[] = {
        {{"export", "day.qv", "--format", ""}, {"csv", "json", "tsv"}},
        {{"read", "--kind", "ex"}, {"excursion-values", "excursions"}},
        {{"read", "--parity", ""}, {"even", "mark", "none", "odd", "space"}},
        {{"scan", "--stop-bits", ""}, {"1", "1.5", "2"}},
        {{"read", "--port", "CO"}, {"COM1", "COM2", "COM3", "COM4"}},
        {{"scan", "--from", ""}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.join(u' ').toStdString());
        EXPECT_EQ(complete(c.words), c.expected);
    }
}

TEST_F(Completion, OffersArchiveFilesAndFoldersForTheFileOfACommand) {
    // The missing notes.txt shows that files are filtered here, while --out below does offer it.
    EXPECT_EQ(complete({QStringLiteral("export"), QString()}),
              (QStringList{QStringLiteral("day.qv"), QStringLiteral("site")}));
    EXPECT_EQ(complete({QStringLiteral("read"), QStringLiteral("--out"), QStringLiteral("n")}),
              QStringList{QStringLiteral("notes.txt")});
}

} // namespace
