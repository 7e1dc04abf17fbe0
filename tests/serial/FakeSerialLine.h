#pragma once
// An in-memory serial line for the driver tests: it records, in order, every open, state
// application (rate and RTS/DTR levels), write and close, and hands out scripted input.

#include "serial/SerialLine.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct FakeLineScript {
    // Set up by the test before the transaction starts.
    bool openFails = false;
    std::vector<uint8_t> stale;             // waiting in the input when the port opens
    std::deque<std::vector<uint8_t>> reply; // one chunk per read once the request is written
    enum class Input { Scripted, Endless, Trickle } input = Input::Scripted;

    // What the line saw, e.g. "open /dev/x", "state 57600 rts=0 dtr=0", "write 07 AE", "close".
    std::vector<std::string> events() const;
    int linesMade() const;
    int bytesReadBeforeWrite() const;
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
SerialLineFactory fakeLineFactory(std::shared_ptr<FakeLineScript> script);
