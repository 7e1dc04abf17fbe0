// The SQLite file of the history as the tool meets it on disk: another program's database, a
// file cut short or with a broken page, the modes of what it creates, and a shared history
// read by a user who may not write it.
#include "ArchiveFixture.h"

#include "data/DateTime.h"
#include "tests/cli/ToolProcess.h"
#include "tests/support/NamedCases.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using named::PrintTo;

// Drops a database named in the caller's environment, so that a run uses the one its test chose.
QProcessEnvironment plainEnvironment() {
    QProcessEnvironment environment = toolEnvironment(QStringLiteral("C.UTF-8"));
    environment.remove(QStringLiteral("ZIDAVE_HISTORY_DB"));
    return environment;
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The mask drops the file type and keeps the permission, set-id and sticky bits; -1 means that
// stat failed.
int modeOf(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0
               ? static_cast<int>(status.st_mode & 07777)
               : -1;
}

// Every file of a folder with its mode and a digest of its content.
QStringList folderState(const QString& folder) {
    QStringList state;
    const QDir dir(folder);
    // Sorted by name, so two states of the same folder compare equal line by line, and an added or
    // removed file shows as a difference too.
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        state << QStringLiteral("%1 %2 %3")
                     .arg(name)
                     .arg(modeOf(dir.filePath(name)), 0, 8)
                     .arg(
                         QString::fromLatin1(QCryptographicHash::hash(contentOf(dir.filePath(name)),
                                                                      QCryptographicHash::Sha1)
                                                 .toHex()));
    return state;
}

// Each test gets a temporary folder with one archive file in it, and runs the tool as a separate
// process on a database there.
class HistoryFile : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        TArchive archive;
        // The list and the month both follow i % 12, so list 0 holds only January events. 400 is
        // 33 * 12 + 4: lists 0 to 3 get 34 events, the others 33.
        for (int i = 0; i < 400; ++i)
            archive.Events[static_cast<std::size_t>(i % 12)].push_back(
                {encodeDateTime(QDate(2000, 1 + i % 12, 1 + i % 28), QTime(i % 24, 0)), 3,
                 static_cast<uint16_t>(i)});
        ASSERT_TRUE(testhistory::writeArchiveFile(archivePath(), archive));
    }
    QString archivePath() const { return Dir.filePath(QStringLiteral("read.qv")); }
    ToolRun import(const QString& db, const QString& readAt = QStringLiteral("2026-03-01"),
                   const QProcessEnvironment& environment = plainEnvironment()) const {
        // Device and archive are the same in each run; only the moment of the read tells one
        // import from the next.
        return runTool({QStringLiteral("import"), archivePath(), QStringLiteral("--device"),
                        QStringLiteral("ПС"), QStringLiteral("--read-at"), readAt,
                        QStringLiteral("--db"), db},
                       environment);
    }
    static ToolRun devices(const QString& db) {
        return runTool(
            {QStringLiteral("history"), QStringLiteral("--devices"), QStringLiteral("--db"), db},
            plainEnvironment());
    }
    // A history of three reads, closed, as the main file alone.
    QString madeHistory(const QString& name) const {
        QString db = Dir.filePath(name);
        for (const char* readAt : {"2026-01-01", "2026-02-01", "2026-03-01"})
            EXPECT_EQ(import(db, QString::fromLatin1(readAt)).exitCode, 0);
        // What is left is the only copy of the data. With the log still there, SQLite could take a
        // page from it and not see the damage a test does to the main file.
        QFile::remove(db + QStringLiteral("-wal"));
        QFile::remove(db + QStringLiteral("-shm"));
        return db;
    }

    QTemporaryDir Dir;
};

TEST_F(HistoryFile, AnotherProgramsDatabaseIsRefusedAndLeftByteIdentical) {
    const QString db = Dir.filePath(QStringLiteral("notes.sqlite"));
    {
        // The inner block closes this connection before the tool runs and before its name is
        // removed.
        QSqlDatabase other =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(db);
        ASSERT_TRUE(other.open());
        QSqlQuery query(other);
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE notes (text TEXT)")));
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO notes VALUES ('kept')")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    const QStringList before = folderState(Dir.path());
    // Both runs are over before the first check, so the folder state below covers the writing
    // command and the reading one together.
    for (const ToolRun& run : {import(db), devices(db)}) {
        EXPECT_EQ(run.exitCode, 74);
        EXPECT_TRUE(run.err.contains(
            (db + QStringLiteral(": not a history database: it holds 1 tables of another "
                                 "program; left as it is"))
                .toUtf8()))
            << run.err.toStdString();
    }
    EXPECT_EQ(folderState(Dir.path()), before) << "not a byte changed, no file added";
}

TEST_F(HistoryFile, AFileThatIsNoDatabaseIsRefusedAndLeftAsItIs) {
    const QString db = Dir.filePath(QStringLiteral("text.sqlite"));
    QFile text(db);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // 15 bytes taken 20 times make 300, more than the 100 bytes of an SQLite header, so the
    // content is what gives the file away, not its length.
    text.write(QByteArray("not a database\n").repeated(20));
    // Closing flushes the text to disk; the state taken next must see all of it.
    text.close();
    const QStringList before = folderState(Dir.path());
    const ToolRun run = import(db);
    EXPECT_EQ(run.exitCode, 74);
    EXPECT_TRUE(run.err.contains("not a history database: not an SQLite file; left as it is"))
        << run.err.toStdString();
    EXPECT_EQ(folderState(Dir.path()), before);
}

// A history on a disk that fills up during the write: the operator is told the disk is full and
// how much is left, and nothing of the read is kept. The disk is a small tmpfs mounted in a
// mount namespace of the test's own, so nothing of the machine's is touched.
TEST_F(HistoryFile, AFullDiskIsSaidToBeFullAndKeepsNothing) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to mount a small file system in a namespace of its own";
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        GTEST_SKIP() << "no unshare to make a mount namespace of its own";
    TArchive archive;
    // 2000 events go to each of the 12 lists. i stays below 65 536, so the cast keeps every value
    // distinct and no two events are the same.
    for (int i = 0; i < 24000; ++i)
        archive.Events[static_cast<std::size_t>(i % 12)].push_back(
            {encodeDateTime(QDate(2000, 1 + i / 2000, 1 + i % 28), QTime(i % 24, i % 60)), 3,
             static_cast<uint16_t>(i)});
    const QString large = Dir.filePath(QStringLiteral("large.qv"));
    ASSERT_TRUE(testhistory::writeArchiveFile(large, archive));
    const QString disk = Dir.filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    // Room for the tables, not for 24 000 events.
    const QString script = QStringLiteral(
        "mount -t tmpfs -o size=256k zidave-test \"$3\" || exit 100\n"
        "\"$1\" import \"$2\" --device ПС --read-at 2026-03-01 --db \"$3/history.sqlite\"\n"
        "echo \"import=$?\"\n"
        "\"$1\" history --devices --db \"$3/history.sqlite\"\n"
        "echo \"devices=$?\"\n");
    // The word after the script becomes $0, so the tool is $1, the archive $2 and the mount folder
    // $3. Passed as arguments, the paths need no escaping in the script. The mount goes away with
    // the namespace when the shell ends.
    const ToolRun run = runTool({QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                                 script, QStringLiteral("sh"), toolPath(), large, disk},
                                plainEnvironment(), unshare);
    // The script leaves before its first echo when the mount fails, and unshare may be refused
    // altogether. Either way the tool never ran, so the test is skipped, not failed.
    if (!run.out.contains("import="))
        GTEST_SKIP() << "no private mount namespace with a tmpfs here: " << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("import=74\n")) << run.out.toStdString();
    // The free space differs between systems, so only its form is matched.
    const QRegularExpression full(QStringLiteral(
        "not kept in the history: .*history\\.sqlite: the disk is full \\(\\d+ KiB free; "));
    EXPECT_TRUE(full.match(QString::fromUtf8(run.err)).hasMatch()) << run.err.toStdString();
    // The history must still open on the full disk after the failed write, and list no device.
    EXPECT_TRUE(run.out.contains("devices=0\n")) << run.out.toStdString() << run.err.toStdString();
    EXPECT_FALSE(run.out.contains("ПС"))
        << "nothing of the read is kept: " << run.out.toStdString();
}

// How many bytes are taken off the end of a good history.
struct CutCase {
    const char* name;
    int bytes;
};

// HistoryFile is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class CutHistory : public HistoryFile, public testing::WithParamInterface<CutCase> {};

TEST_P(CutHistory, IsFoundBeforeAnythingIsWritten) {
    const QString db = madeHistory(QStringLiteral("history.sqlite"));
    QFile file(db);
    // Cutting 1 or 1000 bytes leaves a broken last page. Cutting 4096 leaves a size that is still
    // a multiple of the page size, so looking for a partial page would not be enough to find it.
    ASSERT_TRUE(file.resize(file.size() - GetParam().bytes));
    const QStringList before = folderState(Dir.path());
    for (const ToolRun& run : {import(db, QStringLiteral("2026-04-01")), devices(db)}) {
        EXPECT_EQ(run.exitCode, 74);
        EXPECT_TRUE(run.err.contains(": the history is damaged: the file is "))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("(cut short?); left as it is")) << run.err.toStdString();
    }
    EXPECT_EQ(folderState(Dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, CutHistory,
                         testing::Values(CutCase{"OneByte", 1}, CutCase{"AThousandBytes", 1000},
                                         CutCase{"OnePage", 4096}),
                         named::CaseName{});

TEST_F(HistoryFile, ABrokenPageIsFoundBeforeAnythingIsWritten) {
    const QString db = madeHistory(QStringLiteral("history.sqlite"));
    QByteArray bytes = contentOf(db);
    // Every page after the first says it is of a kind that no page is.
    constexpr int pageSize = 4096;
    // Starts at the second page, so the file header stays good and the file still passes for an
    // SQLite database. In a file of 12288 bytes the bytes at 4096 and 8192 change. The length
    // stays the same, so the size cannot tell of this damage.
    for (qsizetype page = pageSize; page < bytes.size(); page += pageSize)
        bytes[page] = '\x7F';
    QFile file(db);
    // WriteOnly empties the file first; the changed bytes then replace it whole, at the same
    // length.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const QStringList before = folderState(Dir.path());
    const ToolRun run = import(db, QStringLiteral("2026-04-01"));
    EXPECT_EQ(run.exitCode, 74);
    EXPECT_TRUE(run.err.contains(": the history is damaged: ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("left as it is")) << run.err.toStdString();
    EXPECT_EQ(folderState(Dir.path()), before);
}

TEST_F(HistoryFile, WhatTheToolCreatesIsPrivateWhateverTheUmask) {
    // Under 022 a file made with default modes would be readable to all, and 000 masks nothing, so
    // under either the private modes must come from the tool itself.
    for (const char* umask : {"022", "000"}) {
        // None of these folders exists yet, and each umask has its own, so the tool has to create
        // the whole path in both rounds.
        const QString dataHome = Dir.filePath(QStringLiteral("home-%1/.local/share").arg(umask));
        QProcessEnvironment environment = plainEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        // The shell sets the umask and then becomes the tool, which inherits it. No --db is given,
        // so the history goes to its default place under XDG_DATA_HOME.
        const ToolRun run =
            runTool({QStringLiteral("-c"),
                     QStringLiteral("umask %1; exec \"$0\" import \"$1\" --device ПС").arg(umask),
                     toolPath(), archivePath()},
                    environment, QStringLiteral("/bin/sh"));
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QString folder = dataHome + QStringLiteral("/ro-zidave");
        for (const QString& created :
             {Dir.filePath(QStringLiteral("home-%1").arg(umask)),
              Dir.filePath(QStringLiteral("home-%1/.local").arg(umask)), dataHome, folder})
            EXPECT_EQ(modeOf(created), 0700) << created.toStdString() << " umask " << umask;
        const QStringList files = QDir(folder).entryList(QDir::Files);
        // The log and its index outlast the run, so their modes matter as much as the main file's.
        EXPECT_EQ(files, (QStringList{QStringLiteral("history.sqlite"),
                                      QStringLiteral("history.sqlite-shm"),
                                      QStringLiteral("history.sqlite-wal")}));
        for (const QString& name : files)
            EXPECT_EQ(modeOf(folder + u'/' + name), 0600)
                << name.toStdString() << " umask " << umask;
    }
}

// The shared layout: a folder of root's, 0755, the history made readable to all (0644), read
// by another user who may write neither.
class SharedHistory : public HistoryFile {
protected:
    void SetUp() override {
        HistoryFile::SetUp();
        // A skip returns from here with Shared still empty, and TearDown runs all the same.
        if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty())
            GTEST_SKIP() << "needs root and runuser to read as nobody";
        // /tmp, not the test's folder: nobody may not be able to enter that one.
        QByteArray pattern("/tmp/zidave-shared-XXXXXX");
        // mkdtemp writes the real name over the X's in place and makes the folder 0700, so it has
        // to be opened to others before nobody can enter it.
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        Shared = QString::fromLocal8Bit(pattern);
        ASSERT_EQ(::chmod(pattern.constData(), 0755), 0);
        // The tool is copied here because nobody may be unable to reach the folder it was built
        // in.
        Tool = Shared + QStringLiteral("/zidave-cli");
        ASSERT_TRUE(QFile::copy(toolPath(), Tool));
        ASSERT_EQ(::chmod(QFile::encodeName(Tool).constData(), 0755), 0);
    }
    void TearDown() override {
        // An empty path means the current folder to QDir, so without this check a skipped test
        // would remove the working directory.
        if (!Shared.isEmpty())
            QDir(Shared).removeRecursively();
    }
    ToolRun asNobody(const QStringList& arguments) const {
        // The -- ends runuser's own options, so those after it go to the tool.
        return runTool(QStringList{QStringLiteral("-u"), QStringLiteral("nobody"),
                                   QStringLiteral("--"), Tool} +
                           arguments,
                       environmentReachableFrom(Shared),
                       QStandardPaths::findExecutable(QStringLiteral("runuser")));
    }

    QString Shared;
    QString Tool;
};

TEST_F(SharedHistory, IsReadByAUserWhoMayNotWriteItAndLeftAsItWas) {
    const QString folder = Shared + QStringLiteral("/history");
    const QString db = folder + QStringLiteral("/history.sqlite");
    ASSERT_EQ(import(db, QStringLiteral("2026-01-01")).exitCode, 0);
    // The tool makes the folder and the file private, so both are opened by hand, as an
    // administrator sharing a history would do.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(db).constData(), 0644), 0);
    // The next write gives the log and its index the file's new mode.
    ASSERT_EQ(import(db, QStringLiteral("2026-02-01")).exitCode, 0);
    QStringList written = folderState(folder);
    // The main file, its log and the index of the log; the first pass needs all three.
    ASSERT_EQ(written.size(), 3) << written.join(u'\n').toStdString();
    // The first pass reads with the log in place, the second with the main file alone.
    for (int pass = 0; pass < 2; ++pass) {
        const ToolRun list = asNobody(
            {QStringLiteral("history"), QStringLiteral("--devices"), QStringLiteral("--db"), db});
        EXPECT_EQ(list.exitCode, 0) << list.err.toStdString();
        EXPECT_TRUE(list.out.contains("\nПС\t")) << list.out.toStdString();
        const ToolRun device =
            asNobody({QStringLiteral("history"), QStringLiteral("--device"), QStringLiteral("ПС"),
                      QStringLiteral("--list"), QStringLiteral("0"), QStringLiteral("--db"), db});
        EXPECT_EQ(device.exitCode, 0) << device.err.toStdString();
        // List 0 holds the 34 events with i = 0, 12, up to 396, so a list cut short would show
        // here.
        EXPECT_GT(device.out.count('\n'), 30);
        EXPECT_EQ(folderState(folder), written) << "pass " << pass;
        // A history last closed by a program that removed its log: nothing beside it to read.
        QFile::remove(db + QStringLiteral("-wal"));
        QFile::remove(db + QStringLiteral("-shm"));
        // Taken again after the removal, so the second pass expects one file and fails if reading
        // brings the log or the index back.
        written = folderState(folder);
    }
}

} // namespace
