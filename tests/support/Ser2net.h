#pragma once
// Debian's ser2net, started privately by a test as the converter in front of simulated
// devices: its own configuration file in the test's folder, one connection per device on a
// 127.0.0.1 port held for it (ReservedPort), raw or telnet with RFC 2217.

#include "sim/SimDevice.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Loopback.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace testsupport {

class Ser2net {
public:
    enum class Mode { Raw, Rfc2217 };
    struct Route {
        QString device; // the pseudo-terminal of a simulator
        Mode mode = Mode::Raw;
    };

    // The program, or an empty string when the machine has none.
    static QString program();
    static constexpr const char* NotInstalled = "ser2net is not installed (Debian package ser2net)";

    // Starts it and waits until every port takes connections; started() tells.
    explicit Ser2net(const std::vector<Route>& routes);
    ~Ser2net();

    bool started() const { return Started; }
    // Why it did not start, for the skip or the failure.
    const QString& problem() const { return Problem; }
    // tcp://127.0.0.1:PORT or rfc2217://127.0.0.1:PORT of route i.
    QString url(std::size_t i) const { return url(Routes[i].mode, Ports[i]->number()); }
    // The port name that reaches a local port in the mode.
    static QString url(Mode mode, uint16_t port);
    void signal(int number);

private:
    QTemporaryDir Folder;
    std::vector<Route> Routes;
    std::vector<std::unique_ptr<ReservedPort>> Ports;
    std::unique_ptr<ChildProcess> Process;
    bool Started = false;
    QString Problem;
};

// A simulator with a converter of its own in front of it.
struct DeviceBehindConverter {
    // Starts both; ready() tells, problem says why not.
    DeviceBehindConverter(const sim::Options& options, Ser2net::Mode mode);
    bool ready() const { return converter && converter->started(); }
    QString pty() const { return QString::fromStdString(device->slavePath()); }

    std::unique_ptr<sim::Device> device;
    std::unique_ptr<Ser2net> converter;
    QString problem;
};

} // namespace testsupport
