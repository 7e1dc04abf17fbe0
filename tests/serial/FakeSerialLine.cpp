/*
 * Plays a serial line from a script and records what the driver does to it. Opening a line starts
 * a phase in which reads give stale input; a write ends that phase and turns reads to the scripted
 * reply. The log and counters run on over all lines made from one script. The driver's calls and
 * the test's queries share that state under the script's mutex, which is released during waits.
 */
#include "FakeSerialLine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include <poll.h>

class FakeSerialLine final : public SerialLine {
public:
    explicit FakeSerialLine(std::shared_ptr<FakeLineScript> script) : s(std::move(script)) {
        std::lock_guard lock(s->mutex);
        ++s->made;
    }

    bool open(const QString& devicePath) override {
        // A slow open (a lock file on a busy disk) that a cancel may cut short.
        pollfd cancel{CancelFd, POLLIN, 0};
        // The wait comes before the lock, so the test can query the script meanwhile. Without a
        // cancel descriptor, poll watches nothing and simply sleeps.
        if (s->openTakes.count() > 0)
            ::poll(&cancel, CancelFd >= 0 ? 1 : 0, int(s->openTakes.count()));
        std::lock_guard lock(s->mutex);
        s->log.push_back("open " + devicePath.toStdString());
        s->written = false;
        // A copy, so every open finds the same stale input again.
        pendingStale = s->stale;
        return !s->openFails;
    }
    QString errorText() const override { return QStringLiteral("No such file or directory"); }
    void close() override { append("close"); }
    void setup(uint32_t, uint32_t) override {}
    void applyState(const TDCB& dcb) override {
        append("state " + std::to_string(dcb.BaudRate) + " rts=" +
               std::to_string(dcb.RtsControl()) + " dtr=" + std::to_string(dcb.DtrControl()));
    }

    // Only stale bytes can be flushed; Endless and Stream input carries on afterwards.
    void flushInput() override {
        std::lock_guard lock(s->mutex);
        s->beforeWrite += int(pendingStale.size());
        pendingStale.clear();
    }

    // Returns the bytes delivered, 0 after silence, or -1 at once when a line that hangs up has no
    // reply left.
    int read(uint8_t* destination, int maxBytes, std::chrono::microseconds timeout) override {
        std::unique_lock lock(s->mutex);
        const int n = nextInput(destination, maxBytes);
        if (s->written) {
            ++s->afterWrite;
            s->afterWriteBytes += n;
        } else {
            s->beforeWrite += n;
        }
        const bool trickle =
            s->input == FakeLineScript::Input::Trickle || s->input == FakeLineScript::Input::Stream;
        if (n == 0 && s->written && s->hangsUpAfterReply)
            return -1;
        lock.unlock();
        // Silence takes the whole time-out, as on a real line, unless the cancel event fires; a
        // trickle comes every 2 ms.
        if (n == 0) {
            // Rounding up keeps a time-out below a millisecond from becoming 0, which would make
            // silent reads spin.
            pollfd cancel{CancelFd, POLLIN, 0};
            ::poll(&cancel, CancelFd >= 0 ? 1 : 0,
                   int(std::chrono::ceil<std::chrono::milliseconds>(timeout).count()));
        } else if (trickle) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return n;
    }

    bool write(const uint8_t* source, int count) override {
        std::string text = "write";
        for (int i = 0; i < count; ++i) {
            // Room for a space, two digits and the terminator.
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02X", source[i]);
            text += hex;
        }
        std::lock_guard lock(s->mutex);
        s->log.push_back(text);
        s->written = true;
        return true;
    }

private:
    // Takes the mutex itself, which is not recursive, so code that already holds it must push to
    // the log directly.
    void append(std::string event) {
        std::lock_guard lock(s->mutex);
        s->log.push_back(std::move(event));
    }

    // Called with the script locked.
    int nextInput(uint8_t* destination, int maxBytes) {
        switch (s->input) {
        case FakeLineScript::Input::Endless:
            std::fill_n(destination, maxBytes, uint8_t{0x55});
            return maxBytes;
        case FakeLineScript::Input::Trickle:
            if (!s->written)
                return 0;
            destination[0] = 0x55;
            return 1;
        case FakeLineScript::Input::Stream:
            destination[0] = 0x55;
            return 1;
        case FakeLineScript::Input::Scripted:
            break;
        }
        // A read never spans two chunks: 2500 bytes read 1024 at a time come as 1024, 1024 and
        // 452. An empty chunk gives one silent read and is then dropped.
        std::vector<uint8_t>& source =
            s->written ? (s->reply.empty() ? empty : s->reply.front()) : pendingStale;
        const int n = std::min(maxBytes, int(source.size()));
        std::copy_n(source.begin(), n, destination);
        source.erase(source.begin(), source.begin() + n);
        if (s->written && !s->reply.empty() && s->reply.front().empty())
            s->reply.pop_front();
        return n;
    }

    std::shared_ptr<FakeLineScript> s;
    std::vector<uint8_t> pendingStale;
    std::vector<uint8_t> empty;
};

std::vector<std::string> FakeLineScript::events() const {
    std::lock_guard lock(mutex);
    return log;
}

int FakeLineScript::linesMade() const {
    std::lock_guard lock(mutex);
    return made;
}

int FakeLineScript::bytesDiscardedBeforeWrite() const {
    std::lock_guard lock(mutex);
    return beforeWrite;
}

int FakeLineScript::readsAfterWrite() const {
    std::lock_guard lock(mutex);
    return afterWrite;
}

long FakeLineScript::bytesReadAfterWrite() const {
    std::lock_guard lock(mutex);
    return afterWriteBytes;
}

SerialLineFactory fakeLineFactory(const std::shared_ptr<FakeLineScript>& script) {
    // The lambda holds its own reference, so the script lives as long as the factory does.
    return [script] { return std::make_unique<FakeSerialLine>(script); };
}
