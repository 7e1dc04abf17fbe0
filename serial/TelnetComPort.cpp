/*
 * Translates between serial data with port settings and the bytes of a telnet stream, by way of
 * libtelnet. What libtelnet decodes or wants sent comes back through onEvent to handle, during the
 * very call that caused it: output collects in Outgoing, serial data in Data, answers to commands
 * in Acknowledged and AnsweredValues. The owner therefore has to send outgoing() and clear it
 * after construction and after each setter or sendData, and also after receive, because incoming
 * negotiation can produce a reply.
 */
#include "TelnetComPort.h"

#include "PortConfig.h"

#include <libtelnet.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned char ComPortOption = 44;
// The converter answers a client command with its code plus this.
constexpr uint8_t ServerOffset = 100;

// Each row gives an option, whether this side agrees to perform it, and whether the other side
// may. COM-PORT is performed by this side only; the row with -1 ends the table.
const telnet_telopt_t supportedOptions[] = {
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {ComPortOption, TELNET_WILL, TELNET_DONT},
    {-1, 0, 0},
};

} // namespace

TelnetComPort::TelnetComPort() {
    // libtelnet keeps this pointer for its callbacks, so the object must stay at its address. The
    // offers below already run handle and fill Outgoing before the constructor returns.
    Telnet = telnet_init(supportedOptions, &TelnetComPort::onEvent, 0, this);
    telnet_negotiate(Telnet, TELNET_WILL, TELNET_TELOPT_BINARY);
    telnet_negotiate(Telnet, TELNET_DO, TELNET_TELOPT_BINARY);
    telnet_negotiate(Telnet, TELNET_WILL, ComPortOption);
}

TelnetComPort::~TelnetComPort() {
    telnet_free(Telnet);
}

void TelnetComPort::onEvent(telnet_t*, telnet_event_t* event, void* self) {
    static_cast<TelnetComPort*>(self)->handle(*event);
}

void TelnetComPort::handle(const telnet_event_t& event) {
    switch (event.type) {
    case TELNET_EV_DATA:
        Data.insert(Data.end(), reinterpret_cast<const uint8_t*>(event.data.buffer),
                    reinterpret_cast<const uint8_t*>(event.data.buffer) + event.data.size);
        break;
    case TELNET_EV_SEND:
        Outgoing.insert(Outgoing.end(), reinterpret_cast<const uint8_t*>(event.data.buffer),
                        reinterpret_cast<const uint8_t*>(event.data.buffer) + event.data.size);
        break;
    // The converter's DO accepts the WILL offered in the constructor; DONT below is its refusal.
    // Until one of them comes, ComPort stays Pending.
    case TELNET_EV_DO:
        if (event.neg.telopt == ComPortOption)
            ComPort = Option::Agreed;
        break;
    case TELNET_EV_DONT:
        if (event.neg.telopt == ComPortOption)
            ComPort = Option::Refused;
        break;
    case TELNET_EV_SUBNEGOTIATION:
        if (event.sub.telopt == ComPortOption && event.sub.size > 0) {
            const uint8_t code = uint8_t(event.sub.buffer[0]);
            // Keeps the index and the shift in range: code 101 becomes 1 and 131 becomes 31, while
            // 100 and 132 are ignored.
            if (code > ServerOffset && code - ServerOffset < 32) {
                uint32_t value = 0;
                // The value is big-endian and one to four bytes long: 00 00 25 80 gives 9600, a
                // lone 08 gives 8. Bytes after the fourth are ignored.
                for (std::size_t i = 1; i < std::min<std::size_t>(event.sub.size, 5); ++i)
                    value = value << 8 | uint8_t(event.sub.buffer[i]);
                AnsweredValues[code - ServerOffset] = value;
                Acknowledged |= 1u << (code - ServerOffset);
            }
        }
        break;
    case TELNET_EV_ERROR:
        Broken = true;
        break;
    default:
        break;
    }
}

void TelnetComPort::receive(const uint8_t* bytes, std::size_t count) {
    if (!Broken && count > 0)
        telnet_recv(Telnet, reinterpret_cast<const char*>(bytes), count);
}

std::size_t TelnetComPort::takeData(uint8_t* destination, std::size_t maxBytes) {
    // DataStart marks what has been taken, so nothing is shifted: with 10 bytes held, taking 4
    // moves it to 4 and leaves 6. The vector is emptied only once all of it is taken.
    const std::size_t count = std::min(maxBytes, Data.size() - DataStart);
    if (count > 0)
        std::memcpy(destination, Data.data() + DataStart, count);
    DataStart += count;
    if (DataStart == Data.size())
        dropData();
    return count;
}

void TelnetComPort::dropData() {
    Data.clear();
    DataStart = 0;
}

void TelnetComPort::sendData(const uint8_t* bytes, std::size_t count) {
    telnet_send(Telnet, reinterpret_cast<const char*>(bytes), count);
}

void TelnetComPort::sendCommand(Command command, const uint8_t* value, std::size_t size) {
    // Cleared before the command goes out, so an answer to an earlier command of this code does
    // not count for the new one. The old value stays in AnsweredValues.
    Acknowledged &= ~(1u << command);
    uint8_t body[5] = {command};
    std::memcpy(body + 1, value, std::min<std::size_t>(size, 4));
    telnet_subnegotiation(Telnet, ComPortOption, reinterpret_cast<const char*>(body),
                          1 + std::min<std::size_t>(size, 4));
}

void TelnetComPort::setBaudRate(uint32_t rate) {
    // Most significant byte first: 115200 goes out as 00 01 C2 00.
    const uint8_t value[4] = {uint8_t(rate >> 24), uint8_t(rate >> 16), uint8_t(rate >> 8),
                              uint8_t(rate)};
    sendCommand(SetBaudRate, value, sizeof value);
}

void TelnetComPort::setDataSize(uint8_t bits) {
    sendCommand(SetDataSize, &bits, 1);
}

void TelnetComPort::setParity(uint8_t parity) {
    // The option counts from 1 in the device control block's order: none, odd, even, mark,
    // space.
    const uint8_t value = uint8_t(std::min(parity, TDCB::SpaceParity) + 1);
    sendCommand(SetParity, &value, 1);
}

void TelnetComPort::setStopBits(uint8_t stopBits) {
    // The option's codes: 1 one, 2 two, 3 one and a half.
    const uint8_t value = stopBits == TDCB::OneStopBit            ? 1
                          : stopBits == TDCB::OneAndAHalfStopBits ? 3
                                                                  : 2;
    sendCommand(SetStopSize, &value, 1);
}

void TelnetComPort::setRts(bool on) {
    // setRts, setDtr and setNoFlowControl all use SetControl, so they share one acknowledgement
    // bit and one answered value.
    const uint8_t value = on ? 11 : 12;
    sendCommand(SetControl, &value, 1);
}

void TelnetComPort::setDtr(bool on) {
    const uint8_t value = on ? 8 : 9;
    sendCommand(SetControl, &value, 1);
}

void TelnetComPort::setNoFlowControl() {
    const uint8_t value = 1;
    sendCommand(SetControl, &value, 1);
}

void TelnetComPort::purgeReceived() {
    const uint8_t value = 1;
    sendCommand(PurgeData, &value, 1);
}

bool TelnetComPort::acknowledged(Command command) const {
    return Acknowledged & (1u << command);
}

uint32_t TelnetComPort::acknowledgedValue(Command command) const {
    // Is 0 before the first answer, and still the previous answer while a new command is open;
    // acknowledged tells whether it is current.
    return AnsweredValues[command];
}
