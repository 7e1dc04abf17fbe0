/*
 * Prepares the database that a history test runs on, once for each engine it is instantiated with.
 * SetUp fills in the location, and the helpers open the history from it, so nothing here works
 * before SetUp has passed. The PostgreSQL server is shared by the tests and stopped once at the
 * end, while each test gets its own database.
 */
#include "HistoryBackend.h"

#include "PostgresServer.h"

namespace testhistory {

namespace {

// Stops the server after the last test, while Qt is still there.
class ServerEnvironment : public testing::Environment {
public:
    void TearDown() override { PostgresServer::shutdown(); }
};
// Registered during static initialisation, before the tests run; GoogleTest owns and deletes the
// object.
const auto* const environment = testing::AddGlobalTestEnvironment(new ServerEnvironment);

} // namespace

std::string engineName(const testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
}

void HistoryBackend::SetUp() {
    ASSERT_TRUE(Dir.isValid());
    if (GetParam() == Engine::Sqlite) {
        Where.file = Dir.filePath(QStringLiteral("history.sqlite"));
        return;
    }
    QString whyNot;
    PostgresServer* server = PostgresServer::instance(whyNot);
    if (!server)
        GTEST_SKIP() << "no PostgreSQL server: " << whyNot.toStdString();
    QString error;
    ASSERT_TRUE(server->createDatabase(Where, error)) << error.toStdString();
}

QString HistoryBackend::dbArgument() const {
    return Where.display();
}

void HistoryBackend::open(history::HistoryDatabase& database, history::HistoryDatabase::Mode mode,
                          int busyTimeoutMs) {
    // A failed ASSERT leaves only this helper, so a caller that must stop wraps the call in
    // ASSERT_NO_FATAL_FAILURE.
    const history::Status status = database.open(Where, mode, busyTimeoutMs);
    ASSERT_TRUE(status.ok()) << status.message.toStdString();
}

qint64 HistoryBackend::rows(const QString& table) {
    history::HistoryDatabase database;
    if (!database.open(Where, history::HistoryDatabase::Mode::Read).ok())
        return -1;
    QSqlQuery query(database.connection());
    // The table names are the tests' own.
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

} // namespace testhistory
