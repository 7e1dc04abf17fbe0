// The serial line over QSerialPort.
#include "SerialLine.h"

#include <QSerialPort>

#ifdef Q_OS_UNIX
#include <termios.h>
#endif

namespace {

// A write of two bytes leaves in well under this at any rate of the table.
constexpr int WriteTimeoutMs = 2000;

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

    int read(uint8_t* destination, int maxBytes, int timeoutMs) override {
        if (port.bytesAvailable() == 0 && !port.waitForReadyRead(timeoutMs)) {
            if (port.error() != QSerialPort::TimeoutError)
                return -1;
            port.clearError();
            return 0;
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
    QSerialPort port;
};

} // namespace

std::unique_ptr<SerialLine> makeQtSerialLine() {
    return std::make_unique<QtSerialLine>();
}
