#pragma once
// An in-memory serial line for the driver tests: it records, in order, every open, state
// application (rate and RTS/DTR levels), write and close, and hands out scripted input.

#include "serial/SerialLine.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct FakeLineScript {
    // Set up by the test before the transaction starts.
    bool openFails = false;
    std::chrono::milliseconds openTakes{0};
    std::vector<uint8_t> stale;             // waiting in the input when the port opens
    std::deque<std::vector<uint8_t>> reply; // one chunk per read once the request is written
    // Endless: full reads at once, always. Trickle: a byte every 2 ms once the request is out.
    // Stream: a byte every 2 ms, before the request as well.
    enum class Input { Scripted, Endless, Trickle, Stream } input = Input::Scripted;
    // Scripted: the line goes away once the reply has been read.
    bool hangsUpAfterReply = false;

    // What the line saw, e.g. "open /dev/x", "state 57600 rts=0 dtr=0", "write 07 AE", "close".
    std::vector<std::string> events() const;
    int linesMade() const;
    // Stale input thrown away or read before the request went out.
    int bytesDiscardedBeforeWrite() const;
    int readsAfterWrite() const;
    // Every byte handed out after a request was written, over all transactions.
    long bytesReadAfterWrite() const;

private:
    friend class FakeSerialLine;
    mutable std::mutex mutex;
    std::vector<std::string> log;
    int made = 0;
    int beforeWrite = 0;
    int afterWrite = 0;
    long afterWriteBytes = 0;
    bool written = false;
};

// Each line the factory makes shares the script.
SerialLineFactory fakeLineFactory(const std::shared_ptr<FakeLineScript>& script);
