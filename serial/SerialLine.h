#pragma once
// The seam between the driver and the operating system's serial port. The driver creates its
// line inside its own thread and is the only one to touch it.
//
// The driver keeps all of a transaction's time bounds itself (the wait for the first byte, the
// silence that ends a reply, the limit on a reply that never ends, the drains before the
// request and after a reply cut off) with nothing but read(), so every line must:
// - hand over bytes as soon as any have come, without waiting to fill maxBytes or for the
//   time-out, so that the silence after the last byte is measured from that byte;
// - give 0 only once the time-out has passed without a byte (read with a time-out of 0 tells
//   whether a byte waits now), and keep the time-out to within a millisecond or two;
// - end any wait at once when the cancel event becomes readable, so that a cancel ends every
//   phase within milliseconds;
// - give -1 when the far end has gone for good, and never spin: a line that cannot tell silence
//   from a dead peer ends the reply early rather than late.

#include "PortConfig.h"

#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class SerialLine {
public:
    virtual ~SerialLine() = default;

    // The driver's cancel event (readable while a cancel is asked for): every wait of the line
    // ends early once it is readable. -1: no event.
    void watchCancel(int eventFd) { CancelFd = eventFd; }

    // Opens the device for reading and writing, exclusively. On failure errorText() gives the
    // system's reason.
    [[nodiscard]] virtual bool open(const QString& devicePath) = 0;
    virtual QString errorText() const = 0;
    virtual void close() = 0;
    // Queue sizes asked of the system; a hint only.
    virtual void setup(uint32_t inQueueSize, uint32_t outQueueSize) = 0;
    // Applies speed, framing and the RTS/DTR levels. What the device cannot do is ignored.
    virtual void applyState(const TDCB& dcb) = 0;
    // Throws away what waits in the input.
    virtual void flushInput() = 0;
    // Waits up to timeout for input and reads at most maxBytes. Returns the count read,
    // 0 when nothing came in time or the cancel event fired, -1 when the line is gone (the far
    // end closed, a USB adapter was pulled).
    virtual int read(uint8_t* destination, int maxBytes, std::chrono::microseconds timeout) = 0;
    // Writes all bytes and waits until they have left.
    [[nodiscard]] virtual bool write(const uint8_t* source, int count) = 0;

protected:
    int CancelFd = -1;
};

using SerialLineFactory = std::function<std::unique_ptr<SerialLine>()>;

// The line over QSerialPort, for the platforms where it serves (library zidave_serial_qt);
// create it in the thread that uses it.
std::unique_ptr<SerialLine> makeQtSerialLine();
// The line over termios: no lock file written, settings written only when they change. A lock
// file of a running program in /var/lock (or lockDirectory) keeps it off the port.
std::unique_ptr<SerialLine> makeTermiosSerialLine();
std::unique_ptr<SerialLine> termiosSerialLineHonouring(const QString& lockDirectory);
// Lines to a serial-to-Ethernet converter: tcp://HOST:PORT carries the bytes as they are,
// rfc2217://HOST:PORT sends the line settings along (telnet with the COM-PORT option).
std::unique_ptr<SerialLine> makeTcpSerialLine();
std::unique_ptr<SerialLine> makeRfc2217SerialLine();
// The line this platform uses by default: a network line for a tcp:// or rfc2217:// name,
// the termios line for any other.
std::unique_ptr<SerialLine> makeSystemSerialLine();
