// The line the program uses on Linux: a port named tcp:// or rfc2217:// goes to a converter
// on the network, any other name is a local device over termios. The choice is made at each
// open, so one driver serves any port the operator names.
#include "NetworkPort.h"
#include "SerialLine.h"

namespace {

class SystemSerialLine final : public SerialLine {
public:
    bool open(const QString& devicePath) override {
        close();
        Line = lineFor(devicePath);
        Line->watchCancel(CancelFd);
        return Line->open(devicePath);
    }
    QString errorText() const override { return Line ? Line->errorText() : QString(); }
    void close() override {
        if (Line)
            Line->close();
    }
    void setup(uint32_t in, uint32_t out) override {
        if (Line)
            Line->setup(in, out);
    }
    void applyState(const TDCB& dcb) override {
        if (Line)
            Line->applyState(dcb);
    }
    void flushInput() override {
        if (Line)
            Line->flushInput();
    }
    int read(uint8_t* destination, int maxBytes, std::chrono::microseconds timeout) override {
        return Line ? Line->read(destination, maxBytes, timeout) : -1;
    }
    bool write(const uint8_t* source, int count) override {
        return Line && Line->write(source, count);
    }

private:
    static std::unique_ptr<SerialLine> lineFor(const QString& devicePath) {
        if (!looksLikeNetworkPort(devicePath))
            return makeTermiosSerialLine();
        QString error;
        const auto port = parseNetworkPort(devicePath, error);
        if (port && port->protocol == NetworkPort::Protocol::Rfc2217)
            return makeRfc2217SerialLine();
        // An invalid name gets its reason from the open.
        return makeTcpSerialLine();
    }

    std::unique_ptr<SerialLine> Line;
};

} // namespace

std::unique_ptr<SerialLine> makeSystemSerialLine() {
    return std::make_unique<SystemSerialLine>();
}
