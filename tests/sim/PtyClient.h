#pragma once
// A plain POSIX serial client for the simulator's tests: raw, non-blocking, no Qt.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace simtest {

struct Reading {
    std::vector<uint8_t> bytes;
    bool hungUp = false;
    std::chrono::milliseconds longestPause{0}; // between two chunks
};

class PtyClient {
public:
    explicit PtyClient(const std::string& path);
    ~PtyClient();
    PtyClient(const PtyClient&) = delete;
    PtyClient& operator=(const PtyClient&) = delete;

    bool isOpen() const { return fd >= 0; }
    void send(const std::vector<uint8_t>& bytes);
    // Reads until the line has been silent for silenceMs, it hangs up, or limit bytes came.
    Reading readUntilSilent(int silenceMs, size_t limit = SIZE_MAX);
    void close();

private:
    int fd = -1;
};

} // namespace simtest
