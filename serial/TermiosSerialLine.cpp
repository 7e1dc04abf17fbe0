// The serial line over termios. Opening and closing touch nothing on disk: the port is held
// with TIOCEXCL and flock, a lock file that another program holds is honoured but none is
// written, and the settings are written only when the port does not have them already.
#include "SerialLine.h"

#include "CancellableWait.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

bool setCustomBaudRate(int fd, uint32_t rate);

namespace {

// A write of two bytes leaves in well under this at any rate of the table.
constexpr int WriteTimeoutMs = 2000;

speed_t standardSpeed(uint32_t rate) {
    switch (rate) {
    case 110:
        return B110;
    case 300:
        return B300;
    case 600:
        return B600;
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    default:
        return B0;
    }
}

bool alive(pid_t pid) {
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

// The process named by a UUCP-style lock file of the device, if it still runs.
pid_t lockFileHolder(const QString& lockDirectory, const QString& devicePath, QString& lockPath) {
    lockPath = lockDirectory + QStringLiteral("/LCK..") + QFileInfo(devicePath).fileName();
    QFile file(lockPath);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray content = file.read(64);
    pid_t pid = 0;
    if (content.size() == int(sizeof(int)) && !content.trimmed().toInt()) {
        int binary = 0; // the old binary form
        std::memcpy(&binary, content.constData(), sizeof binary);
        pid = binary;
    } else {
        pid = content.trimmed().toInt();
    }
    return pid != ::getpid() && alive(pid) ? pid : 0;
}

// The process that holds an flock on the device, from /proc/locks; 0 when it cannot be found.
pid_t flockHolder(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return 0;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return 0;
    // "1: FLOCK  ADVISORY  WRITE 1234 00:05:87 0 EOF", the device as major:minor:inode.
    const QByteArray node = QByteArray::number(major(st.st_dev), 16).rightJustified(2, '0') + ':' +
                            QByteArray::number(minor(st.st_dev), 16).rightJustified(2, '0') + ':' +
                            QByteArray::number(qulonglong(st.st_ino));
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 6 && fields[1] == "FLOCK" && fields[5] == node) {
            const pid_t pid = fields[4].toInt();
            if (pid != ::getpid())
                return pid;
        }
    }
    return 0;
}

termios desiredTermios(termios t, const TDCB& dcb) {
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | CMSPAR);
    switch (dcb.ByteSize) {
    case 5:
        t.c_cflag |= CS5;
        break;
    case 6:
        t.c_cflag |= CS6;
        break;
    case 7:
        t.c_cflag |= CS7;
        break;
    default:
        t.c_cflag |= CS8;
        break;
    }
    switch (dcb.Parity) {
    case TDCB::OddParity:
        t.c_cflag |= PARENB | PARODD;
        break;
    case TDCB::EvenParity:
        t.c_cflag |= PARENB;
        break;
    case TDCB::MarkParity:
        t.c_cflag |= PARENB | PARODD | CMSPAR;
        break;
    case TDCB::SpaceParity:
        t.c_cflag |= PARENB | CMSPAR;
        break;
    default:
        break;
    }
    // Linux has no one and a half stop bits; it takes two, as for a five-bit frame.
    if (dcb.StopBits != TDCB::OneStopBit)
        t.c_cflag |= CSTOPB;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (const speed_t speed = standardSpeed(dcb.BaudRate); speed != B0)
        cfsetspeed(&t, speed);
    return t;
}

bool sameTermios(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && cfgetispeed(&a) == cfgetispeed(&b) &&
           cfgetospeed(&a) == cfgetospeed(&b) && a.c_cc[VMIN] == b.c_cc[VMIN] &&
           a.c_cc[VTIME] == b.c_cc[VTIME];
}

class TermiosSerialLine final : public SerialLine {
public:
    explicit TermiosSerialLine(QString lockDirectory) : LockDirectory(std::move(lockDirectory)) {}
    ~TermiosSerialLine() override { close(); }

    bool open(const QString& devicePath) override {
        close();
        Error.clear();
        QString lockPath;
        if (const pid_t holder = lockFileHolder(LockDirectory, devicePath, lockPath)) {
            Error = QStringLiteral("in use by process %1 (lock file %2)").arg(holder).arg(lockPath);
            return false;
        }
        const QByteArray path = QFile::encodeName(devicePath);
        Fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (Fd < 0) {
            Error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        if (::flock(Fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            const pid_t holder = error == EWOULDBLOCK ? flockHolder(Fd) : 0;
            Error = QString::fromLocal8Bit(std::strerror(error == EWOULDBLOCK ? EBUSY : error));
            if (holder)
                Error += QStringLiteral(": in use by process %1").arg(holder);
            ::close(Fd);
            Fd = -1;
            return false;
        }
        // Refused on some devices (pseudo-terminals of some kernels); flock still holds it.
        ::ioctl(Fd, TIOCEXCL);
        return true;
    }

    QString errorText() const override { return Error; }

    void close() override {
        if (Fd < 0)
            return;
        ::ioctl(Fd, TIOCNXCL);
        ::close(Fd);
        Fd = -1;
    }

    // Linux has no driver queues to size.
    void setup(uint32_t, uint32_t) override {}

    void applyState(const TDCB& dcb) override {
        if (Fd < 0)
            return;
        termios current{};
        if (::tcgetattr(Fd, &current) == 0) {
            const termios wanted = desiredTermios(current, dcb);
            if (!sameTermios(current, wanted))
                ::tcsetattr(Fd, TCSANOW, &wanted);
        }
        if (standardSpeed(dcb.BaudRate) == B0)
            setCustomBaudRate(Fd, dcb.BaudRate);
        // Pseudo-terminals have no modem lines; the calls fail there and are let be.
        int lines = 0;
        if (::ioctl(Fd, TIOCMGET, &lines) == 0) {
            int wanted = lines & ~(TIOCM_RTS | TIOCM_DTR);
            if (dcb.RtsControl() == TDCB::ControlEnable)
                wanted |= TIOCM_RTS;
            if (dcb.DtrControl() == TDCB::ControlEnable)
                wanted |= TIOCM_DTR;
            if (wanted != lines)
                ::ioctl(Fd, TIOCMSET, &wanted);
        }
    }

    void flushInput() override {
        if (Fd >= 0)
            ::tcflush(Fd, TCIFLUSH);
    }

    int read(uint8_t* destination, int maxBytes, std::chrono::microseconds timeout) override {
        if (Fd < 0)
            return -1;
        bool hungUp = false;
        for (;;) {
            // With VMIN and VTIME 0 a terminal gives 0 when nothing waits; a hang-up shows as
            // an error here or in the poll below.
            const ssize_t n = ::read(Fd, destination, size_t(maxBytes));
            if (n > 0)
                return int(n);
            if (hungUp)
                return -1;
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno != EAGAIN)
                return -1;
            if (timeout.count() <= 0)
                return 0;
            // One wait for the whole time-out, on the port and on the cancel event.
            short revents = 0;
            if (serial::waitForEvents(Fd, POLLIN, timeout, CancelFd, revents) !=
                serial::WaitResult::Ready)
                return 0;
            hungUp = revents & (POLLHUP | POLLERR | POLLNVAL);
            timeout = std::chrono::microseconds(0);
        }
    }

    bool write(const uint8_t* source, int count) override {
        int done = 0;
        while (done < count) {
            const ssize_t n = ::write(Fd, source + done, size_t(count - done));
            if (n > 0) {
                done += int(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno != EAGAIN)
                return false;
            pollfd out{Fd, POLLOUT, 0};
            if (::poll(&out, 1, WriteTimeoutMs) <= 0 || !(out.revents & POLLOUT))
                return false;
        }
        // A line keyed by RTS or DTR may be switched back only once the bytes have left the
        // transmitter, not just the driver's queue.
        ::tcdrain(Fd);
        return true;
    }

private:
    QString LockDirectory;
    int Fd = -1;
    QString Error;
};

} // namespace

std::unique_ptr<SerialLine> makeTermiosSerialLine() {
    return termiosSerialLineHonouring(QStringLiteral("/var/lock"));
}

std::unique_ptr<SerialLine> termiosSerialLineHonouring(const QString& lockDirectory) {
    return std::make_unique<TermiosSerialLine>(lockDirectory);
}
