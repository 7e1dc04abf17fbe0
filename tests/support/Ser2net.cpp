/*
 * Writes a ser2net configuration for a set of pseudo-terminals, runs the program on it and polls
 * until every port listens. The constructor takes these steps in order and returns at the first
 * that fails, leaving the reason in Problem and Started false. DeviceBehindConverter starts a
 * simulator first, because the path of its pseudo-terminal goes into the configuration.
 */
#include "tests/support/Ser2net.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <thread>

namespace testsupport {
namespace {

constexpr int StartTimeoutMs = 5000;

} // namespace

QString Ser2net::program() {
    // Given a list of folders, Qt searches only these and not PATH, which for an ordinary user
    // often lacks the sbin folders.
    return QStandardPaths::findExecutable(
        QStringLiteral("ser2net"),
        {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin")});
}

Ser2net::Ser2net(const std::vector<Route>& routes) : Routes(routes) {
    const QString executable = program();
    if (executable.isEmpty()) {
        Problem = QString::fromLatin1(NotInstalled);
        return;
    }
    // The device's own rate does not matter on a pseudo-terminal; RFC 2217 changes it.
    QByteArray yaml;
    // One entry per route, with the anchors line0, line1 and so on to keep them apart. kickolduser
    // lets a new connection push out the old one, so a test can reconnect without waiting for
    // ser2net to notice that the previous client has gone.
    for (std::size_t i = 0; i < Routes.size(); ++i) {
        // Ports[i] belongs to Routes[i]; url(i) relies on the two having the same order.
        Ports.push_back(std::make_unique<ReservedPort>());
        const QByteArray accepter = Routes[i].mode == Mode::Rfc2217 ? "telnet(rfc2217),tcp" : "tcp";
        yaml += "connection: &line" + QByteArray::number(qulonglong(i)) +
                "\n  accepter: " + accepter + ",127.0.0.1," +
                QByteArray::number(Ports.back()->number()) + "\n  connector: serialdev," +
                QFile::encodeName(Routes[i].device) +
                ",115200n81,local\n  options:\n    kickolduser: true\n";
    }
    const QString config = Folder.filePath(QStringLiteral("ser2net.yaml"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(yaml) != yaml.size()) {
        Problem = QStringLiteral("cannot write ") + config;
        return;
    }
    // Closing flushes the buffered text, so the file is complete before ser2net reads it.
    file.close();
    // -n: in the foreground, -u: no UUCP lock files in the system's folder.
    Process = std::make_unique<ChildProcess>(
        executable,
        QStringList{QStringLiteral("-n"), QStringLiteral("-u"), QStringLiteral("-c"), config,
                    QStringLiteral("-P"), Folder.filePath(QStringLiteral("ser2net.pid"))});
    // One clock for all the ports: the 5 seconds are a limit on the whole start, not on each port.
    QElapsedTimer clock;
    clock.start();
    for (std::size_t i = 0; i < Ports.size(); ++i) {
        while (!listening(Ports[i]->number())) {
            // A process that has ended will never listen, so that stops the wait at once instead
            // of using up the time.
            if (clock.elapsed() > StartTimeoutMs || !Process->running()) {
                Process->wait(100);
                Problem = QStringLiteral("ser2net did not listen on port %1: %2")
                              .arg(Ports[i]->number())
                              .arg(QString::fromLocal8Bit(Process->errorOutput()));
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    Started = true;
}

Ser2net::~Ser2net() = default;

QString Ser2net::url(Mode mode, uint16_t port) {
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(mode == Mode::Rfc2217 ? QStringLiteral("rfc2217") : QStringLiteral("tcp"))
        .arg(port);
}

void Ser2net::signal(int number) {
    // Process is null when the constructor returned before starting the program; the signal then
    // goes nowhere.
    if (Process)
        Process->signal(number);
}

DeviceBehindConverter::DeviceBehindConverter(const sim::Options& options, Ser2net::Mode mode)
    : device(std::make_unique<sim::Device>(options)) {
    std::string error;
    if (!device->start(error)) {
        problem = QStringLiteral("simulator: ") + QString::fromStdString(error);
        return;
    }
    converter = std::make_unique<Ser2net>(std::vector<Ser2net::Route>{{pty(), mode}});
    problem = converter->problem();
}

} // namespace testsupport
