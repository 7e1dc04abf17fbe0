// The line to a converter that passes the bytes as they are (ser2net's raw mode, the "TCP
// server" of most converters): the line settings are the converter's own and are not sent.
#include "SerialLine.h"
#include "SocketConnection.h"

namespace {

using Micros = std::chrono::microseconds;

class TcpSerialLine final : public SerialLine {
public:
    bool open(const QString& devicePath) override {
        const auto port = parseNetworkPort(devicePath, Error);
        return port && Connection.connect(*port, CancelFd, Error);
    }
    QString errorText() const override { return Error; }
    void close() override { Connection.close(); }
    void setup(uint32_t, uint32_t) override {}
    void applyState(const TDCB&) override {}

    void flushInput() override {
        uint8_t discard[1024];
        while (Connection.receive(discard, sizeof discard, Micros(0), -1) > 0) {
        }
    }

    int read(uint8_t* destination, int maxBytes, Micros timeout) override {
        return Connection.receive(destination, maxBytes, timeout, CancelFd);
    }

    bool write(const uint8_t* source, int count) override {
        return Connection.sendAll(source, count);
    }

private:
    SocketConnection Connection;
    QString Error;
};

} // namespace

std::unique_ptr<SerialLine> makeTcpSerialLine() {
    return std::make_unique<TcpSerialLine>();
}
