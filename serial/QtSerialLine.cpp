// The serial line over QSerialPort.
#include "SerialLine.h"

#include <QEventLoop>
#include <QSerialPort>
#include <algorithm>

#ifdef Q_OS_UNIX
#include "CancellableWait.h"

#include <poll.h>
#include <termios.h>
#endif

namespace {

// A write of two bytes leaves in well under this at any rate of the table.
constexpr int WriteTimeoutMs = 2000;

QSerialPort::Parity parityOf(uint8_t parity) {
    switch (parity) {
    case TDCB::OddParity:
        return QSerialPort::OddParity;
    case TDCB::EvenParity:
        return QSerialPort::EvenParity;
    case TDCB::MarkParity:
        return QSerialPort::MarkParity;
    case TDCB::SpaceParity:
        return QSerialPort::SpaceParity;
    default:
        return QSerialPort::NoParity;
    }
}

QSerialPort::StopBits stopBitsOf(uint8_t stopBits) {
    switch (stopBits) {
    case TDCB::OneAndAHalfStopBits:
        return QSerialPort::OneAndHalfStop;
    case TDCB::TwoStopBits:
        return QSerialPort::TwoStop;
    default:
        return QSerialPort::OneStop;
    }
}

class QtSerialLine final : public SerialLine {
public:
    // QSerialPort's notifiers need an event dispatcher on their thread, which a thread that Qt
    // did not start gets with its first event loop.
    QtSerialLine() { QEventLoop ensureDispatcher; }

    bool open(const QString& devicePath) override {
        port.setPortName(devicePath);
        return port.open(QIODevice::ReadWrite);
    }

    QString errorText() const override { return port.errorString(); }

    void close() override { port.close(); }

    // Linux has no driver queues to size.
    void setup(uint32_t, uint32_t) override {}

    void applyState(const TDCB& dcb) override {
        // Each setting that the device cannot take (RTS and DTR on a pseudo-terminal, one and a
        // half stop bits on Linux) fails alone and is let be.
        port.setBaudRate(qint32(dcb.BaudRate));
        if (dcb.ByteSize >= 5 && dcb.ByteSize <= 8)
            port.setDataBits(QSerialPort::DataBits(dcb.ByteSize));
        port.setParity(parityOf(dcb.Parity));
        keepMarkAndSpaceApart(dcb.Parity);
        port.setStopBits(stopBitsOf(dcb.StopBits));
        port.setFlowControl(QSerialPort::NoFlowControl);
        port.setRequestToSend(dcb.RtsControl() == TDCB::ControlEnable);
        port.setDataTerminalReady(dcb.DtrControl() == TDCB::ControlEnable);
        port.clearError();
    }

    void flushInput() override { port.clear(QSerialPort::Input); }

    int read(uint8_t* destination, int maxBytes, std::chrono::microseconds timeout) override {
        if (port.bytesAvailable() == 0) {
            if (!waitForInput(timeout))
                return 0;
            // Takes what the descriptor holds into the port's buffer, and tells a port that has
            // gone.
            if (port.bytesAvailable() == 0 && !port.waitForReadyRead(0)) {
                if (port.error() != QSerialPort::TimeoutError)
                    return -1;
                port.clearError();
                return 0;
            }
        }
        return int(port.read(reinterpret_cast<char*>(destination), maxBytes));
    }

    bool write(const uint8_t* source, int count) override {
        if (port.write(reinterpret_cast<const char*>(source), count) != count)
            return false;
        while (port.bytesToWrite() > 0) {
            if (!port.waitForBytesWritten(WriteTimeoutMs))
                return false;
        }
#ifdef Q_OS_UNIX
        // A line keyed by RTS or DTR may be switched back only once the bytes have left the
        // transmitter, not just the driver's queue.
        ::tcdrain(int(port.handle()));
#endif
        return true;
    }

private:
    // QSerialPort sets CMSPAR for mark and space but never clears it, so that even and odd after
    // them (or on a port that another program left so) would go out as space and mark.
    void keepMarkAndSpaceApart(uint8_t parity) {
#if defined(Q_OS_UNIX) && defined(CMSPAR)
        if (parity == TDCB::MarkParity || parity == TDCB::SpaceParity)
            return;
        termios settings{};
        const int fd = int(port.handle());
        if (::tcgetattr(fd, &settings) == 0 && (settings.c_cflag & CMSPAR)) {
            settings.c_cflag &= ~tcflag_t(CMSPAR);
            ::tcsetattr(fd, TCSANOW, &settings);
        }
#else
        Q_UNUSED(parity);
#endif
    }

#ifdef Q_OS_UNIX
    // One wait for the whole time-out, on the port and on the cancel event, to the microsecond:
    // QSerialPort's own waits count in milliseconds and cannot watch the cancel event. True
    // when the port has input or has gone.
    bool waitForInput(std::chrono::microseconds timeout) {
        short revents = 0;
        return serial::waitForEvents(int(port.handle()), POLLIN, timeout, CancelFd, revents) ==
               serial::WaitResult::Ready;
    }
#else
    // Elsewhere the cancel event is no descriptor and the wait is QSerialPort's; what came, or
    // why nothing did, is looked at after it.
    bool waitForInput(std::chrono::microseconds timeout) {
        port.waitForReadyRead(int(std::chrono::ceil<std::chrono::milliseconds>(timeout).count()));
        return true;
    }
#endif

    QSerialPort port;
};

} // namespace

std::unique_ptr<SerialLine> makeQtSerialLine() {
    return std::make_unique<QtSerialLine>();
}
