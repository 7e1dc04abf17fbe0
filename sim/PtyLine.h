#pragma once
// The master side of the simulator's pseudo-terminal: raw bytes, writing paced at a line
// rate, and a wake pipe that ends every wait at once when the device stops.

#include "StartFailure.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

enum class WriteEnd { Done, Stopped, Stalled, Closed };
enum class ReadEnd { Data, TimedOut, Stopped };

// Where a paced reply stands: `sent` bytes have been carried since `start`.
struct Pacer {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    uint64_t sent = 0;
};

class PtyLine {
public:
    // baud 0 writes as fast as the pseudo-terminal takes the bytes.
    PtyLine(int baud, int bitsPerByte);
    ~PtyLine();
    PtyLine(const PtyLine&) = delete;
    PtyLine& operator=(const PtyLine&) = delete;

    // False with the reason in failure, and everything closed again.
    [[nodiscard]] bool open(StartFailure& failure);
    void close();
    const std::string& slavePath() const { return Slave; }

    // Ends every wait, now and later, from any thread.
    void stop();
    // True when stop() came within ms.
    bool waitForStop(int ms) const;

    // Up to size bytes of input; count is set for Data. A timeout below 0 waits for ever.
    ReadEnd read(uint8_t* into, size_t size, int timeoutMs, size_t& count);
    // A reader that takes nothing for stallMs ends the write with Stalled.
    WriteEnd write(const uint8_t* bytes, size_t count, int stallMs, Pacer& pacer);
    // Puts bytes into the line at once, from any thread.
    void inject(const std::vector<uint8_t>& bytes);

    // The line settings the client has set on its end, as "9600 8E1" (rate 0: not one of the
    // standard rates).
    std::string settings() const;
    // What the client has not read yet, and dropping it.
    size_t unread() const;
    void dropUnread() const;
    // True once the client has read everything, false when stopped first.
    bool waitUntilRead(int ms) const;
    // The far end goes away: the client's next read fails.
    void hangUp();

private:
    int Baud;
    int BitsPerByte;
    std::string Slave;
    // Written by the serving thread and by inject(); closed only under LineMutex.
    int Master = -1;
    // Held open so the line stays up (and junk stays queued) across the client's close and open.
    int SlaveHold = -1;
    int WakeRead = -1;
    int WakeWrite = -1;
    std::mutex LineMutex;
};

// Makes the calling thread keep a device's pace whatever else the machine does: its timed waits
// end to the microsecond and, where the system allows it (as root), it is scheduled in real
// time. A thread of the ordinary class waits 100 ms and more for a processor at times on a busy
// machine, longer than the silence that ends a reply.
void keepDevicePace();

} // namespace sim
