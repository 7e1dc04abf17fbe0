/*
 * Answers the HTTP requests of the web view: pages, charts, downloads, JSON and logins. A request
 * first passes the login check, then its handler reads the parameters, loads the records and
 * renders them, and a last step adds the security headers. bind() must succeed before run(), which
 * serves until stop(). Handlers run on several worker threads at once and share the history
 * access, the fleet rows, the drawing and the sessions, while the query and the device loaded for
 * it are local to each request.
 */
#include "WebServer.h"

#include "ApiJson.h"
#include "FleetPage.h"
#include "HtmlText.h"
#include "MonitorPage.h"
#include "StaticFiles.h"

#include "chart/ChannelChart.h"
#include "chart/ChartPicture.h"
#include "chart/ReportPdf.h"
#include "data/ArchiveFile.h"
#include "data/CsvText.h"
#include "data/ListTable.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <httplib.h>
#include <sys/socket.h>

namespace web {

namespace {

constexpr char SessionCookie[] = "zidave_session";
constexpr QSize ChartSize(900, 360);
constexpr int ListenQueue = 256;

// Nothing but our own files: no inline script or style, no frames, no other origin.
constexpr char PagePolicy[] =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
    "connect-src 'self'; form-action 'self'; frame-ancestors 'none'; base-uri 'none'";
// The chart's SVG carries its markers as embedded images and its styles inline; it is drawn
// by us and holds no text of a request.
constexpr char PicturePolicy[] =
    "default-src 'none'; img-src data:; style-src 'unsafe-inline'; frame-ancestors 'none'";

// Request bytes are taken as UTF-8; invalid sequences become replacement characters instead of
// failing.
QString text(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

// A search from position 0 backwards can match only at the start, so this is a prefix test. It
// decides between JSON and HTML for errors, and between 401 and a redirect for a missing login.
bool isApi(const httplib::Request& request) {
    return request.path.rfind("/api/", 0) == 0;
}

void sendHtml(httplib::Response& response, int status, const QString& html) {
    response.status = status;
    response.set_content(utf8(html), "text/html; charset=utf-8");
}

void sendJson(httplib::Response& response, int status, const QByteArray& json) {
    response.status = status;
    response.set_content(json.toStdString(), "application/json");
}

QString statusTitle(int status) {
    switch (status) {
    case 400:
        return QStringLiteral("Неверный запрос");
    case 401:
        return QStringLiteral("Нужен вход");
    case 404:
        return QStringLiteral("Не найдено");
    case 413:
        return QStringLiteral("Запрос слишком велик");
    case 429:
        return QStringLiteral("Слишком много попыток");
    case 503:
        return QStringLiteral("История недоступна");
    default:
        return QStringLiteral("Ошибка");
    }
}

// An API client gets {"error": message}, a browser a page whose title comes from the status.
void sendProblem(const httplib::Request& request, httplib::Response& response, int status,
                 const QString& message) {
    if (isApi(request)) {
        sendJson(response, status,
                 QJsonDocument(QJsonObject{{"error", message}}).toJson(QJsonDocument::Compact));
        return;
    }
    sendHtml(response, status, messagePage(statusTitle(status), message));
}

// A whole number in [low, high] from the query, or fallback when the parameter is absent.
std::optional<int> intParam(const httplib::Request& request, const char* name, int fallback,
                            int low, int high) {
    // The fallback is not held to the range, so a caller can pass a value outside it to recognise
    // an absent parameter, as apiRecords() does.
    if (!request.has_param(name))
        return fallback;
    bool ok = false;
    // Empty, non-numeric and overflowing texts clear ok and end as nullopt, which the handlers
    // answer with 400.
    const int value = text(request.get_param_value(name)).toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// Walks the pairs between semicolons: in "a=1; zidave_session=x" the second is cut out with its
// leading space, loses it, matches the name and gives x. The first match wins, and an empty result
// means absent or empty.
std::string cookieValue(const httplib::Request& request, const std::string& name) {
    const std::string header = request.get_header_value("Cookie");
    std::size_t at = 0;
    while (at < header.size()) {
        // The last pair has no semicolon after it: find() then gives npos, cut here to the
        // header's size, and the loop ends after that pair.
        const std::size_t end = std::min(header.find(';', at), header.size());
        std::string pair = header.substr(at, end - at);
        pair.erase(0, pair.find_first_not_of(' '));
        // The "=" belongs to the prefix, so a cookie whose name merely begins the same way does
        // not match.
        if (pair.rfind(name + "=", 0) == 0)
            return pair.substr(name.size() + 1);
        at = end + 1;
    }
    return {};
}

// A file name for Content-Disposition: the device's name percent-encoded (RFC 5987), and a
// plain ASCII name beside it for older clients.
std::string attachment(const QString& device, const Period& period, const QString& extension) {
    // The device and both days go into the encoded name only; the ASCII one is the same for every
    // device, such as zidave.csv.
    const QString base =
        QStringLiteral("%1_%2_%3")
            .arg(device, period.from.toString(Qt::ISODate), period.to.toString(Qt::ISODate));
    return "attachment; filename=\"zidave." + utf8(extension) + "\"; filename*=UTF-8''" +
           utf8(urlComponent(base + u'.' + extension));
}

} // namespace

bool isLoopback(const QString& host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // QHostAddress parses address literals and resolves nothing, so any other host name gives a
    // null address and counts as reachable from the network.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Fleet is built from the member Settings, as the parameter has been moved from by then. Members
// are initialised in the order of their declaration, so Settings must stay declared before Fleet.
WebServer::WebServer(HistoryAccess history, Drawing& drawing, ServerSettings settings)
    : History(std::move(history)), Drawer(drawing), Settings(std::move(settings)),
      Fleet(Settings.monitors, Settings.fleetPeriod), Http(std::make_unique<httplib::Server>()) {
    // A setting of zero or less would leave no thread to answer, so one is the least.
    const int workers = std::max(1, Settings.workers);
    Http->new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    Http->set_payload_max_length(ServerSettings::MaxBodyBytes);
    // A kept-alive connection occupies a worker while it lasts. The short timeouts, in seconds,
    // and the limit of 100 requests give the worker back to waiting clients.
    Http->set_read_timeout(5, 0);
    Http->set_write_timeout(10, 0);
    Http->set_keep_alive_timeout(2);
    Http->set_keep_alive_max_count(100);
    // A response goes out as header and body: without this the second waits for the client's
    // delayed acknowledgement, 40 ms on Linux.
    Http->set_tcp_nodelay(true);
    // A callback of our own replaces the library's default options, so they are applied here by
    // hand. It runs when bind() creates the socket, which is how ListenSocket is known for the
    // second listen there.
    Http->set_socket_options([this](socket_t socket) {
        httplib::default_socket_options(socket);
        ListenSocket = socket;
    });
    addRoutes();
}

WebServer::~WebServer() {
    stop();
}

bool WebServer::bind(QString& error) {
    // Without users admitted() lets everybody in, so that is accepted on a loopback host only, and
    // the refusal comes before a socket is opened. A list with no users in it is refused in the
    // same way.
    if (!isLoopback(Settings.host) && (!Settings.users || Settings.users->empty())) {
        error = QStringLiteral("%1 is reachable from the network: give a users file with "
                               "--users (zidave-web --add-user NAME writes one), or listen on "
                               "127.0.0.1")
                    .arg(Settings.host);
        return false;
    }
    const std::string host = utf8(Settings.host);
    // Port 0 lets the system choose, and Port then holds the number it gave. Both branches leave
    // -1 on failure, so one test below covers them and the failed listen.
    if (Settings.port == 0)
        Port = Http->bind_to_any_port(host);
    else
        Port = Http->bind_to_port(host, Settings.port) ? Settings.port : -1;
    // The library listens with a queue of 5; a burst of a hundred clients should wait in the
    // kernel rather than be refused and retried a second later. Linux takes a second listen
    // on the socket as the new length.
    if (Port > 0 && ::listen(ListenSocket, ListenQueue) != 0)
        Port = -1;
    if (Port <= 0) {
        error = QStringLiteral("cannot listen on %1 port %2: %3")
                    .arg(Settings.host, QString::number(Settings.port),
                         QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    return true;
}

void WebServer::run() {
    Http->listen_after_bind();
}

// run() blocks its thread, so a stop while serving has to come from another one.
void WebServer::stop() {
    if (Http)
        Http->stop();
}

void WebServer::addRoutes() {
    // Unhandled lets the library go on to the route; Handled means that admitted() has already
    // filled in a 401 or a redirect.
    Http->set_pre_routing_handler([this](const Request& request, Response& response) {
        return admitted(request, response) ? httplib::Server::HandlerResponse::Unhandled
                                           : httplib::Server::HandlerResponse::Handled;
    });
    // Runs after the handler, so the choices made there stand: chart() sets its own policy and
    // staticFile() its own caching. set_header() adds a header rather than replacing one, so
    // without the two tests both values would be sent.
    Http->set_post_routing_handler([](const Request&, Response& response) {
        if (!response.has_header("Content-Security-Policy"))
            response.set_header("Content-Security-Policy", PagePolicy);
        response.set_header("X-Content-Type-Options", "nosniff");
        response.set_header("X-Frame-Options", "DENY");
        response.set_header("Referrer-Policy", "no-referrer");
        if (!response.has_header("Cache-Control"))
            response.set_header("Cache-Control", "no-store");
    });
    // The library calls this for statuses of 400 and above, also for those our handlers set. The
    // test of the body keeps their messages; what is left are answers such as an unknown path or
    // the bare 404 of staticFile().
    Http->set_error_handler([](const Request& request, Response& response) {
        if (response.body.empty())
            sendProblem(request, response, response.status,
                        response.status == 404 ? QStringLiteral("Такой страницы нет.")
                                               : statusTitle(response.status));
    });
    // The client gets a general text; what the exception says is not passed on.
    Http->set_exception_handler(
        [](const Request& request, Response& response, const std::exception_ptr&) {
            sendProblem(request, response, 500, QStringLiteral("Внутренняя ошибка сервера."));
        });
    Http->Get("/", [this](const Request& q, Response& r) { fleet(q, r); });
    Http->Get("/monitor", [this](const Request& q, Response& r) { monitor(q, r); });
    Http->Get("/chart.svg", [this](const Request& q, Response& r) { chart(q, r); });
    Http->Get("/download/archive.qv",
              [this](const Request& q, Response& r) { download(q, r, "qv"); });
    Http->Get("/download/list.csv",
              [this](const Request& q, Response& r) { download(q, r, "csv"); });
    Http->Get("/download/report.pdf",
              [this](const Request& q, Response& r) { download(q, r, "pdf"); });
    Http->Get("/api/fleet", [this](const Request& q, Response& r) { apiFleet(q, r); });
    Http->Get("/api/records", [this](const Request& q, Response& r) { apiRecords(q, r); });
    Http->Get("/login", [this](const Request& q, Response& r) { loginForm(q, r, {}, 200); });
    Http->Post("/login", [this](const Request& q, Response& r) { login(q, r); });
    Http->Post("/logout", [this](const Request& q, Response& r) { logout(q, r); });
    // The lambda copies name, since the list it refers to is gone by the time a request comes.
    for (const std::string& name : staticFileNames())
        Http->Get("/static/" + name,
                  [this, name](const Request&, Response& r) { staticFile(r, name); });
}

// Asking for the user also renews the session's idle time, so each admitted request keeps the
// login alive.
std::optional<QString> WebServer::sessionUser(const Request& request) {
    const std::string token = cookieValue(request, SessionCookie);
    return token.empty() ? std::nullopt : Logins.user(token);
}

bool WebServer::admitted(const Request& request, Response& response) {
    if (!Settings.users)
        return true;
    // The form and its style sheet must load without a session, or the redirect below would lead
    // back to itself.
    if (request.path == "/login" || request.path == "/static/zidave.css")
        return true;
    if (sessionUser(request))
        return true;
    // A program gets a plain 401 in JSON, where a redirect would hand it the HTML of the login
    // form.
    if (isApi(request)) {
        sendProblem(request, response, 401, QStringLiteral("login required"));
        return false;
    }
    // 303 makes the browser fetch the form with GET, whatever the method of the refused request.
    response.status = 303;
    response.set_header("Location", "/login");
    return false;
}

void WebServer::fleet(const Request& request, Response& response) {
    std::vector<FleetRow> rows;
    const QDate today = QDate::currentDate();
    if (const history::Status status = Fleet.rows(History, rows); !status.ok()) {
        sendProblem(request, response, 503, status.message);
        return;
    }
    sendHtml(response, 200,
             fleetPage(rows, today, Settings.locale, {{}, sessionUser(request), false}));
}

namespace {

// What loadMonitor() took from the request, kept for the page's view, the JSON and the name of a
// download.
struct MonitorQuery {
    QString name;
    Period period;
};

} // namespace

// The device and period of a request, loaded; false once the response says what is wrong.
static bool loadMonitor(const HistoryAccess& history, const httplib::Request& request,
                        httplib::Response& response, const history::Range& lists,
                        MonitorQuery& query, history::DeviceHistory& device) {
    query.name = text(request.get_param_value("name"));
    // An absent parameter reads as empty, so it is refused together with a blank one. Only this
    // test trims: the lookup uses the name as it was sent.
    if (query.name.trimmed().isEmpty()) {
        sendProblem(request, response, 400, QStringLiteral("не указан прибор (name)"));
        return false;
    }
    QString error;
    const auto period = parsePeriod(request.get_param_value("from"), request.get_param_value("to"),
                                    QDate::currentDate(), error);
    if (!period) {
        sendProblem(request, response, 400, error);
        return false;
    }
    query.period = *period;
    history::Status status;
    // Without a connection loadDevice() is skipped and status stays as connection() left it, so
    // the tests below serve both steps.
    history::HistoryDatabase* database = history.connection(status);
    // The caller chooses the lists to load; the days in its range are replaced by the checked
    // period.
    history::Range range = lists;
    range.from = period->from;
    range.to = period->to;
    if (database)
        status = history::loadDevice(*database, query.name, range, device);
    // Tested before ok(): a refusal is answered as an unknown device, without the reset() and the
    // 503 that other failures get.
    if (status.code == history::Status::Refused) {
        sendProblem(request, response, 404, QStringLiteral("В истории нет такого прибора."));
        return false;
    }
    if (!status.ok()) {
        history.reset();
        sendProblem(request, response, 503, status.message);
        return false;
    }
    return true;
}

void WebServer::monitor(const Request& request, Response& response) {
    const auto list = intParam(request, "list", ListIndex(rkDips, 0), 0, ListCount - 1);
    const auto page = intParam(request, "page", 1, 1, 1000000);
    if (!list || !page) {
        sendProblem(request, response, 400, QStringLiteral("list: 0..15, page: от 1"));
        return;
    }
    MonitorQuery query;
    history::DeviceHistory device;
    if (!loadMonitor(History, request, response, {}, query, device))
        return;
    // Pages count from 1 in the query and from 0 in the view, so page=1 becomes 0.
    const MonitorView view{query.name, query.period, *list, *page - 1};
    sendHtml(response, 200,
             monitorPage(view, device, Settings.locale, {{}, sessionUser(request), true}));
}

void WebServer::chart(const Request& request, Response& response) {
    const auto channel = intParam(request, "channel", 0, 1, ChannelCount);
    // An absent channel comes back as the fallback 0, which is not nullopt, so its presence is
    // tested apart. Otherwise the index below would be -1.
    if (!channel || !request.has_param("channel")) {
        sendProblem(request, response, 400, QStringLiteral("channel: 1..4"));
        return;
    }
    MonitorQuery query;
    history::DeviceHistory device;
    if (!loadMonitor(History, request, response, {}, query, device))
        return;
    const QLocale locale = Settings.locale;
    // The lambda takes the device by move and copies the rest, so the drawing refers to nothing
    // local to this function; device must not be used after this. Channel 3 of the query is index
    // 2 here.
    const auto svg = Drawer.draw([device = std::move(device), channel = *channel - 1, locale] {
        ChannelChart chart(device.archive, device.settings, channel, locale);
        return chartPicture(chart, ChartSize, PictureFormat::Svg);
    });
    if (!svg) {
        sendProblem(request, response, 503, QStringLiteral("график не нарисован"));
        return;
    }
    // Set here so that the post-routing handler leaves it alone: PagePolicy would forbid the
    // picture's inline styles and embedded images.
    response.set_header("Content-Security-Policy", PicturePolicy);
    response.set_content(svg->toStdString(), "image/svg+xml");
}

// The routes pass what, which picks the format and serves as the file's extension.
void WebServer::download(const Request& request, Response& response, const std::string& what) {
    // Only the CSV uses the list, but a bad value is refused for each format.
    const auto list = intParam(request, "list", 0, 0, ListCount - 1);
    if (!list) {
        sendProblem(request, response, 400, QStringLiteral("list: 0..15"));
        return;
    }
    MonitorQuery query;
    history::DeviceHistory device;
    if (!loadMonitor(History, request, response, {}, query, device))
        return;
    if (what == "qv") {
        const auto bytes = archivefile::image(device.archive, device.settings);
        if (!bytes) {
            sendProblem(request, response, 400,
                        QStringLiteral("в списке больше записей, чем вмещает файл .qv"));
            return;
        }
        // set_content() copies the bytes, so the buffer may go at the end of this block.
        response.set_content(reinterpret_cast<const char*>(bytes->data()), bytes->size(),
                             "application/octet-stream");
    } else if (what == "csv") {
        const cell::ListTable table =
            cell::ListTable::copyOf(device.archive, device.settings, *list, Settings.locale);
        // The whole text is built in memory, the head first; the limit on a period's days bounds
        // how much time it covers.
        QString csv = cell::csvHead(table.header(), u';');
        for (std::size_t row = 0; row < table.rowCount(); ++row)
            csv += cell::csvLine(table.row(row), u';');
        response.set_content(utf8(csv), "text/csv; charset=utf-8");
    } else {
        const QLocale locale = Settings.locale;
        // The period's reads may be many: the header names the device, not one read's moment.
        ReportSource source;
        source.name = query.name;
        // The time of making is taken when the report is drawn, not when it is asked for; mutable
        // lets the lambda set it in its own copy of source.
        const auto pdf = Drawer.draw([device = std::move(device), source, locale]() mutable {
            source.madeAt = QDateTime::currentDateTime();
            return reportPdf(device.archive, device.settings, source, locale);
        });
        if (!pdf) {
            sendProblem(request, response, 503, QStringLiteral("отчёт не составлен"));
            return;
        }
        response.set_content(pdf->toStdString(), "application/pdf");
    }
    // Set last, since the failures above have returned by now and their message is not offered as
    // a file. query is still whole here, while device may have been moved away.
    response.set_header("Content-Disposition", attachment(query.name, query.period, text(what)));
}

void WebServer::apiFleet(const Request& request, Response& response) {
    std::vector<FleetRow> rows;
    const QDate today = QDate::currentDate();
    if (const history::Status status = Fleet.rows(History, rows); !status.ok()) {
        sendProblem(request, response, 503, status.message);
        return;
    }
    sendJson(response, 200, fleetJson(rows, today));
}

void WebServer::apiRecords(const Request& request, Response& response) {
    // The fallbacks -1 and 0 lie outside the allowed ranges, so they can only mean an absent
    // parameter: a request that says list=-1 itself gets a 400.
    const auto list = intParam(request, "list", -1, 0, ListCount - 1);
    const auto channel = intParam(request, "channel", 0, 1, ChannelCount);
    if (!list || !channel) {
        sendProblem(request, response, 400, QStringLiteral("list: 0..15, channel: 1..4"));
        return;
    }
    history::Range lists;
    // One list asked for means one list loaded; otherwise the default range stays.
    if (*list >= 0)
        lists.firstList = lists.lastList = *list;
    MonitorQuery query;
    history::DeviceHistory device;
    if (!loadMonitor(History, request, response, lists, query, device))
        return;
    // listChannel() counts channels from 0, so channel=2 keeps the lists for which it gives 1. A
    // list and a channel that do not belong together leave nothing chosen, and the answer is still
    // a 200.
    std::vector<int> chosen;
    for (int index = lists.firstList; index <= lists.lastList; ++index)
        if (*channel == 0 || cell::listChannel(index) == *channel - 1)
            chosen.push_back(index);
    sendJson(response, 200, recordsJson(query.name, query.period, device, chosen));
}

void WebServer::loginForm(const Request&, Response& response, const QString& problem, int status) {
    QString body = QStringLiteral("<h1>Вход</h1>");
    // The first visit passes no problem and shows the bare form; a text goes through escaped()
    // before it enters the HTML.
    if (!problem.isEmpty())
        body += QStringLiteral("<p class=\"problem\">%1</p>").arg(escaped(problem));
    body += QStringLiteral(
        "<form class=\"login\" method=\"post\" action=\"/login\">"
        "<label>Пользователь <input name=\"user\" autocomplete=\"username\" required></label>"
        "<label>Пароль <input name=\"password\" type=\"password\" "
        "autocomplete=\"current-password\" required></label>"
        "<button type=\"submit\">Войти</button></form>");
    sendHtml(response, status, htmlPage({QStringLiteral("Вход"), std::nullopt, false}, body));
}

void WebServer::login(const Request& request, Response& response) {
    // With no users there is nothing to log in to, and the check below needs Settings.users to be
    // set.
    if (!Settings.users) {
        response.status = 303;
        response.set_header("Location", "/");
        return;
    }
    // Asked before the password is looked at, so a try made too early costs no hashing and does
    // not lengthen the wait.
    const auto wait = Logins.waitBeforeLogin(request.remote_addr);
    if (wait.count() > 0) {
        response.set_header("Retry-After", std::to_string(wait.count()));
        loginForm(
            request, response,
            QStringLiteral("Слишком много неудачных попыток: подождите %1 с.").arg(wait.count()),
            429);
        return;
    }
    const QString user = text(request.get_param_value("user"));
    // The password stays as the bytes that were sent: decoding it as text() does could change
    // invalid sequences.
    const QByteArray password = QByteArray::fromStdString(request.get_param_value("password"));
    // A bad name and a wrong password count alike and get the same message, so the form does not
    // tell which names exist.
    if (!Users::validName(user) || !Settings.users->check(user, password)) {
        Logins.loginFailed(request.remote_addr);
        loginForm(request, response, QStringLiteral("Неверное имя или пароль."), 401);
        return;
    }
    // The password was right, so the address's failures are cleared even if no session can be
    // opened below.
    Logins.loginSucceeded(request.remote_addr);
    const std::string token = Logins.open(user);
    // No session was stored for an empty token, so no cookie may be sent for it.
    if (token.empty()) {
        sendProblem(request, response, 500, QStringLiteral("нет случайных чисел для входа"));
        return;
    }
    // HttpOnly hides the token from scripts, and SameSite=Strict keeps it out of requests started
    // by other sites. With no Max-Age the browser holds it for its own session, while the server
    // ends it after IdleLimit without use.
    response.set_header("Set-Cookie", std::string(SessionCookie) + "=" + token +
                                          "; Path=/; HttpOnly; SameSite=Strict");
    // After the 303 the browser loads the page with GET, so a reload does not send the password
    // again.
    response.status = 303;
    response.set_header("Location", "/");
}

// Ends the login on both sides: close() makes the token useless even where a copy of it remains,
// and Max-Age=0 makes the browser drop the cookie. The name and path must match those set in
// login(), or the browser would keep the old one.
void WebServer::logout(const Request& request, Response& response) {
    const std::string token = cookieValue(request, SessionCookie);
    if (!token.empty())
        Logins.close(token);
    response.set_header("Set-Cookie", std::string(SessionCookie) +
                                          "=; Path=/; HttpOnly; SameSite=Strict; Max-Age=0");
    response.status = 303;
    response.set_header("Location", Settings.users ? "/login" : "/");
}

void WebServer::staticFile(Response& response, const std::string& name) {
    const auto file = findStaticFile(name, Settings.dygraphsFolder);
    if (!file) {
        // The body stays empty on purpose: the error handler fills in the page.
        response.status = 404;
        return;
    }
    // Set on success only, so a missing file gets no-store and is asked for again. A changed file
    // may take up to an hour to reach a browser that holds the old one.
    response.set_header("Cache-Control", "max-age=3600");
    response.set_content(file->bytes.toStdString(), file->type);
}

} // namespace web
