#pragma once
// The owner's cancel hook: a byte that reads as 0 or 1, plus an event that the line's waits
// watch, so that setting the flag ends a wait at once instead of at its time-out.

#include <atomic>
#include <cstdint>

class AbortFlag {
public:
    AbortFlag();
    ~AbortFlag();
    AbortFlag(const AbortFlag&) = delete;
    AbortFlag& operator=(const AbortFlag&) = delete;

    // Any value but 0 sets the flag and signals the event; 0 clears both.
    AbortFlag& operator=(uint8_t value);
    operator uint8_t() const { return Value.load(); }

    // Readable while the flag is set; for poll, never read from.
    int eventFd() const { return Fd; }

private:
    std::atomic<uint8_t> Value{0};
    int Fd = -1;
};
