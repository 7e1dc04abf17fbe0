// The pages in a real browser: Debian's Chromium, headless, loads the fleet page and a
// monitor's page from zidave-web; the test reads back the DOM as the scripts left it and keeps
// a screenshot of each page.
#include "WebFixture.h"

#include "data/ListTable.h"
#include "history/HistoryQuery.h"
#include "web/HtmlText.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using testhistory::Engine;
using testweb::WebServerProcess;

// ZIDAVE_CHROMIUM, else chromium on PATH.
QString chromiumProgram() {
    // An empty ZIDAVE_CHROMIUM counts as not set. A path given there is not checked, so a wrong
    // one shows up as a failed browser run, not as a skip.
    const QString set = qEnvironmentVariable("ZIDAVE_CHROMIUM");
    return set.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("chromium")) : set;
}

// Gives each test a history that holds the fixture's two monitors, and load, which runs a new
// Chromium for one page. SetUp fills Program, which load needs; load replaces Console with the
// browser's log each time, so a check of Console speaks of the latest load only.
class Browser : public testhistory::HistoryBackend {
protected:
    void SetUp() override {
        Program = chromiumProgram();
        // Checked before the database is prepared, so a machine without the browser skips without
        // that work.
        if (Program.isEmpty())
            GTEST_SKIP() << "no chromium on PATH and no ZIDAVE_CHROMIUM: install Debian's "
                            "chromium";
        // A fatal failure leaves only the function it happens in; the wrapper makes SetUp stop as
        // well.
        ASSERT_NO_FATAL_FAILURE(HistoryBackend::SetUp());
        history::HistoryDatabase database;
        ASSERT_NO_FATAL_FAILURE(open(database));
        ASSERT_NO_FATAL_FAILURE(testweb::writeFleet(database));
    }

    // The page's DOM after its scripts ran, or a screenshot of it into file.
    QString load(const std::string& url, const QString& screenshot = {}) {
        // A new profile for each load keeps cookies, cache and locks of one run away from the
        // next. The folder is removed when load returns, after the browser has been waited for.
        QTemporaryDir profile;
        // The virtual time budget gives the page's scripts and timers up to 5000 ms of simulated
        // time before the result is taken. Logging to stderr is what brings the page's console
        // messages into Console. The fixed window size keeps the screenshots comparable.
        QStringList arguments{QStringLiteral("--headless"),
                              QStringLiteral("--disable-gpu"),
                              QStringLiteral("--disable-quic"),
                              QStringLiteral("--no-first-run"),
                              QStringLiteral("--disable-background-networking"),
                              QStringLiteral("--disable-component-update"),
                              QStringLiteral("--disable-sync"),
                              QStringLiteral("--user-data-dir=") + profile.path(),
                              QStringLiteral("--lang=ru"),
                              QStringLiteral("--hide-scrollbars"),
                              QStringLiteral("--window-size=1280,1000"),
                              QStringLiteral("--enable-logging=stderr"),
                              QStringLiteral("--virtual-time-budget=5000")};
        // Its sandbox refuses to run as root, and only then is it left out.
        if (geteuid() == 0)
            arguments << QStringLiteral("--no-sandbox");
        // One run yields either the DOM on standard output or a picture in the file, so a test
        // that wants both loads the page twice.
        arguments << (screenshot.isEmpty() ? QStringLiteral("--dump-dom")
                                           : QStringLiteral("--screenshot=") + screenshot);
        arguments << QString::fromStdString(url);
        // HOME points into the profile too, so that what the browser keeps under the home folder
        // goes away with it.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), profile.path());
        testsupport::ChildProcess browser(Program, arguments, environment);
        // EXPECT and not ASSERT: GoogleTest's fatal checks return without a value, which a method
        // returning QString cannot do.
        EXPECT_EQ(browser.wait(60000), 0) << browser.errorOutput().toStdString();
        Console = QString::fromUtf8(browser.errorOutput());
        return QString::fromUtf8(browser.output());
    }

    QString Program;
    QString Console;
};

// Loads the fleet page of a server that was given both the history and a fleet file, so the page
// joins monitors that have reads with one that has none.
TEST_P(Browser, ShowsTheFleetWithTheHistorysNumbersAndNoForeignScript) {
    WebServerProcess server(dbArgument(),
                            {QStringLiteral("--fleet"), testweb::writeFleetFile(Dir.path())});
    ASSERT_FALSE(server.url().empty()) << server.errors().toStdString();
    const QString dom = load(server.url());
    // The name is text in the DOM, never an element.
    EXPECT_FALSE(dom.contains(QStringLiteral("<script"))) << dom.toStdString();
    const QString row = dom.mid(dom.indexOf(web::escaped(testweb::ScriptName)));
    ASSERT_FALSE(row.isEmpty()) << dom.toStdString();
    // These are Dips7, Dips30, Excursions7 and Excursions30 of the fixture. The brackets of the
    // neighbouring tags are part of the pattern, so >1< cannot match inside 10 or 130, and the
    // search stops at the end of the row.
    for (const char* count : {">10<", ">130<", ">1<", ">3<"})
        EXPECT_TRUE(row.left(row.indexOf(QStringLiteral("</tr>"))).contains(QLatin1String(count)))
            << count << " in " << row.left(600).toStdString();
    EXPECT_TRUE(dom.contains(testweb::QuietName));
    // The monitor of the fleet that was never read stands out.
    const QString south =
        dom.mid(dom.lastIndexOf(QStringLiteral("<tr"), dom.indexOf(QStringLiteral("ПС Южная"))));
    // south begins at the last <tr before the name, so its start is the tag of that monitor's own
    // row, with the class on it.
    EXPECT_TRUE(south.startsWith(QStringLiteral("<tr class=\"overdue\">")))
        << south.left(300).toStdString();
    EXPECT_TRUE(
        south.left(south.indexOf(QStringLiteral("</tr>"))).contains(QStringLiteral(">да<")));
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(ZIDAVE_SCREENSHOT_DIR)));
    const QString picture = QStringLiteral(ZIDAVE_SCREENSHOT_DIR "/web-fleet.png");
    // Removed first, so that a picture left by an earlier run cannot pass for this one.
    QFile::remove(picture);
    load(server.url(), picture);
    // Qt reports a size of 0 for a missing file, so this fails when no picture was written as well
    // as when it is next to empty.
    EXPECT_GT(QFileInfo(picture).size(), 1000);
}

// Compares the monitor's page with the fixture's known numbers, and its list with the same records
// loaded straight from the history.
TEST_P(Browser, ShowsAMonitorsSummaryListAndInteractiveCharts) {
    WebServerProcess server(dbArgument());
    ASSERT_FALSE(server.url().empty()) << server.errors().toStdString();
    const QDate today = QDate::currentDate();
    // Today and the 29 days before it make 30 days with both ends counted. The fixture's oldest
    // dip of this monitor is 25 days old, so all 130 fall inside. The name is markup and has to be
    // encoded to survive in a URL.
    const std::string url = server.url() +
                            "monitor?name=" + web::urlComponent(testweb::ScriptName).toStdString() +
                            "&from=" + today.addDays(-29).toString(Qt::ISODate).toStdString() +
                            "&to=" + today.toString(Qt::ISODate).toStdString();
    const QString dom = load(url);
    EXPECT_TRUE(dom.contains(QStringLiteral("<td>Провалов</td><td>130</td>"))) << dom.toStdString();
    // The page's script drew the charts of channels 1 and 2, which have records, with
    // dygraphs under the page's policy; the empty channels 3 and 4 keep their pictures.
    EXPECT_EQ(dom.count(QStringLiteral("class=\"chart interactive\"")), 2) << Console.toStdString();
    // The closing quote right after chart keeps the interactive charts out of this count, since
    // their class goes on with another word.
    EXPECT_EQ(dom.count(QStringLiteral("class=\"chart\"")), 2);
    EXPECT_GT(dom.count(QStringLiteral("<canvas")), 0);
    // Chromium's console uses these words for scripts and other resources that a page's content
    // security policy blocks.
    EXPECT_FALSE(Console.contains(QStringLiteral("Refused to load")));
    EXPECT_FALSE(Console.contains(QStringLiteral("Refused to execute")));

    // The expected row is built from the database with the same name and period as in the URL, so
    // the page must show the text that ListTable gives, dates and numbers included.
    history::HistoryDatabase database;
    open(database, history::HistoryDatabase::Mode::Read);
    history::Range range;
    range.from = today.addDays(-29);
    range.to = today;
    history::DeviceHistory device;
    ASSERT_TRUE(history::loadDevice(database, testweb::ScriptName, range, device).ok());
    // The Russian locale matches the LC_ALL that webEnvironment sets for the server; with another
    // one the formatted texts could differ.
    const cell::ListTable dips = cell::ListTable::copyOf(device.archive, device.settings, 0,
                                                         QLocale(QStringLiteral("ru_RU")));
    QString first = QStringLiteral("<tr>");
    // Each cell is escaped as HTML before it is compared, since dom holds the page's source text.
    for (const QString& text : dips.row(0))
        first += QStringLiteral("<td>%1</td>").arg(web::escaped(text));
    EXPECT_TRUE(dom.contains(first)) << first.toStdString();

    const QString picture = QStringLiteral(ZIDAVE_SCREENSHOT_DIR "/web-monitor.png");
    QFile::remove(picture);
    load(url, picture);
    EXPECT_GT(QFileInfo(picture).size(), 1000);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, Browser, testing::Values(Engine::Sqlite), testhistory::engineName);

} // namespace
