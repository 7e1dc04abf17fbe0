// The one reader: no open waits, the node is looked at first, and no more than the bound is read.
#include "files/FileInput.h"
#include "tests/support/UnprivilegedUser.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using files::ReadStatus;

// Small enough to write in full, and quoted as text in a refusal below: a change here must also
// change the "1001 bytes" and "1000 bytes" there.
constexpr qint64 bound = 1000;

class FileInput : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // An ASSERT in a helper leaves only the helper, so after a failed write the test goes on with
    // its next line.
    void write(const char* name, const QByteArray& bytes) const {
        // Closed as the function returns, which flushes the bytes before the test reads the file.
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // The result, and that it came at once.
    files::ReadResult readQuickly(const QString& name, qint64 maxBytes = bound) {
        QElapsedTimer clock;
        clock.start();
        files::ReadResult result = files::readFile(name, maxBytes);
        // An EXPECT, not an ASSERT: the function has a result to return, and ASSERT works only in
        // functions returning void.
        EXPECT_LT(clock.elapsed(), 1000) << "the read waited";
        return result;
    }

    QTemporaryDir dir;
};

// The bound is inclusive: 1000 bytes against a bound of 1000 is still a read, and one byte more is
// refused in the next test.
TEST_F(FileInput, AFileUpToTheBoundIsReadWhole) {
    write("exact", QByteArray(bound, 'a'));
    const files::ReadResult result = readQuickly(path("exact"));
    EXPECT_EQ(result.status, ReadStatus::Read);
    EXPECT_EQ(result.bytes, QByteArray(bound, 'a'));
}

TEST_F(FileInput, AFileOverTheBoundIsRefusedWithItsSizeUnread) {
    write("over", QByteArray(bound + 1, 'a'));
    EXPECT_EQ(readQuickly(path("over")).reason,
              QStringLiteral("it is 1001 bytes, more than the 1000 bytes it can be"));
    QFile sparse(path("sparse"));
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    // Sets a length of 1 << 30 = 1073741824 bytes without writing any content, so the size in the
    // reason has to come from the node, not from counting what was read.
    ASSERT_TRUE(sparse.resize(qint64(1) << 30));
    const files::ReadResult result = readQuickly(path("sparse"), qint64{64} * 1024);
    EXPECT_EQ(result.status, ReadStatus::TooLarge);
    EXPECT_TRUE(result.reason.startsWith(QStringLiteral("it is 1073741824 bytes")));
}

TEST_F(FileInput, AFifoWithoutAWriterIsAnEmptyInputAtOnce) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0666), 0);
    const files::ReadResult result = readQuickly(path("fifo"));
    EXPECT_EQ(result.status, ReadStatus::Read);
    EXPECT_TRUE(result.bytes.isEmpty());
}

TEST_F(FileInput, AFifoWhoseWriterPausesIsReadToItsEnd) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0666), 0);
    // The thread holds this by reference, so it has to outlive the thread; the join below sees to
    // that.
    const QByteArray fifo = QFile::encodeName(path("fifo"));
    std::thread writer([&fifo] {
        const int fd = ::open(fifo.constData(), O_WRONLY); // waits for the reader
        [[maybe_unused]] ssize_t n = ::write(fd, "first ", 6);
        ::usleep(100 * 1000);
        n = ::write(fd, "second", 6);
        ::close(fd);
    });
    // The writer opens while the reader is in its open: give it the moment it needs.
    ::usleep(20 * 1000);
    // Called directly, not through readQuickly: this read is meant to wait, through the writer's
    // pause of 100 ms. A reader that took the first gap for the end would return only "first ".
    const files::ReadResult result = files::readFile(path("fifo"), bound);
    // Joined before the checks, because destroying a std::thread that is still joinable ends the
    // program.
    writer.join();
    EXPECT_EQ(result.status, ReadStatus::Read);
    EXPECT_EQ(result.bytes, "first second");
}

TEST_F(FileInput, AnEndlessDeviceStopsOneByteAfterTheBound) {
    // A device has no useful size to look at beforehand, so only reading can show that it is too
    // long. That is why the reason gives the bound, 1 << 20 = 1048576, and no total.
    const files::ReadResult result = readQuickly(QStringLiteral("/dev/zero"), 1 << 20);
    EXPECT_EQ(result.status, ReadStatus::TooLarge);
    EXPECT_EQ(result.reason, QStringLiteral("it goes on past the 1048576 bytes it can be"));
}

TEST_F(FileInput, MissingAndFolderAreToldApart) {
    EXPECT_EQ(readQuickly(path("none")).status, ReadStatus::Missing);
    // A missing folder on the way counts as a missing file too, not as a failure.
    EXPECT_EQ(readQuickly(path("none/deeper")).status, ReadStatus::Missing);
    const files::ReadResult folder = readQuickly(dir.path());
    EXPECT_EQ(folder.status, ReadStatus::Failed);
    EXPECT_EQ(folder.reason, QStringLiteral("it is a folder"));
}

TEST_F(FileInput, AFileThisUserMayNotReadIsNoPermissionWithTheSystemsText) {
    // QTemporaryDir makes a folder for its owner alone. Without this step the other user could not
    // reach the file at all, and the refusal would concern the folder instead of the file.
    ASSERT_TRUE(UnprivilegedUser::openToEveryone(dir.path()));
    write("private", "secret");
    ASSERT_TRUE(QFile::setPermissions(path("private"), QFile::ReadOwner | QFile::WriteOwner));
    // The file and its permissions have to be ready by now, as they are set with the rights of the
    // user who started the test.
    UnprivilegedUser nobody;
    if (!nobody.active())
        GTEST_SKIP() << "needs a file this user cannot read: " << nobody.reason().toStdString();
    // A folder further up may still be closed to this user; the file then looks absent and the
    // test would prove nothing about its permissions.
    if (!QFile::exists(path("private")))
        GTEST_SKIP() << "the user nobody cannot reach " << dir.path().toStdString();
    const files::ReadResult result = readQuickly(path("private"));
    EXPECT_EQ(result.status, ReadStatus::NoPermission);
    EXPECT_FALSE(result.reason.isEmpty());
}

} // namespace
