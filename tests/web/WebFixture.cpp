/*
 * Builds the data and the server process that the web tests share. writeFleet stores two reads
 * whose records are dated back from today, so the counts for the last 7 and 30 days do not age;
 * writeFleetFile lists one of those monitors and one without a read. WebServerProcess starts
 * zidave-web on a database, takes the address from the first line it prints and stops the server
 * in its destructor.
 */
#include "WebFixture.h"

#include "data/DateTime.h"
#include "data/EventCodes.h"
#include "history/ReadWriter.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

namespace testweb {

namespace {

// A moment of a day before today as the device dates it: in 2000, without its year.
TDateTime deviceMoment(int daysAgo, QTime time) {
    // 2000 is a leap year, so 29 February stays a valid date. Going back over New Year gives a
    // later day of the same year: on 2 January, five days ago becomes 28 December 2000.
    const QDate day = QDate::currentDate().addDays(-daysAgo);
    return encodeDateTime(QDate(2000, day.month(), day.day()), time);
}

// A read dated now with its lists still empty; the caller adds the records, and a second monitor
// needs another address than the 1 set here.
history::ReadRecord readNow(const QString& name) {
    history::ReadRecord read;
    read.device = name;
    read.address = 1;
    const QDateTime now = QDateTime::currentDateTime();
    read.readAt = encodeDateTime(now.date(), now.time());
    read.source = QStringLiteral("/dev/ttyUSB0");
    read.host = QStringLiteral("test-host");
    return read;
}

} // namespace

void writeFleet(history::HistoryDatabase& database) {
    history::ReadRecord loud = readNow(ScriptName);
    // Channels are counted from 0 here: index 0 is channel 1, and index 1, used for the
    // excursions, is channel 2.
    auto& dips = loud.archive.Events[ListIndex(rkDips, 0)];
    for (int i = 0; i < Dips30; ++i) {
        // Dips7 of them within the last 7 days, the rest 8 to 25 days ago.
        const int daysAgo = i < Dips7 ? 1 + i % 5 : 8 + i % 18;
        // The hour grows by one every 18 dips while the day runs through its 18 values, so no two
        // dips share a moment: dip 10 is 18 days ago at 01:10:07, dip 129 is 11 days ago at
        // 08:09:07.
        dips.push_back({deviceMoment(daysAgo, QTime(1 + i / 18, i % 60, 7)), ecOutOfTolerance,
                        static_cast<uint16_t>(150 + i % 40)});
    }
    auto& excursions = loud.archive.Events[ListIndex(rkExcursions, 1)];
    // Each excursion is a pair of records, out at 9:00 and back at 9:30, so six records count as
    // three. Only the one 2 days ago lies in the last 7 days, which gives Excursions7 = 1 and
    // Excursions30 = 3.
    for (const int daysAgo : {2, 11, 19}) {
        excursions.push_back({deviceMoment(daysAgo, QTime(9, 0)), ecOutOfTolerance, 250});
        excursions.push_back({deviceMoment(daysAgo, QTime(9, 30)), ecBackInTolerance, 240});
    }
    // Runs from the oldest day to yesterday. Unlike the events, the daily records keep their real
    // year.
    for (int daysAgo = DailyDays; daysAgo >= 1; --daysAgo)
        loud.archive.Daily[0].push_back({encodeDate(QDate::currentDate().addDays(-daysAgo)), 0.25,
                                         static_cast<uint16_t>(200 + daysAgo % 7), 0.75,
                                         static_cast<uint16_t>(230 + daysAgo % 5)});
    history::ReadRecord quiet = readNow(QuietName);
    quiet.address = 2;
    // At 200 days old, this dip lies outside both the 7 and the 30 days, so the quiet monitor has
    // a record but no recent ones.
    quiet.archive.Events[ListIndex(rkDips, 2)].push_back(
        {deviceMoment(200, QTime(12, 0)), ecOutOfTolerance, 80});
    for (const history::ReadRecord& read : {loud, quiet}) {
        const history::Status status = history::writeRead(database, read);
        // Stops at the first failed write, but leaves only writeFleet; callers need
        // ASSERT_NO_FATAL_FAILURE to stop too.
        ASSERT_TRUE(status.ok()) << status.message.toStdString();
    }
}

QString writeFleetFile(const QString& folder) {
    QString path = folder + QStringLiteral("/fleet.ini");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[%1]\nport = /dev/ttyUSB0\nevery = 1d\n\n"
                              "[ПС Южная]\nport = /dev/ttyUSB1\nevery = 1d\n")
                   .arg(ScriptName)
                   .toUtf8());
    // The file is closed by its destructor on return, so its text is written out before the caller
    // can pass the path on.
    return path;
}

QProcessEnvironment webEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The locale fixes the language and number format that the tests expect, whatever the
    // machine's own is; offscreen lets Qt start without a display.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

WebServerProcess::WebServerProcess(const QString& db, const QStringList& extra,
                                   const QString& listen) {
    // Port 0 asks for a free port, so servers of several tests can run side by side; the real
    // number comes from the printed address.
    QStringList arguments{QStringLiteral("--db"),     db,
                          QStringLiteral("--listen"), listen,
                          QStringLiteral("--port"),   QStringLiteral("0")};
    arguments += extra;
    Process = std::make_unique<testsupport::ChildProcess>(QStringLiteral(ZIDAVE_WEB_PATH),
                                                          arguments, webEnvironment());
    // The line with the address is the sign that the server is up. If none comes within 20
    // seconds, or it is some other message, Url stays empty and Port 0.
    const auto line = Process->readLine(20000);
    if (!line || !line->startsWith(QStringLiteral("http://")))
        return;
    Url = line->toStdString();
    // What follows the second colon is the port and the path; cutting it at the slash leaves the
    // number, so 8080/ gives 8080.
    Port = line->section(u':', 2).section(u'/', 0, 0).toInt();
}

WebServerProcess::~WebServerProcess() {
    // A server that has already ended is passed over, so a test that stops it by itself has to
    // check the exit code.
    if (Process->running()) {
        Process->signal(SIGTERM);
        // A stop by SIGTERM is a clean end; a sanitizer's finding is not.
        EXPECT_EQ(Process->wait(20000), 0) << Process->errorOutput().toStdString();
    }
}

std::unique_ptr<httplib::Client> WebServerProcess::client() const {
    // Connects over IPv4 loopback whatever listen was. The time limits turn a server that hangs
    // into a failed request instead of a test that never ends.
    auto client = std::make_unique<httplib::Client>("127.0.0.1", Port);
    client->set_read_timeout(20, 0);
    client->set_connection_timeout(5, 0);
    return client;
}

} // namespace testweb
