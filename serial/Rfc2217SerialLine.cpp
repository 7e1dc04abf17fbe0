// The line to a converter that speaks telnet with the COM-PORT option: the rate, the frame,
// RTS and DTR, and the purge of the input reach the converter's serial port. The frame is
// waited for until the converter acknowledges it (or a second passes); RTS and DTR are not,
// since a converter in front of a port without modem lines (a pseudo-terminal) never
// acknowledges them, and the telnet stream keeps them in order with the data anyway.
#include "SerialLine.h"
#include "SocketConnection.h"
#include "TelnetComPort.h"

#include <memory>
#include <optional>

namespace {

using Micros = std::chrono::microseconds;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds AcknowledgementTimeout{1000};
constexpr int ReceiveChunk = 4096;

struct Frame {
    uint32_t baudRate;
    uint8_t dataSize, parity, stopBits;
    bool operator==(const Frame&) const = default;
};

class Rfc2217SerialLine final : public SerialLine {
public:
    bool open(const QString& devicePath) override {
        close();
        const auto port = parseNetworkPort(devicePath, Error);
        if (!port || !Connection.connect(*port, CancelFd, Error))
            return false;
        Telnet = std::make_unique<TelnetComPort>();
        if (!sendOutgoing()) {
            Error = QStringLiteral("the connection broke at once");
            close();
            return false;
        }
        return true;
    }

    QString errorText() const override { return Error; }

    void close() override {
        Connection.close();
        Telnet.reset();
        OptionWaited = false;
        SentFrame.reset();
        SentRts.reset();
        SentDtr.reset();
    }

    void setup(uint32_t, uint32_t) override {}

    void applyState(const TDCB& dcb) override {
        if (!Telnet)
            return;
        const Frame frame{dcb.BaudRate, dcb.ByteSize, dcb.Parity, dcb.StopBits};
        if (frame != SentFrame) {
            // The option must be agreed before its commands mean anything to the converter; a
            // converter that does not answer it is not waited for again.
            if (!OptionWaited)
                waitUntil(
                    [this] { return Telnet->comPortOption() != TelnetComPort::Option::Pending; });
            OptionWaited = true;
            if (Telnet->comPortOption() != TelnetComPort::Option::Agreed)
                return;
            Telnet->setBaudRate(frame.baudRate);
            Telnet->setDataSize(frame.dataSize);
            Telnet->setParity(frame.parity);
            Telnet->setStopBits(frame.stopBits);
            if (!SentFrame)
                Telnet->setNoFlowControl();
            SentFrame = frame;
            if (!sendOutgoing())
                return;
            waitUntil([this] {
                return Telnet->acknowledged(TelnetComPort::SetBaudRate) &&
                       Telnet->acknowledged(TelnetComPort::SetDataSize) &&
                       Telnet->acknowledged(TelnetComPort::SetParity) &&
                       Telnet->acknowledged(TelnetComPort::SetStopSize);
            });
        }
        if (Telnet->comPortOption() != TelnetComPort::Option::Agreed)
            return;
        const bool rts = dcb.RtsControl() == TDCB::ControlEnable;
        const bool dtr = dcb.DtrControl() == TDCB::ControlEnable;
        if (rts != SentRts)
            Telnet->setRts(rts);
        if (dtr != SentDtr)
            Telnet->setDtr(dtr);
        SentRts = rts;
        SentDtr = dtr;
        sendOutgoing();
    }

    void flushInput() override {
        if (!Telnet)
            return;
        if (Telnet->comPortOption() == TelnetComPort::Option::Agreed) {
            Telnet->purgeReceived();
            sendOutgoing();
        }
        uint8_t discard[ReceiveChunk];
        while (receiveOnce(Micros(0)) > 0) {
        }
        while (Telnet->takeData(discard, sizeof discard) > 0) {
        }
    }

    int read(uint8_t* destination, int maxBytes, Micros timeout) override {
        if (!Telnet)
            return -1;
        const auto deadline = Clock::now() + timeout;
        for (;;) {
            if (Telnet->hasData())
                return int(Telnet->takeData(destination, std::size_t(maxBytes)));
            const Micros left = std::chrono::duration_cast<Micros>(deadline - Clock::now());
            const int n = receiveOnce(std::max(left, Micros(0)));
            if (n < 0)
                return Telnet->hasData() ? int(Telnet->takeData(destination, size_t(maxBytes)))
                                         : -1;
            // Only telnet commands came: wait on for data while there is time.
            if (n == 0 && !Telnet->hasData())
                return 0;
        }
    }

    bool write(const uint8_t* source, int count) override {
        if (!Telnet)
            return false;
        Telnet->sendData(source, std::size_t(count));
        return sendOutgoing();
    }

private:
    // One receive from the connection into the telnet stream: the bytes received, 0 for none
    // (time-out, cancel), -1 when the connection is gone or the stream broke.
    int receiveOnce(Micros timeout) {
        uint8_t bytes[ReceiveChunk];
        const int n = Connection.receive(bytes, sizeof bytes, timeout, CancelFd);
        if (n > 0) {
            Telnet->receive(bytes, std::size_t(n));
            // Answers to the converter's negotiation go back at once.
            if (!sendOutgoing() || Telnet->broken())
                return -1;
        }
        return n;
    }

    bool sendOutgoing() {
        const std::vector<uint8_t>& bytes = Telnet->outgoing();
        const bool sent = bytes.empty() || Connection.sendAll(bytes.data(), int(bytes.size()));
        Telnet->clearOutgoing();
        return sent;
    }

    template <typename Condition> void waitUntil(Condition done) {
        const auto deadline = Clock::now() + AcknowledgementTimeout;
        while (!done()) {
            const Micros left = std::chrono::duration_cast<Micros>(deadline - Clock::now());
            if (left.count() <= 0 || receiveOnce(left) <= 0)
                return;
        }
    }

    SocketConnection Connection;
    std::unique_ptr<TelnetComPort> Telnet;
    bool OptionWaited = false;
    std::optional<Frame> SentFrame;
    std::optional<bool> SentRts, SentDtr;
    QString Error;
};

} // namespace

std::unique_ptr<SerialLine> makeRfc2217SerialLine() {
    return std::make_unique<Rfc2217SerialLine>();
}
