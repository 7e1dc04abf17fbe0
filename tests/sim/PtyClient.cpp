/*
 * Opens a terminal as a raw byte line, writes requests to it and gathers replies until the line
 * falls quiet. The descriptor is the one state the methods share: it is -1 after a failed open or
 * a close, and sending and reading then do nothing.
 */
#include "tests/sim/PtyClient.h"

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace simtest {

PtyClient::PtyClient(const std::string& path) {
    fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    // Without raw mode the terminal layer could echo, translate or hold back bytes.
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    // TCSANOW: TCSAFLUSH would throw away what already waits in the line.
    tcsetattr(fd, TCSANOW, &t);
}

PtyClient::~PtyClient() {
    close();
}

void PtyClient::close() {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

void PtyClient::send(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (fd >= 0 && done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            return;
        if (written > 0)
            done += static_cast<size_t>(written);
    }
}

Reading PtyClient::readUntilSilent(int silenceMs, size_t limit) {
    using Clock = std::chrono::steady_clock;
    Reading reading;
    auto lastChunk = Clock::now();
    bool gotAny = false;
    uint8_t chunk[4096];
    while (fd >= 0 && reading.bytes.size() < limit) {
        pollfd in{fd, POLLIN, 0};
        // The timeout starts anew with each chunk, so silenceMs limits a pause and not the whole
        // read.
        const int ready = poll(&in, 1, silenceMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        const ssize_t count =
            ::read(fd, chunk, std::min(sizeof chunk, limit - reading.bytes.size()));
        if (count < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        // End of file and the remaining errors count as a hangup; bytes already gathered are kept.
        if (count <= 0) {
            reading.hungUp = true;
            break;
        }
        const auto now = Clock::now();
        // The wait for the first chunk is no pause inside the reply.
        if (gotAny) {
            const auto pause =
                std::chrono::duration_cast<std::chrono::milliseconds>(now - lastChunk);
            reading.longestPause = std::max(reading.longestPause, pause);
        }
        gotAny = true;
        lastChunk = now;
        reading.bytes.insert(reading.bytes.end(), chunk, chunk + count);
    }
    return reading;
}

} // namespace simtest
