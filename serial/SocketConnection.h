#pragma once
// A TCP connection to a converter, with every wait (the connect, each read, a write that
// does not go out) also ending at once on the driver's cancel event.

#include "NetworkPort.h"

#include <QString>
#include <chrono>
#include <cstdint>

class SocketConnection {
public:
    // A converter that takes no connection within this long is taken as unreachable.
    static constexpr std::chrono::milliseconds ConnectTimeout{5000};

    SocketConnection() = default;
    ~SocketConnection() { close(); }
    SocketConnection(const SocketConnection&) = delete;
    SocketConnection& operator=(const SocketConnection&) = delete;

    // Resolves the host and connects to the first of its addresses that answers. False with
    // the reason in error (without the port's name): "connection refused", unreachable, no answer
    // in time, cancelled.
    [[nodiscard]] bool connect(const NetworkPort& port, int cancelFd, QString& error);
    void close();
    bool isOpen() const { return Fd >= 0; }

    // As SerialLine::read: the count read, 0 when nothing came within timeout or the cancel
    // event fired, -1 when the converter closed the connection or it broke.
    int receive(uint8_t* destination, int maxBytes, std::chrono::microseconds timeout,
                int cancelFd);
    // All bytes into the connection; false when it broke or took nothing for a while.
    [[nodiscard]] bool sendAll(const uint8_t* source, int count);

private:
    int Fd = -1;
};
