#pragma once
// The HTTP server of the web view (cpp-httplib): its routes, the login, the limits of a
// request and the headers of every response. It reads the history only; charts and reports
// are drawn on the main thread through Drawing.

#include "Drawing.h"
#include "FleetCache.h"
#include "HistoryAccess.h"
#include "Passwords.h"
#include "Sessions.h"

#include <QLocale>
#include <QString>
#include <memory>
#include <optional>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace web {

struct ServerSettings {
    static constexpr int DefaultPort = 8080;
    static constexpr int DefaultWorkers = 8;
    static constexpr std::size_t MaxBodyBytes = std::size_t{16} * 1024;

    QString host = QStringLiteral("127.0.0.1");
    int port = DefaultPort;       // 0: any free port
    std::optional<Users> users;   // logins required when set
    int workers = DefaultWorkers; // requests handled at once
    QString dygraphsFolder;       // where Debian's libjs-dygraphs installs its files
    QLocale locale = QLocale::system();
    // The collector's fleet file: its monitors get their last attempt and overdue mark.
    fleet::Fleet monitors;
    // How long one working out of the fleet status serves every request.
    std::chrono::milliseconds fleetPeriod = std::chrono::seconds(10);
};

// Loopback addresses and "localhost"; anything else is reachable from the network.
bool isLoopback(const QString& host);

class WebServer {
public:
    WebServer(HistoryAccess history, Drawing& drawing, ServerSettings settings);
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Refuses a network address without users; false with the reason.
    bool bind(QString& error);
    int port() const { return Port; }
    // Serves until stop(), from any thread.
    void run();
    void stop();

private:
    using Request = httplib::Request;
    using Response = httplib::Response;

    HistoryAccess History;
    Drawing& Drawer;
    ServerSettings Settings;
    Sessions Logins;
    FleetCache Fleet;
    std::unique_ptr<httplib::Server> Http;
    int Port = 0;
    int ListenSocket = -1;

    void addRoutes();
    bool admitted(const Request& request, Response& response);
    std::optional<QString> sessionUser(const Request& request);
    void fleet(const Request& request, Response& response);
    void monitor(const Request& request, Response& response);
    void chart(const Request& request, Response& response);
    void download(const Request& request, Response& response, const std::string& what);
    void apiFleet(const Request& request, Response& response);
    void apiRecords(const Request& request, Response& response);
    void loginForm(const Request& request, Response& response, const QString& problem, int status);
    void login(const Request& request, Response& response);
    void logout(const Request& request, Response& response);
    void staticFile(Response& response, const std::string& name);
};

} // namespace web
