// zidave-web's request handling on any bytes, through a real socket into the server over a
// small history: every request gets an HTTP answer with the page's policy, no page shows the
// device's name as markup, and no answer shows a file of the system.
#include "data/DateTime.h"
#include "data/EventCodes.h"
#include "history/ReadWriter.h"
#include "web/WebServer.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

struct Served {
    QTemporaryDir dir;
    web::Drawing drawing;
    std::unique_ptr<web::WebServer> server;
    std::thread thread;
    int port = 0;
};

Served* served = nullptr;

[[noreturn]] void give_up(const QString& why) {
    std::fprintf(stderr, "fuzz_web_request: %s\n", qPrintable(why));
    std::abort();
}

void start() {
    served = new Served;
    history::Location where;
    where.file = served->dir.filePath(QStringLiteral("history.sqlite"));
    history::HistoryDatabase database;
    if (const auto status = database.open(where, history::HistoryDatabase::Mode::Write);
        !status.ok())
        give_up(status.message);
    history::ReadRecord read;
    read.device = QStringLiteral("<script>alert(1)</script>");
    read.readAt = encodeDateTime(QDate::currentDate(), QTime(12, 0));
    read.source = QStringLiteral("/dev/ttyUSB0");
    read.host = QStringLiteral("fuzz");
    read.archive.Events[0].push_back(
        {encodeDateTime(QDate(2000, 1, 2), QTime(3, 4)), ecOutOfTolerance, 150});
    if (const auto status = history::writeRead(database, read); !status.ok())
        give_up(status.message);
    database.close();
    // Nothing runs the drawings here: charts and reports are refused at once (503).
    served->drawing.close();
    web::ServerSettings settings;
    settings.port = 0;
    settings.workers = 2;
    served->server =
        std::make_unique<web::WebServer>(web::HistoryAccess(where), served->drawing, settings);
    QString error;
    if (!served->server->bind(error))
        give_up(error);
    served->port = served->server->port();
    served->thread = std::thread([] { served->server->run(); });
}

std::string exchange(const uint8_t* data, size_t size) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(served->port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        give_up(QStringLiteral("cannot connect to the server"));
    for (size_t sent = 0; sent < size;) {
        const ssize_t n = send(socket, data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<size_t>(n);
    }
    shutdown(socket, SHUT_WR);
    std::string answer;
    char buffer[65536];
    for (ssize_t n; (n = recv(socket, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, static_cast<size_t>(n));
    close(socket);
    return answer;
}

// The answer's body is JSON: the device's name in it is data, a string of the JSON, which no
// browser runs (the answers say nosniff); a page must show it as text.
bool isJson(const std::string& answer) {
    const std::size_t headersEnd = answer.find("\r\n\r\n");
    return answer.substr(0, headersEnd).find("\r\nContent-Type: application/json") !=
           std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string answer = exchange(data, size);
    if ((answer.find("<script>alert") != std::string::npos && !isJson(answer)) ||
        answer.find("root:x:0:0") != std::string::npos)
        std::abort();
    // Whatever came back is HTTP with the policy (a request that never ended gets nothing).
    if (!answer.empty() && (answer.rfind("HTTP/1.1 ", 0) != 0 ||
                            answer.find("Content-Security-Policy: ") == std::string::npos))
        std::abort();
    return 0;
}
