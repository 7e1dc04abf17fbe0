#pragma once
// Logins held by a random token in a cookie, and the slowing of failed logins by the address
// they come from. Shared by the server's worker threads.

#include <QString>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace web {

class Sessions {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto IdleLimit = std::chrono::hours(8);
    static constexpr std::size_t MaxSessions = 4096;

    // A new login's token: 32 bytes of the system's random source as hex.
    std::string open(const QString& user);
    // The user of a live token; each use extends it.
    std::optional<QString> user(const std::string& token);
    void close(const std::string& token);

    // Failed logins from one address wait 1, 2, 4 ... up to 60 seconds before the next try.
    // How long the address must still wait, zero when it may try now.
    std::chrono::seconds waitBeforeLogin(const std::string& address);
    void loginFailed(const std::string& address);
    void loginSucceeded(const std::string& address);

private:
    struct Session {
        QString user;
        Clock::time_point lastUse;
    };
    struct Failures {
        int count = 0;
        Clock::time_point notBefore;
    };
    std::mutex Lock;
    std::map<std::string, Session> Live;
    std::map<std::string, Failures> Failed;

    void dropIdle(Clock::time_point now);
};

} // namespace web
