// The serial line over QSerialPort.
#include "SerialLine.h"

#include <QEventLoop>
#include <QSerialPort>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <poll.h>
#include <termios.h>
#endif

namespace {

// A write of two bytes leaves in well under this at any rate of the table.
constexpr int WriteTimeoutMs = 2000;
// QSerialPort cannot wait on the cancel event too, so its waits are cut into slices this long.
constexpr int CancelSliceMs = 5;

QSerialPort::Parity parityOf(uint8_t parity) {
    switch (parity) {
    case 1:
        return QSerialPort::OddParity;
    case 2:
        return QSerialPort::EvenParity;
    case 3:
        return QSerialPort::MarkParity;
    case 4:
        return QSerialPort::SpaceParity;
    default:
        return QSerialPort::NoParity;
    }
}

QSerialPort::StopBits stopBitsOf(uint8_t stopBits) {
    switch (stopBits) {
    case 1:
        return QSerialPort::OneAndHalfStop;
    case 2:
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
        port.setStopBits(stopBitsOf(dcb.StopBits));
        port.setFlowControl(QSerialPort::NoFlowControl);
        port.setRequestToSend(dcb.RtsControl() == TDCB::ControlEnable);
        port.setDataTerminalReady(dcb.DtrControl() == TDCB::ControlEnable);
        port.clearError();
    }

    void flushInput() override { port.clear(QSerialPort::Input); }

    int read(uint8_t* destination, int maxBytes, std::chrono::microseconds timeout) override {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (port.bytesAvailable() == 0) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || cancelled())
                return 0;
            if (!port.waitForReadyRead(std::min(int(left.count()), CancelSliceMs))) {
                if (port.error() != QSerialPort::TimeoutError)
                    return -1;
                port.clearError();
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
    bool cancelled() const {
#ifdef Q_OS_UNIX
        pollfd event{CancelFd, POLLIN, 0};
        return CancelFd >= 0 && ::poll(&event, 1, 0) > 0;
#else
        return false;
#endif
    }

    QSerialPort port;
};

} // namespace

std::unique_ptr<SerialLine> makeQtSerialLine() {
    return std::make_unique<QtSerialLine>();
}
