// zidave-web as its user meets it: a process over a history in SQLite and in PostgreSQL,
// asked through real HTTP.
#include "WebFixture.h"

#include "data/ArchiveFile.h"
#include "data/CellText.h"
#include "data/ListTable.h"
#include "data/SummaryText.h"
#include "history/HistoryQuery.h"
#include "web/HistoryAccess.h"
#include "web/HtmlText.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <span>
#include <thread>

namespace {

using testhistory::Engine;
using testweb::WebServerProcess;

std::string utf8(const QString& text) {
    return text.toStdString();
}

// The fixture's name holds markup characters. Percent-encoding keeps them, and any ampersand,
// inside the one query value.
std::string nameQuery(const QString& name) {
    return "name=" + utf8(web::urlComponent(name));
}

// The period that covers the fixture's last 30 days.
std::string periodQuery() {
    // Both ends count, so going back 29 days gives 30 dates: on 30 March the period runs from 1 to
    // 30 March.
    const QDate today = QDate::currentDate();
    return "from=" + utf8(today.addDays(-29).toString(Qt::ISODate)) +
           "&to=" + utf8(today.toString(Qt::ISODate));
}

// extra is appended as it stands, so it must start with its own ampersand, as in "&list=0&page=2".
std::string monitorPath(const std::string& page, const std::string& extra = {}) {
    return page + "?" + nameQuery(testweb::ScriptName) + "&" + periodQuery() + extra;
}

// Runs each test on a history that SetUp has just filled with the two-monitor fleet. The engine is
// the test's parameter. Tests start the server themselves, since its arguments differ, and use
// load() to get the values the server's answers are compared with.
class WebServer : public testhistory::HistoryBackend {
protected:
    void SetUp() override {
        // A fatal assertion or a skip inside the base SetUp leaves just that function. Both have
        // to be checked here, or the code below would go on with a database that is not there.
        ASSERT_NO_FATAL_FAILURE(HistoryBackend::SetUp());
        if (IsSkipped())
            return;
        history::HistoryDatabase database;
        ASSERT_NO_FATAL_FAILURE(open(database));
        ASSERT_NO_FATAL_FAILURE(testweb::writeFleet(database));
    }

    // Reads the same 30 days as periodQuery() directly through the history code, so expected
    // values do not pass through the server. It returns a value, and gtest's ASSERT macros need a
    // void function, hence EXPECT_TRUE.
    history::DeviceHistory load(const QString& name) {
        history::HistoryDatabase database;
        open(database, history::HistoryDatabase::Mode::Read);
        history::Range range;
        range.from = QDate::currentDate().addDays(-29);
        range.to = QDate::currentDate();
        history::DeviceHistory result;
        EXPECT_TRUE(history::loadDevice(database, name, range, result).ok());
        return result;
    }
};

// Expected cells are compared with the page as text, so they have to be formatted with the locale
// of the pages, decimal comma included.
const QLocale russian(QStringLiteral("ru_RU"));

TEST_P(WebServer, FleetPageShowsEveryMonitorWithItsRecentCountsAndEscapesNames) {
    // The collector reads both monitors daily; the second was never read.
    WebServerProcess server(dbArgument(),
                            {QStringLiteral("--fleet"), testweb::writeFleetFile(Dir.path())});
    // An empty URL means the server did not come up. Its error output then goes into the failure
    // message.
    ASSERT_FALSE(server.url().empty()) << server.errors().toStdString();
    const auto response = server.client()->Get("/");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    const std::string& page = response->body;
    // Two checks are needed: a page that left the name out altogether would pass the first one, so
    // the second demands the escaped name as the text of a link.
    EXPECT_EQ(page.find("<script>alert(1)"), std::string::npos);
    EXPECT_NE(page.find(">&lt;script&gt;alert(1)&lt;/script&gt;</a>"), std::string::npos);
    EXPECT_NE(page.find(utf8(testweb::QuietName)), std::string::npos);
    // The monitor's row: dips of 7 and 30 days, then excursions of 7 and 30 days.
    const std::string row = page.substr(page.find("&lt;script&gt;"));
    // The four cells are sought as one string, so their order is checked along with their values.
    const std::string counts = QStringLiteral("<td class=\"number marked\">%1</td>"
                                              "<td class=\"number marked\">%2</td>"
                                              "<td class=\"number marked\">%3</td>"
                                              "<td class=\"number marked\">%4</td>")
                                   .arg(testweb::Dips7)
                                   .arg(russian.toString(testweb::Dips30))
                                   .arg(testweb::Excursions7)
                                   .arg(testweb::Excursions30)
                                   .toStdString();
    EXPECT_NE(row.find(counts), std::string::npos) << row.substr(0, 800);
    // Read just now: not overdue. Never read: overdue, and marked as such.
    EXPECT_NE(row.substr(0, row.find("</tr>"))
                  .find("<td>1d</td><td>—</td><td></td><td class=\"\">нет</td>"),
              std::string::npos)
        << row.substr(0, 800);
    const std::size_t south = page.find("ПС Южная");
    ASSERT_NE(south, std::string::npos);
    // The row's opening tag stands before the name, so the search runs backwards from it. The cell
    // checked next comes after the name, within 600 bytes; a Cyrillic letter takes two of them in
    // UTF-8.
    EXPECT_NE(page.rfind("<tr class=\"overdue\">", south), std::string::npos);
    EXPECT_NE(page.substr(south, 600).find("<td class=\"marked\">да</td>"), std::string::npos)
        << page.substr(south, 600);
    // default-src is the fallback for scripts too, so a browser refuses any script that the policy
    // does not list, even if one got into the page through a name.
    EXPECT_NE(response->get_header_value("Content-Security-Policy").find("default-src 'none'"),
              std::string::npos);
}

TEST_P(WebServer, MonitorPageShowsTheSummaryAndTheListPagedAsTheGridShowsIt) {
    WebServerProcess server(dbArgument());
    ASSERT_FALSE(server.url().empty()) << server.errors().toStdString();
    const history::DeviceHistory device = load(testweb::ScriptName);
    const auto first = server.client()->Get(monitorPath("/monitor"));
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 200);
    EXPECT_EQ(first->body.find("<script>alert(1)"), std::string::npos);
    // The expected rows come from the shared summary code, so this loop proves that the page shows
    // the same texts in the same order, not that the figures are right. The literal 130 below does
    // not depend on that code.
    const summary::Table summary = summary::allChannels(device.archive, device.settings, russian);
    for (const QStringList& line : summary.rows) {
        QString cells;
        for (const QString& text : line)
            cells += QStringLiteral("<td>%1</td>").arg(web::escaped(text));
        EXPECT_NE(first->body.find(utf8(cells)), std::string::npos) << utf8(line.join(u'|'));
    }
    EXPECT_NE(first->body.find("<td>Провалов</td><td>130</td>"), std::string::npos);
    // The dips by residual voltage and duration, as the summary's table has them.
    for (const QStringList& line :
         summary::allDipTables(device.archive, device.settings, russian).rows) {
        QString cells;
        for (const QString& text : line)
            cells += QStringLiteral("<td>%1</td>").arg(web::escaped(text));
        EXPECT_NE(first->body.find(utf8(cells)), std::string::npos) << utf8(line.join(u'|'));
    }

    const cell::ListTable dips =
        cell::ListTable::copyOf(device.archive, device.settings, 0, russian);
    // The paging checks below need exactly this many rows: 130 dips fill one page of 100 and leave
    // 30 for the second.
    ASSERT_EQ(dips.rowCount(), std::size_t{testweb::Dips30});
    // Builds one whole table row, counted from 0, tags included, so a match cannot begin or end in
    // the middle of a row.
    const auto rowHtml = [&](std::size_t row) {
        QString html = QStringLiteral("<tr>");
        for (const QString& text : dips.row(row))
            html += QStringLiteral("<td>%1</td>").arg(web::escaped(text));
        return utf8(html + QStringLiteral("</tr>"));
    };
    // Rows 0 to 99 belong on page 1 and 100 to 129 on page 2. Looking at both sides of the
    // boundary catches a page that is one row too long or too short.
    EXPECT_NE(first->body.find(rowHtml(0)), std::string::npos);
    EXPECT_NE(first->body.find(rowHtml(99)), std::string::npos);
    EXPECT_EQ(first->body.find(rowHtml(100)), std::string::npos);
    EXPECT_NE(first->body.find("стр. 1 из 2"), std::string::npos);
    // Pages count from 1 in the address, lists from 0. List 0 is also what the first request got
    // without naming a list.
    const auto second = server.client()->Get(monitorPath("/monitor", "&list=0&page=2"));
    ASSERT_TRUE(second);
    EXPECT_NE(second->body.find(rowHtml(100)), std::string::npos);
    EXPECT_NE(second->body.find(rowHtml(129)), std::string::npos);
    EXPECT_EQ(second->body.find(rowHtml(99)), std::string::npos);
}

TEST_P(WebServer, ChartsAndDownloadsHoldThePeriod) {
    WebServerProcess server(dbArgument());
    ASSERT_FALSE(server.url().empty()) << server.errors().toStdString();
    const history::DeviceHistory device = load(testweb::ScriptName);
    auto client = server.client();
    // The address counts channels from 1 and channelCaption() from 0, hence the minus one when the
    // caption is looked up.
    for (int channel = 1; channel <= 4; ++channel) {
        const auto svg =
            client->Get(monitorPath("/chart.svg", "&channel=" + std::to_string(channel)));
        ASSERT_TRUE(svg);
        EXPECT_EQ(svg->status, 200);
        EXPECT_EQ(svg->get_header_value("Content-Type"), "image/svg+xml");
        EXPECT_NE(svg->body.find("<svg"), std::string::npos);
        EXPECT_NE(svg->body.find(utf8(cell::channelCaption(channel - 1))), std::string::npos);
    }
    const auto qv = client->Get(monitorPath("/download/archive.qv"));
    ASSERT_TRUE(qv);
    ASSERT_EQ(qv->status, 200);
    // The span does not own the bytes, so qv has to outlive the parsing. The length comes from
    // size() because a binary body may hold zero bytes.
    const auto content = archivefile::parse(
        std::span(reinterpret_cast<const uint8_t*>(qv->body.data()), qv->body.size()));
    ASSERT_TRUE(content);
    // Parsing the download back shows that it is a readable archive and that it holds the records
    // of the period asked for.
    EXPECT_EQ(content->archive.Events[0].size(), std::size_t{testweb::Dips30});
    EXPECT_EQ(content->archive.Daily[0].size(), device.archive.Daily[0].size());
    EXPECT_NE(qv->get_header_value("Content-Disposition").find("attachment"), std::string::npos);

    // List 12 is a daily list, so this download covers the other kind of table than the dips
    // above.
    const auto csv = client->Get(monitorPath("/download/list.csv", "&list=12"));
    ASSERT_TRUE(csv);
    const cell::ListTable daily =
        cell::ListTable::copyOf(device.archive, device.settings, 12, russian);
    // rfind with position 0 tests just the start of the body. The three bytes are the UTF-8 byte
    // order mark, which tells a spreadsheet the encoding. Semicolons part the fields, as Russian
    // numbers contain commas.
    EXPECT_EQ(csv->body.rfind("\xEF\xBB\xBF" + utf8(daily.header().join(u';')) + "\r\n", 0), 0u);
    EXPECT_NE(csv->body.find(utf8(daily.row(0).join(u';')) + "\r\n"), std::string::npos);

    const auto pdf = client->Get(monitorPath("/download/report.pdf"));
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->status, 200);
    EXPECT_EQ(pdf->body.rfind("%PDF", 0), 0u);
}

TEST_P(WebServer, ApiGivesTheFleetAndAMonitorsRecords) {
    WebServerProcess server(dbArgument());
    ASSERT_FALSE(server.url().empty()) << server.errors().toStdString();
    auto client = server.client();
    const auto fleet = client->Get("/api/fleet");
    ASSERT_TRUE(fleet);
    EXPECT_EQ(fleet->get_header_value("Content-Type"), "application/json");
    // Qt gives an empty array for a broken document or a missing key, so the size check below also
    // fails when the answer is not valid JSON.
    const QJsonArray monitors =
        QJsonDocument::fromJson(QByteArray::fromStdString(fleet->body))["monitors"].toArray();
    ASSERT_EQ(monitors.size(), 2);
    // The test does not rely on the order of the monitors. If neither has the name, the second is
    // taken and the name check below fails.
    const QJsonObject loud = monitors[0].toObject()["name"] == testweb::ScriptName
                                 ? monitors[0].toObject()
                                 : monitors[1].toObject();
    EXPECT_EQ(loud["name"].toString(), testweb::ScriptName);
    EXPECT_EQ(loud["dips"]["7"].toInt(), testweb::Dips7);
    EXPECT_EQ(loud["dips"]["30"].toInt(), testweb::Dips30);
    EXPECT_EQ(loud["excursions"]["7"].toInt(), testweb::Excursions7);
    EXPECT_EQ(loud["excursions"]["30"].toInt(), testweb::Excursions30);

    const auto records = client->Get(monitorPath("/api/records", "&channel=1"));
    ASSERT_TRUE(records);
    const QJsonObject json =
        QJsonDocument::fromJson(QByteArray::fromStdString(records->body)).object();
    EXPECT_EQ(json["device"].toString(), testweb::ScriptName);
    const QJsonArray lists = json["lists"].toArray();
    ASSERT_EQ(lists.size(), 4); // dips, excursions, their values, daily of channel 1
    EXPECT_EQ(lists[0]["records"].toArray().size(), testweb::Dips30);
    // Days 1 to 29 before today; today has no daily value yet.
    EXPECT_EQ(lists[3]["records"].toArray().size(), 29);
    // Records come newest first, so the first one is yesterday's.
    EXPECT_EQ(lists[3]["records"][0]["date"].toString(),
              QDate::currentDate().addDays(-1).toString(Qt::ISODate));

    // The period is valid here, so the 404 can be due to nothing but the name.
    const auto unknown = client->Get("/api/records?name=nobody&" + periodQuery());
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
}

// One request that must be turned down: name labels the case in a failure message, and status is
// the exact answer expected.
struct BadRequest {
    const char* name;
    std::string path;
    int status;
};

TEST_P(WebServer, RefusesWhatItMustNotServe) {
    WebServerProcess server(dbArgument());
    ASSERT_FALSE(server.url().empty()) << server.errors().toStdString();
    const std::string device = nameQuery(testweb::ScriptName);
    // A request that is malformed or out of range gets 400, a thing that does not exist gets 404.
    // List 16 and channel 5 are each one past the last valid number. The unknown device is asked
    // for without a period, so leaving the period out is not an error in itself.
    const std::vector<BadRequest> cases{
        {"a path out of the tree", "/../../etc/passwd", 404},
        {"the same through static", "/static/../../../etc/passwd", 404},
        {"the same percent-encoded", "/static/%2e%2e/%2e%2e/%2e%2e/etc/passwd", 404},
        {"a period over a year", "/monitor?" + device + "&from=2020-01-01&to=2026-01-01", 400},
        {"a period backwards", "/monitor?" + device + "&from=2026-02-01&to=2026-01-01", 400},
        {"a day that is not one", "/monitor?" + device + "&from=2026-02-30", 400},
        {"no device", "/monitor?" + periodQuery(), 400},
        {"a list out of range", monitorPath("/monitor", "&list=16"), 400},
        {"a channel out of range", monitorPath("/chart.svg", "&channel=5"), 400},
        {"an unknown device", "/monitor?name=nobody", 404},
    };
    auto client = server.client();
    for (const BadRequest& c : cases) {
        const auto response = client->Get(c.path);
        ASSERT_TRUE(response) << c.name;
        EXPECT_EQ(response->status, c.status) << c.name;
        // A Unix password file has a line starting with "root:", so this catches its contents in
        // the body whatever the status says.
        EXPECT_EQ(response->body.find("root:"), std::string::npos) << c.name;
    }
    // Ten megabytes of body, then of query: refused, and the server answers the next request.
    httplib::Headers none;
    const auto big =
        client->Post("/login", std::string(10 << 20, 'x'), "application/x-www-form-urlencoded");
    // No response is accepted as well: a server may close the connection while the body is still
    // being sent. The message reads big->status only when the check fails, and then there is a
    // response.
    EXPECT_TRUE(!big || big->status == 413) << big->status;
    const auto longUri = server.client()->Get("/?" + std::string(10 << 20, 'a'));
    EXPECT_TRUE(!longUri || longUri->status == 414 || longUri->status == 400);
    // A new client is used, since the connection of the oversized request may be broken. The
    // answer shows that the process outlived both requests.
    const auto after = server.client()->Get("/");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
}

TEST_P(WebServer, HundredClientsAtOnceAreAllAnswered) {
    WebServerProcess server(dbArgument());
    ASSERT_FALSE(server.url().empty()) << server.errors().toStdString();
    constexpr int Clients = 100;
    // Each thread writes its own element and the vector is not resized, so no lock is needed. A 0
    // left behind means the thread stored nothing, and -1 that no response came.
    std::vector<int> statuses(Clients, 0);
    std::vector<std::thread> clients;
    clients.reserve(Clients);
    const std::string monitor = monitorPath("/monitor");
    for (int i = 0; i < Clients; ++i)
        clients.emplace_back([&, i] {
            // Every thread has a client of its own. Even numbers ask for the monitor page and odd
            // ones for the fleet in JSON, 50 each.
            auto client = server.client();
            const auto response = client->Get(i % 2 ? std::string("/api/fleet") : monitor);
            statuses[static_cast<std::size_t>(i)] = response ? response->status : -1;
        });
    // Joining must come before the statuses are read, and before the locals that the threads hold
    // by reference go away.
    for (std::thread& client : clients)
        client.join();
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), Clients);
}

TEST_P(WebServer, OffLoopbackEveryPageNeedsALoginHeldByACookie) {
    // Listening on all interfaces without a users file has to end the process by itself, with an
    // error that names the missing option.
    WebServerProcess refused(dbArgument(), {}, QStringLiteral("0.0.0.0"));
    EXPECT_TRUE(refused.url().empty());
    EXPECT_EQ(refused.process().wait(10000), 64);
    EXPECT_TRUE(refused.errors().contains(QStringLiteral("--users")))
        << refused.errors().toStdString();

    const QString users = Dir.filePath(QStringLiteral("web-users"));
    const QString input = Dir.filePath(QStringLiteral("password"));
    {
        // The block closes the file before the child starts, so the password is written out in
        // full by the time it is read. It is not passed among the arguments.
        QFile file(input);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("верный пароль\n");
    }
    testsupport::ChildProcess add(
        QStringLiteral(ZIDAVE_WEB_PATH),
        {QStringLiteral("--add-user"), QStringLiteral("planner"), QStringLiteral("--users"), users},
        testweb::webEnvironment(), input);
    ASSERT_EQ(add.wait(10000), 0) << add.errorOutput().toStdString();

    WebServerProcess server(dbArgument(), {QStringLiteral("--users"), users},
                            QStringLiteral("0.0.0.0"));
    ASSERT_FALSE(server.url().empty()) << server.errors().toStdString();
    auto client = server.client();
    // Without a session, pages redirect to the login form, and the body must give away nothing of
    // the monitor's name. The API answers 401 instead, which a calling program can tell from a
    // page.
    for (const std::string& path :
         {std::string("/"), monitorPath("/monitor"), monitorPath("/download/archive.qv")}) {
        const auto page = client->Get(path);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 303) << path;
        EXPECT_EQ(page->get_header_value("Location"), "/login");
        EXPECT_EQ(page->body.find("alert"), std::string::npos);
    }
    const auto api = client->Get("/api/fleet");
    ASSERT_TRUE(api);
    EXPECT_EQ(api->status, 401);

    const auto wrong =
        client->Post("/login", httplib::Params{{"user", "planner"}, {"password", "неверный"}});
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->status, 401);
    EXPECT_FALSE(wrong->has_header("Set-Cookie"));
    // At once after a failure even the right password waits.
    const httplib::Params right{{"user", "planner"}, {"password", "верный пароль"}};
    // This has to follow the failed login at once, within the second named by Retry-After. The
    // pause below outlasts that second by 100 ms.
    const auto hurried = client->Post("/login", right);
    ASSERT_TRUE(hurried);
    EXPECT_EQ(hurried->status, 429);
    EXPECT_EQ(hurried->get_header_value("Retry-After"), "1");
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    const auto login = client->Post("/login", right);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status, 303);
    const std::string cookie = login->get_header_value("Set-Cookie");
    // HttpOnly keeps the cookie from scripts in the page. SameSite=Strict keeps the browser from
    // sending it with requests that come from other sites.
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
    EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos);
    // Set-Cookie carries the name=value pair and then attributes after semicolons. The Cookie
    // header takes the pair alone, so the text is cut at the first semicolon.
    const std::string session = cookie.substr(0, cookie.find(';'));
    const httplib::Headers withCookie{{"Cookie", session}};
    // The client does not store cookies, so the session goes along by hand with each request that
    // needs it.
    const auto fleet = client->Get("/", withCookie);
    ASSERT_TRUE(fleet);
    EXPECT_EQ(fleet->status, 200);
    EXPECT_NE(fleet->body.find(utf8(web::escaped(testweb::ScriptName))), std::string::npos);
    EXPECT_NE(fleet->body.find("planner"), std::string::npos);
    const auto logout =
        client->Post("/logout", withCookie, "", "application/x-www-form-urlencoded");
    ASSERT_TRUE(logout);
    // The old cookie is sent again on purpose: logging out must end the session on the server, not
    // just clear it in the browser.
    const auto after = client->Get("/", withCookie);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 303);
}

TEST_P(WebServer, ItsConnectionCannotChangeTheHistory) {
    // This uses the server's access class inside the test process, because no page offers a way to
    // attempt a change.
    const web::HistoryAccess access(Where);
    history::Status status;
    history::HistoryDatabase* database = access.connection(status);
    ASSERT_NE(database, nullptr) << status.message.toStdString();
    QSqlQuery query(database->connection());
    EXPECT_FALSE(query.exec(QStringLiteral("DELETE FROM events")));
    // Rows must still be there: the failed statement is not enough by itself, and on an empty
    // table it would prove little.
    EXPECT_GT(rows(QStringLiteral("events")), 0);
    access.reset();
}

// Runs the whole suite once for each engine, with engineName supplying the readable part of the
// test names.
INSTANTIATE_TEST_SUITE_P(Engines, WebServer, testing::Values(Engine::Sqlite, Engine::Postgres),
                         testhistory::engineName);

} // namespace
