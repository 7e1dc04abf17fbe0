#pragma once
// One collector at a time on a line: an exclusive lock on a file named after the line in a
// folder of the collectors' own, held for as long as the line is read.

#include <QString>
#include <atomic>

namespace cli {

class LineLock {
public:
    // The folder the locks live in: $XDG_RUNTIME_DIR/ro-zidave (or Qt's fallback for it).
    static QString defaultFolder();

    LineLock(const QString& folder, const QString& line);
    ~LineLock();
    LineLock(const LineLock&) = delete;
    LineLock& operator=(const LineLock&) = delete;

    // Takes the lock at once, or with wait as soon as the other collector lets it go (until
    // stop turns true). False with the reason in error.
    bool take(bool wait, const std::atomic<bool>& stop, QString& error);

private:
    QString Path;
    int Fd = -1;
};

} // namespace cli
