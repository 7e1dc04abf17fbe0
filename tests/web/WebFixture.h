#pragma once
// A history of two monitors whose recent dips and excursions are known, and zidave-web started
// over it as its own process, for the tests that talk to it through real HTTP.

#include "tests/history/HistoryBackend.h"
#include "tests/support/ChildProcess.h"

#include <httplib.h>
#include <memory>

namespace testweb {

// Device names are user data: the first one is markup.
inline const QString ScriptName = QStringLiteral("<script>alert(1)</script>");
inline const QString QuietName = QStringLiteral("ПС Северная");
// The fixture's dips of channel 1 and excursions of channel 2 in the last 7 and 30 days.
constexpr int Dips7 = 10, Dips30 = 130;
constexpr int Excursions7 = 1, Excursions30 = 3;
constexpr int DailyDays = 40;

// Writes the two monitors' reads, read now, into the history at where.
void writeFleet(history::HistoryDatabase& database);
// A fleet file in folder: the first monitor and one never read ("ПС Южная"), both daily.
QString writeFleetFile(const QString& folder);

class WebServerProcess {
public:
    // Starts zidave-web on a free port of 127.0.0.1 (or listen) with extra arguments; empty
    // url() when it did not start, with its messages in errors().
    WebServerProcess(const QString& db, const QStringList& extra = {},
                     const QString& listen = QStringLiteral("127.0.0.1"));
    ~WebServerProcess();

    const std::string& url() const { return Url; }
    int port() const { return Port; }
    std::unique_ptr<httplib::Client> client() const;
    QString errors() const { return QString::fromUtf8(Process->errorOutput()); }
    testsupport::ChildProcess& process() { return *Process; }

private:
    std::unique_ptr<testsupport::ChildProcess> Process;
    std::string Url;
    int Port = 0;
};

QProcessEnvironment webEnvironment();

} // namespace testweb
