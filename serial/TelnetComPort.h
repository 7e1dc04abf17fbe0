#pragma once
// The client side of a telnet stream with the COM-PORT option (RFC 2217), over libtelnet,
// with no socket of its own: bytes from the converter go in through receive(), the serial
// data among them comes out through takeData(), and what the converter must be sent (data,
// negotiation, line settings) collects in outgoing().

#include <cstddef>
#include <cstdint>
#include <vector>

struct telnet_t;
union telnet_event_t;

class TelnetComPort {
public:
    // The settings the option carries, by their client command codes.
    enum Command : uint8_t {
        SetBaudRate = 1,
        SetDataSize = 2,
        SetParity = 3,
        SetStopSize = 4,
        SetControl = 5,
        PurgeData = 12,
    };
    enum class Option { Pending, Agreed, Refused };

    // Offers binary transfer both ways and the COM-PORT option.
    TelnetComPort();
    ~TelnetComPort();
    TelnetComPort(const TelnetComPort&) = delete;
    TelnetComPort& operator=(const TelnetComPort&) = delete;

    // Bytes from the converter.
    void receive(const uint8_t* bytes, std::size_t count);
    // Serial data received so far, at most maxBytes of it; the count taken.
    std::size_t takeData(uint8_t* destination, std::size_t maxBytes);
    bool hasData() const { return DataStart < Data.size(); }
    // Drops the serial data received so far.
    void dropData();

    // Serial data for the far port (a 0xFF byte is doubled, as telnet needs).
    void sendData(const uint8_t* bytes, std::size_t count);
    // The line settings, in the values of the device control block: parity 0 none, 1 odd,
    // 2 even, 3 mark, 4 space; stop bits 0 one, 1 one and a half, 2 two. Each one clears the
    // acknowledgement of its command until the converter answers it again.
    void setBaudRate(uint32_t rate);
    void setDataSize(uint8_t bits);
    void setParity(uint8_t parity);
    void setStopBits(uint8_t stopBits);
    void setRts(bool on);
    void setDtr(bool on);
    void setNoFlowControl();
    // Asks the converter to throw away what its serial port has received and not yet sent.
    void purgeReceived();

    // What is to be sent, and taking it (the caller sends it all).
    const std::vector<uint8_t>& outgoing() const { return Outgoing; }
    void clearOutgoing() { Outgoing.clear(); }

    Option comPortOption() const { return ComPort; }
    // True once the converter has answered the last command of that code.
    bool acknowledged(Command command) const;
    // The value of the converter's last answer to that command (the rate, or the one byte of
    // the others, in the option's codes): what its port now has.
    uint32_t acknowledgedValue(Command command) const;
    // A stream that libtelnet could not make sense of; nothing more comes through.
    bool broken() const { return Broken; }

private:
    static void onEvent(telnet_t* telnet, telnet_event_t* event, void* self);
    void handle(const telnet_event_t& event);
    void sendCommand(Command command, const uint8_t* value, std::size_t size);

    telnet_t* Telnet = nullptr;
    std::vector<uint8_t> Data;
    std::size_t DataStart = 0;
    std::vector<uint8_t> Outgoing;
    Option ComPort = Option::Pending;
    // Bit n: command n is answered, with the value AnsweredValues[n].
    uint32_t Acknowledged = 0;
    uint32_t AnsweredValues[32] = {};
    bool Broken = false;
};
