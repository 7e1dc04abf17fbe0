#pragma once
// A far end on a pseudo-terminal that keeps a serial line's timing, for tests of the time bounds
// of a reply: every byte takes 10 bits at the configured rate, and each reply may start late and
// come in pieces with pauses between them. A bare pseudo-terminal moves bytes at memory speed
// and would hide every bound that depends on the rate. The test decides what each request gets.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

struct PacedReply {
    // From the moment the request has come in to the first byte.
    std::chrono::microseconds firstByteAfter{0};
    std::vector<uint8_t> bytes;
    // The bytes go out in pieces of this size (0: one piece) with this pause between pieces.
    int pieceSize = 0;
    std::chrono::microseconds pause{0};
};

// A reply of single bytes, one every period (the byte's own time included).
PacedReply trickle(int count, std::chrono::microseconds period, int baud, uint8_t value = 0x55);

using Request = std::array<uint8_t, 2>;

class PacedResponder {
public:
    // answer is called on the responder's thread for every request of two bytes.
    PacedResponder(int baud, std::function<PacedReply(const Request&)> answer);
    ~PacedResponder(); // stops at once, also in the middle of a reply
    PacedResponder(const PacedResponder&) = delete;
    PacedResponder& operator=(const PacedResponder&) = delete;

    // Opens the pseudo-terminal and starts answering; false with the reason in error.
    [[nodiscard]] bool start(std::string& error);
    // The device the client opens.
    std::string slavePath() const;
    // Every request so far, in order.
    std::vector<Request> requests() const;

    // The time that count bytes of 10 bits take at baud.
    static std::chrono::nanoseconds timeOfBytes(int64_t count, int baud);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace testsupport
