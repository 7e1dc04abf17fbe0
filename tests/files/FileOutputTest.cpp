// The one writer: what each kind of target becomes, and why a write fails.
#include "files/FileOutput.h"
#include "files/FileTarget.h"
#include "tests/support/FileNodes.h"
#include "tests/support/NamedCases.h"
#include "tests/support/UnprivilegedUser.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using named::PrintTo;
using testsupport::fileType;

// Shorter than the 1000 bytes of the file it replaces below, so any rest of the old text would
// show up in the comparison.
const QByteArray content = "the new content\n";

QByteArray contentOf(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, which still fails a comparison with any
    // expected text that is not empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writePlain(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Follows links, and gives 0 when the path cannot be looked at.
ino_t inodeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

mode_t permissionsOf(const QString& path) {
    struct stat info {};
    // Keeps the permission bits with setuid, setgid and sticky, and drops the bits for the file
    // type.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

mode_t currentUmask() {
    // The mask can be read only by setting it, so it is 0 for the moment between the two calls. It
    // belongs to the whole process: no other thread may be creating files meanwhile.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

class FileOutput : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // No temporary file of a write is left in the folder.
    void expectNoLeftovers() const {
        // Without QDir::Hidden the listing would leave out names that start with a dot, the very
        // ones looked for here.
        const QStringList names =
            QDir(dir.path()).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot);
        for (const QString& name : names)
            EXPECT_FALSE(name.startsWith(u'.')) << name.toStdString();
    }

    QTemporaryDir dir;
    QString reason;
};

TEST_F(FileOutput, ANewFileGetsTheContentAndTheUsualMode) {
    ASSERT_TRUE(files::writeFile(path("new.qv"), content, reason)) << reason.toStdString();
    EXPECT_EQ(contentOf(path("new.qv")), content);
    // With a umask of 022 this is 0666 & ~022 = 0644. Computed from the running umask, so the test
    // holds under any user's setting.
    EXPECT_EQ(permissionsOf(path("new.qv")), 0666 & ~currentUmask());
    expectNoLeftovers();
}

TEST_F(FileOutput, ARegularFileIsReplacedWholeAndKeepsItsMode) {
    writePlain(path("old.qv"), QByteArray(1000, 'x'));
    ASSERT_TRUE(QFile::setPermissions(path("old.qv"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    // Taken before the write: a new inode under the same name shows that another file took the
    // place of the old one.
    const ino_t before = inodeOf(path("old.qv"));
    ASSERT_TRUE(files::writeFile(path("old.qv"), content, reason)) << reason.toStdString();
    EXPECT_EQ(contentOf(path("old.qv")), content);
    EXPECT_NE(inodeOf(path("old.qv")), before) << "written in place, not replaced";
    // The same bits as set above: read and write for the owner, read for the group. A replacement
    // is a new file, so the old mode has to be carried over to it.
    EXPECT_EQ(permissionsOf(path("old.qv")), mode_t(0640));
    expectNoLeftovers();
}

TEST_F(FileOutput, ALinkIsFollowedAndStaysALink) {
    writePlain(path("target.qv"), "old");
    ASSERT_TRUE(QFile::link(path("target.qv"), path("link.qv")));
    // This link points to a file that does not exist yet, so writing through it has to create
    // absent.qv and not put a file where the link is.
    ASSERT_TRUE(QFile::link(path("absent.qv"), path("dangling.qv")));
    ASSERT_TRUE(files::writeFile(path("link.qv"), content, reason)) << reason.toStdString();
    ASSERT_TRUE(files::writeFile(path("dangling.qv"), content, reason)) << reason.toStdString();
    // With false the link itself is looked at, not what it points to; otherwise a link that was
    // kept could not be told from one replaced by a file.
    EXPECT_EQ(fileType(path("link.qv"), false), mode_t(S_IFLNK));
    EXPECT_EQ(fileType(path("dangling.qv"), false), mode_t(S_IFLNK));
    EXPECT_EQ(contentOf(path("target.qv")), content);
    EXPECT_EQ(contentOf(path("absent.qv")), content);
}

TEST_F(FileOutput, ADeviceIsWrittenInPlaceAndStaysADevice) {
    std::string why;
    const QString node = testsupport::makeCharacterNode(path("null"), 3, why);
    // Making a device node usually takes root, so a run without that right skips the test and does
    // not fail.
    if (node.isEmpty())
        GTEST_SKIP() << why;
    ASSERT_TRUE(QFile::link(node, path("link")));
    // First the node itself, then a link to it. Replacing the target by a new file, as is done for
    // regular files, would leave a regular file where the device was, so the type is checked after
    // each write.
    for (const QString& target : {node, path("link")}) {
        ASSERT_TRUE(files::writeFile(target, content, reason)) << reason.toStdString();
        EXPECT_EQ(fileType(node), mode_t(S_IFCHR));
    }
    EXPECT_EQ(fileType(path("link"), false), mode_t(S_IFLNK));
    expectNoLeftovers();
}

TEST_F(FileOutput, AFifoIsWrittenWhileAProcessReadsIt) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0666), 0);
    // Has to exist before the write starts: a FIFO that no process reads is refused, as the
    // fifo_without_reader case shows.
    testsupport::FifoReader reader(path("fifo"));
    const QByteArray large(1 << 20, 'q'); // more than a pipe holds at once
    ASSERT_TRUE(files::writeFile(path("fifo"), large, reason)) << reason.toStdString();
    // All of the 1 MiB must arrive, so the writer has to go on after each time the pipe was full.
    EXPECT_EQ(reader.finish(), large);
    EXPECT_EQ(fileType(path("fifo")), mode_t(S_IFIFO));
}

TEST_F(FileOutput, AReaderThatLeavesMidWriteFailsItWithoutEndingTheProgram) {
    const QByteArray fifo = QFile::encodeName(path("fifo"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0666), 0);
    // O_NONBLOCK lets this open return although there is no writer yet. The descriptor is never
    // read from; it only makes the FIFO count as having a reader.
    const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // The write fills the pipe and waits; then the reader goes.
    std::thread leaving([reader] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::close(reader);
    });
    // Writing to a pipe whose last reader has gone raises SIGPIPE, which by default ends the
    // process. Getting false back here shows that the signal did not do so, and the reason must
    // then be the one for EPIPE. At 1 MiB the write is larger than the pipe, so it is still under
    // way when the reader closes after 100 ms.
    EXPECT_FALSE(files::writeFile(path("fifo"), QByteArray(1 << 20, 'q'), reason));
    leaving.join();
    EXPECT_EQ(reason, files::systemReason(EPIPE));
}

// One row for each kind of refusal. A non-zero error decides the expected text and reason is then
// ignored; with error 0 the text in reason is expected.
struct RefusedCase {
    const char* name;
    const char* target;   // made by the test: "fifo", "socket", "folder", "full", "loop", or a path
    const char* reason;   // the program's own words, or
    int error;            // the system's reason for this errno
    bool checkedWritable; // only the write itself can tell (a reader may yet come, a disk fill)
};

// Takes the folder, path() and the leftover check from FileOutput and adds the parameter, so each
// case gets a folder of its own.
class RefusedOutput : public FileOutput, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedOutput, FailsAtOnceWithTheReasonAndChangesNothing) {
    const std::string kind = GetParam().target;
    // The kind doubles as the name of the node in the folder. "missing/new.qv" matches no branch
    // below, so nothing is made and its parent folder stays absent.
    QString target = path(GetParam().target);
    if (kind == "fifo") {
        ASSERT_EQ(::mkfifo(QFile::encodeName(target).constData(), 0666), 0);
    } else if (kind == "socket") {
        ASSERT_TRUE(testsupport::makeSocketNode(target));
    } else if (kind == "folder") {
        ASSERT_TRUE(QDir().mkpath(target));
    } else if (kind == "full") {
        std::string why;
        if (testsupport::makeCharacterNode(target, 7, why).isEmpty())
            GTEST_SKIP() << why;
    } else if (kind == "loop") {
        // A link that points to itself: following it never arrives, and the system gives up with
        // ELOOP.
        ASSERT_TRUE(QFile::link(path("loop"), path("loop")));
    }
    // Looked at without following links, so that the loop is seen as the link it is. The same call
    // after the write must give the same answer, also for the path that does not exist.
    const mode_t typeBefore = fileType(target, false);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(files::writeFile(target, content, reason));
    EXPECT_LT(clock.elapsed(), 1000) << "the write waited";
    const QString expected = GetParam().error != 0 ? files::systemReason(GetParam().error)
                                                   : QString::fromUtf8(GetParam().reason);
    // Only contained, not equal: the writer may put more words around the expected reason.
    EXPECT_TRUE(reason.contains(expected)) << reason.toStdString();
    EXPECT_EQ(fileType(target, false), typeBefore);
    QString checkReason;
    // Asked after the failed write, which must have left the target as it was. For the FIFO and
    // the full device the check says yes although the write has just failed.
    EXPECT_EQ(files::checkWritable(target, checkReason), GetParam().checkedWritable)
        << checkReason.toStdString();
    expectNoLeftovers();
}

// Traced for full_device: the node is made, error is ENOSPC, so the empty reason text is not used;
// writeFile has to fail with the system's words for ENOSPC while checkWritable returns true.
INSTANTIATE_TEST_SUITE_P(
    Targets, RefusedOutput,
    testing::Values(RefusedCase{"fifo_without_reader", "fifo", "a FIFO that no process reads", 0,
                                true},
                    RefusedCase{"socket", "socket", "it is a socket", 0, false},
                    RefusedCase{"folder", "folder", "it is a folder", 0, false},
                    RefusedCase{"full_device", "full", "", ENOSPC, true},
                    RefusedCase{"link_loop", "loop", "", ELOOP, false},
                    RefusedCase{"missing_folder", "missing/new.qv", "", ENOENT, false}),
    named::CaseName{});

TEST_F(FileOutput, TheCheckNamesTheFolderThatIsMissingOrNotAFolder) {
    writePlain(path("plain"), "x");
    EXPECT_FALSE(files::checkWritable(path("missing/a.qv"), reason));
    // The folder is named, not the file asked for: the user has to make missing, and a.qv would
    // then follow.
    EXPECT_EQ(reason, QStringLiteral("the folder %1 does not exist").arg(path("missing")));
    EXPECT_FALSE(files::checkWritable(path("plain/a.qv"), reason));
    EXPECT_FALSE(reason.isEmpty());
    // Two writable targets: a name that is still free in an existing folder, and a regular file
    // that is already there.
    EXPECT_TRUE(files::checkWritable(path("a.qv"), reason)) << reason.toStdString();
    EXPECT_TRUE(files::checkWritable(path("plain"), reason)) << reason.toStdString();
    // The check may only look. An empty a.qv left behind by it would pass for a written file
    // later.
    EXPECT_FALSE(QFile::exists(path("a.qv"))) << "the check made a file";
}

// A folder where this user may change a file but make none: only a write in place can work.
class ReadOnlyFolder : public FileOutput {
protected:
    // Runs before the test body switches users, so the file is made with the rights of the
    // folder's owner.
    void SetUp() override {
        FileOutput::SetUp();
        // The other user has to be able to enter the folder, but still gets no right to make files
        // in it; the tests below rest on both.
        ASSERT_TRUE(UnprivilegedUser::openToEveryone(dir.path()));
        writePlain(path("Config.ini"), "old");
        // Group too: the user switch keeps root's group.
        ASSERT_TRUE(QFile::setPermissions(
            path("Config.ini"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                    QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
    }
};

TEST_F(ReadOnlyFolder, AtomicFailsWithTheReasonAndInPlaceFallsBack) {
    UnprivilegedUser nobody;
    if (!nobody.active())
        GTEST_SKIP() << "needs a folder this user cannot write: " << nobody.reason().toStdString();
    if (!QFile::exists(path("Config.ini")))
        GTEST_SKIP() << "the user nobody cannot reach " << dir.path().toStdString();
    // The file itself may be written by everyone, yet the answer is no: the check asks whether a
    // new file can be made beside it, as a replacement needs.
    EXPECT_FALSE(files::checkWritable(path("Config.ini"), reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("no new file may be made in")))
        << reason.toStdString();
    // The default mode does not fall back by itself. It fails with EACCES, and the old text has to
    // be still whole afterwards.
    EXPECT_FALSE(files::writeFile(path("Config.ini"), content, reason));
    EXPECT_TRUE(reason.contains(files::systemReason(EACCES))) << reason.toStdString();
    EXPECT_EQ(contentOf(path("Config.ini")), "old");
    // The same call with the other mode succeeds, because writing into the existing file needs
    // rights on the file only, not on the folder.
    ASSERT_TRUE(
        files::writeFile(path("Config.ini"), content, reason, files::WriteMode::AtomicOrInPlace))
        << reason.toStdString();
    EXPECT_EQ(contentOf(path("Config.ini")), content);
}

} // namespace
