/*
 * Keeps two maps under one mutex: live logins by token and failed logins by address. open() makes
 * a token, user() finds it and renews its idle time, close() drops it. A login has to ask
 * waitBeforeLogin() first and report loginFailed() or loginSucceeded() after, as nothing here
 * refuses a try by itself.
 */
#include "Sessions.h"

#include <algorithm>
#include <openssl/rand.h>

namespace web {

namespace {

constexpr int TokenBytes = 32;
constexpr std::size_t MaxTrackedAddresses = 65536;

std::string randomToken() {
    unsigned char bytes[TokenBytes];
    // The empty token tells open() that the random source failed, and no session is stored.
    if (RAND_bytes(bytes, TokenBytes) != 1)
        return {};
    static const char digits[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes) {
        token += digits[b >> 4];
        token += digits[b & 15];
    }
    return token;
}

} // namespace

std::string Sessions::open(const QString& user) {
    std::string token = randomToken();
    if (token.empty())
        return token;
    const std::lock_guard guard(Lock);
    const auto now = Clock::now();
    dropIdle(now);
    if (Live.size() >= MaxSessions) {
        const auto oldest = std::min_element(Live.begin(), Live.end(), [](auto& a, auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        Live.erase(oldest);
    }
    Live[token] = {user, now};
    return token;
}

std::optional<QString> Sessions::user(const std::string& token) {
    const std::lock_guard guard(Lock);
    const auto found = Live.find(token);
    if (found == Live.end())
        return std::nullopt;
    const auto now = Clock::now();
    // Checked here too, because dropIdle() runs only when a session is opened.
    if (now - found->second.lastUse > IdleLimit) {
        Live.erase(found);
        return std::nullopt;
    }
    found->second.lastUse = now;
    return found->second.user;
}

void Sessions::close(const std::string& token) {
    const std::lock_guard guard(Lock);
    Live.erase(token);
}

std::chrono::seconds Sessions::waitBeforeLogin(const std::string& address) {
    const std::lock_guard guard(Lock);
    const auto found = Failed.find(address);
    if (found == Failed.end())
        return std::chrono::seconds(0);
    const auto left = found->second.notBefore - Clock::now();
    if (left <= Clock::duration::zero())
        return std::chrono::seconds(0);
    // Rounded up: 0.3 s left is reported as 1, not as the zero that means "try now".
    return std::chrono::ceil<std::chrono::seconds>(left);
}

void Sessions::loginFailed(const std::string& address) {
    const std::lock_guard guard(Lock);
    if (Failed.size() >= MaxTrackedAddresses && !Failed.count(address))
        Failed.clear();
    Failures& failures = Failed[address];
    // The waits run 1, 2, 4, 8, 16, 32, then 64 cut to 60; stopping the count at 7 keeps the shift
    // small.
    failures.count = std::min(failures.count + 1, 7);
    failures.notBefore =
        Clock::now() + std::chrono::seconds(std::min(60, 1 << (failures.count - 1)));
}

void Sessions::loginSucceeded(const std::string& address) {
    const std::lock_guard guard(Lock);
    Failed.erase(address);
}

// The caller must hold Lock, which a second lock here would block on.
void Sessions::dropIdle(Clock::time_point now) {
    std::erase_if(Live,
                  [now](const auto& entry) { return now - entry.second.lastUse > IdleLimit; });
}

} // namespace web
