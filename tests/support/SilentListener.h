#pragma once
// A 127.0.0.1 port that listens and never accepts: a converter that takes the connection and
// never answers, or, once its queue is full, a host that drops every attempt to connect (the
// kernel answers no SYN), as a blackholed address does.

#include <QString>
#include <cstdint>
#include <vector>

namespace testsupport {

class SilentListener {
public:
    enum class Kind { TakesConnections, DropsConnections };

    explicit SilentListener(Kind kind);
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    bool ready() const { return Ready; }
    const QString& problem() const { return Problem; }
    uint16_t port() const { return Port; }

private:
    int Fd = -1;
    std::vector<int> Fillers; // the connections that fill the queue
    uint16_t Port = 0;
    bool Ready = false;
    QString Problem;
};

} // namespace testsupport
