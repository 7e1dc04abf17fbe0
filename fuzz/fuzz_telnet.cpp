// The telnet stream of RFC 2217 on any bytes from a converter: no crash, never more serial
// data out than bytes in, a stream without IAC passes unchanged, and any data sent by one
// side arrives unchanged at the other, whatever negotiation goes with it.
#include "serial/TelnetComPort.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

std::vector<uint8_t> drain(TelnetComPort& telnet) {
    std::vector<uint8_t> data;
    uint8_t chunk[257];
    while (const std::size_t n = telnet.takeData(chunk, sizeof chunk))
        data.insert(data.end(), chunk, chunk + n);
    return data;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte chooses how the stream is cut into receives.
    const std::size_t step = std::size_t(data[0] % 64) + 1;
    const std::vector<uint8_t> stream(data + 1, data + size);

    TelnetComPort fromConverter;
    std::vector<uint8_t> received;
    for (std::size_t at = 0; at < stream.size(); at += step) {
        fromConverter.receive(stream.data() + at, std::min(step, stream.size() - at));
        if (step % 3 == 0) {
            fromConverter.setBaudRate(uint32_t(at));
            fromConverter.setRts(at % 2 == 0);
            fromConverter.purgeReceived();
        }
        const std::vector<uint8_t> part = drain(fromConverter);
        received.insert(received.end(), part.begin(), part.end());
    }
    check(received.size() <= stream.size());
    if (std::find(stream.begin(), stream.end(), 0xFF) == stream.end())
        check(received == stream);

    TelnetComPort sender;
    TelnetComPort receiver;
    sender.setParity(stream.empty() ? 0 : stream[0]);
    sender.sendData(stream.data(), stream.size());
    receiver.receive(sender.outgoing().data(), sender.outgoing().size());
    check(!receiver.broken());
    check(drain(receiver) == stream);
    return 0;
}
