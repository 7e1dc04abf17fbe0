#pragma once
// The one way the program writes a file. A regular file (or a new one) is replaced only once
// the new content is complete, so a failed write leaves it as it was; a character device is
// written in place; a FIFO is written in place only while a process reads it; a folder, a
// socket or a block device is refused. Symbolic links are followed to their target.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace files {

enum class WriteMode {
    Atomic,
    // Config.ini beside the executable in a folder where no new file may be made: a regular
    // file that exists is then overwritten in place.
    AtomicOrInPlace,
};

struct Target;

// The same, written piece by piece: a regular file is put in place only by commit(); a writer
// destroyed or cancelled before leaves the target as it was.
class FileWriter {
public:
    FileWriter() = default;
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // False with the system's reason (or why the target cannot take a file) in reason.
    [[nodiscard]] bool open(const QString& path, QString& reason,
                            WriteMode mode = WriteMode::Atomic);
    [[nodiscard]] bool write(QByteArrayView bytes, QString& reason);
    [[nodiscard]] bool commit(QString& reason);
    void cancel();

private:
    bool openReplacement(const Target& target, QString& reason, WriteMode mode);

    int Fd = -1;
    bool InPlace = false;
    QByteArray Temporary; // the new content's file, renamed to Destination at the commit
    QByteArray Destination;
};

// All of bytes to path at once; false with the system's reason in reason.
[[nodiscard]] bool writeFile(const QString& path, const QByteArray& bytes, QString& reason,
                             WriteMode mode = WriteMode::Atomic);

// Whether writeFile could write path now, without touching it: the folder exists and this
// user may make files in it, or the target is a device or FIFO this user may write.
[[nodiscard]] bool checkWritable(const QString& path, QString& reason);

// All of bytes to an open descriptor (standard output); false with the system's reason.
[[nodiscard]] bool writeAll(int fd, QByteArrayView bytes, QString& reason);

} // namespace files
