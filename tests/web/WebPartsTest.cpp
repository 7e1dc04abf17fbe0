// The parts of the web view that decide what a request may do: escaping, the period, the
// password file, the login sessions and which addresses count as loopback.
#include "web/HtmlText.h"
#include "web/Passwords.h"
#include "web/Period.h"
#include "web/Sessions.h"
#include "web/WebServer.h"

#include "tests/support/NamedCases.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using named::PrintTo;

// Both kinds of quote are replaced as well as the brackets and the ampersand, because a quote
// would end an attribute's value. Cyrillic letters must come through unchanged.
TEST(HtmlText, EscapesEveryCharacterThatOpensMarkup) {
    EXPECT_EQ(web::escaped(QStringLiteral("<script>alert(1)</script>")),
              QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;"));
    EXPECT_EQ(web::escaped(QStringLiteral("a\"b'c&d")), QStringLiteral("a&quot;b&#39;c&amp;d"));
    EXPECT_EQ(web::escaped(QStringLiteral("ПС Северная")), QStringLiteral("ПС Северная"));
}

// A row gives the two texts of a request and the days they should turn into. A null expectedFrom
// marks a refusal, and expectedTo is then not looked at.
struct PeriodCase {
    const char* name;
    const char* from;
    const char* to;
    const char* expectedFrom; // nullptr: refused
    const char* expectedTo;
};

class PeriodParsing : public testing::TestWithParam<PeriodCase> {};

TEST_P(PeriodParsing, TakesDaysWithinTheBound) {
    const PeriodCase& c = GetParam();
    QString error;
    // Today is passed in as a fixed day, 20 December 2026, so the defaults in the table do not
    // depend on when the test runs.
    const auto period = web::parsePeriod(c.from, c.to, QDate(2026, 12, 20), error);
    if (!c.expectedFrom) {
        // A refusal has to come with a message as well as without a period.
        EXPECT_FALSE(period);
        EXPECT_FALSE(error.isEmpty());
        return;
    }
    ASSERT_TRUE(period) << error.toStdString();
    EXPECT_EQ(period->from, QDate::fromString(QString::fromLatin1(c.expectedFrom), Qt::ISODate));
    EXPECT_EQ(period->to, QDate::fromString(QString::fromLatin1(c.expectedTo), Qt::ISODate));
}

// Both ends of a period count: 30 days ending on 20 December start 29 days earlier, on 21
// November, and those ending on 31 March start on 2 March. The longest period is 366 days, so the
// whole leap year 2024 passes, and one day more, to 1 January 2025, is refused. 29 February 2026
// is refused because that year has no such day.
INSTANTIATE_TEST_SUITE_P(
    Cases, PeriodParsing,
    testing::Values(
        PeriodCase{"DefaultsAreTheLast30Days", "", "", "2026-11-21", "2026-12-20"},
        PeriodCase{"FromAloneEndsToday", "2026-12-01", "", "2026-12-01", "2026-12-20"},
        PeriodCase{"ToAloneStarts30DaysBefore", "", "2026-03-31", "2026-03-02", "2026-03-31"},
        PeriodCase{"OneDay", "2026-02-28", "2026-02-28", "2026-02-28", "2026-02-28"},
        PeriodCase{"ALeapYearOf366Days", "2024-01-01", "2024-12-31", "2024-01-01", "2024-12-31"},
        PeriodCase{"Refused367Days", "2024-01-01", "2025-01-01", nullptr, nullptr},
        PeriodCase{"RefusedBackwards", "2026-02-02", "2026-02-01", nullptr, nullptr},
        PeriodCase{"RefusedNoSuchDay", "2026-02-29", "", nullptr, nullptr},
        PeriodCase{"RefusedNotADate", "yesterday", "", nullptr, nullptr},
        PeriodCase{"RefusedADateWithATime", "2026-02-01T00:00", "", nullptr, nullptr}),
    named::CaseName{});

// Writes a file of two users with addUser and reads it back with load, so the checks at the end
// cover the writing and the reading together.
TEST(Passwords, AUsersFileHoldsSaltedHashesThatCheckOnlyTheirPassword) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("users"));
    QString error;
    ASSERT_TRUE(web::Users::addUser(file, QStringLiteral("оператор"), "секрет 1", error))
        << error.toStdString();
    ASSERT_TRUE(web::Users::addUser(file, QStringLiteral("planner"), "секрет 1", error));
    // Adding a name again replaces its password: the file ends up with two lines, not three, and
    // further down the first password of planner no longer works.
    ASSERT_TRUE(web::Users::addUser(file, QStringLiteral("planner"), "other", error));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    // Neither password may stand in the file as plain text, the replaced one included.
    EXPECT_FALSE(text.contains("секрет"));
    EXPECT_FALSE(text.contains("other"));
    EXPECT_EQ(text.count('\n'), 2);
    // Users outside the file's owner and group may neither read nor write it.
    EXPECT_EQ(written.permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther), 0);
    // The same password of two users gives two hashes: each has its own salt.
    const QList<QByteArray> lines = text.split('\n');
    EXPECT_NE(lines[0].split(':').value(4), lines[1].split(':').value(4));

    const auto users = web::Users::load(file, error);
    ASSERT_TRUE(users) << error.toStdString();
    EXPECT_TRUE(users->check(QStringLiteral("оператор"), "секрет 1"));
    EXPECT_FALSE(users->check(QStringLiteral("оператор"), "секрет 2"));
    EXPECT_FALSE(users->check(QStringLiteral("planner"), "секрет 1"));
    EXPECT_TRUE(users->check(QStringLiteral("planner"), "other"));
    // An unknown name gives a plain false, like a wrong password, even when the password belongs
    // to another user.
    EXPECT_FALSE(users->check(QStringLiteral("nobody"), "other"));
}

TEST(Passwords, RefusesBadNamesAndMalformedFiles) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("users"));
    QString error;
    // A colon divides the fields of a line and a line end divides the users, so a name with either
    // would break the file. An empty name, a leading space and a name of 65 letters are refused
    // too.
    for (const QString& name : {QString(), QStringLiteral("a:b"), QStringLiteral(" a"),
                                QStringLiteral("a\nb"), QString(65, u'x')})
        EXPECT_FALSE(web::Users::addUser(file, name, "p", error)) << name.toStdString();
    // The name is acceptable here, so the refusal is due to the empty password alone.
    EXPECT_FALSE(web::Users::addUser(file, QStringLiteral("a"), "", error));
    QFile bad(file);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("a:pbkdf2-sha256:10:c2FsdA==:aGFzaA==\n");
    bad.close();
    EXPECT_FALSE(web::Users::load(file, error));
    // The message must give the number of the bad line between colons, here 1, so that it can be
    // found in a longer file.
    EXPECT_TRUE(error.contains(QStringLiteral(":1:"))) << error.toStdString();
}

// Two logins of the same user are two sessions with tokens of their own, so closing the first must
// leave the second open.
TEST(Sessions, ATokenIsRandomAndEndsWithLogout) {
    web::Sessions sessions;
    const std::string a = sessions.open(QStringLiteral("a"));
    const std::string b = sessions.open(QStringLiteral("a"));
    EXPECT_EQ(a.size(), 64u);
    EXPECT_NE(a, b);
    EXPECT_EQ(sessions.user(a), QStringLiteral("a"));
    sessions.close(a);
    EXPECT_FALSE(sessions.user(a));
    // This token has the right length but was not handed out by open, so length alone must not be
    // enough.
    EXPECT_FALSE(sessions.user(std::string(64, '0')));
    EXPECT_TRUE(sessions.user(b));
}

// The wait fits a doubling from 1, which gives 1, 2 and 4 for the first three failures, up to a
// ceiling of 60, still held after 23 failures.
TEST(Sessions, FailedLoginsOfAnAddressWaitLongerEachTime) {
    web::Sessions sessions;
    EXPECT_EQ(sessions.waitBeforeLogin("10.0.0.1").count(), 0);
    sessions.loginFailed("10.0.0.1");
    EXPECT_EQ(sessions.waitBeforeLogin("10.0.0.1").count(), 1);
    sessions.loginFailed("10.0.0.1");
    sessions.loginFailed("10.0.0.1");
    EXPECT_EQ(sessions.waitBeforeLogin("10.0.0.1").count(), 4);
    for (int i = 0; i < 20; ++i)
        sessions.loginFailed("10.0.0.1");
    EXPECT_EQ(sessions.waitBeforeLogin("10.0.0.1").count(), 60);
    // Failures are counted for each address separately, so one address does not hold up another.
    EXPECT_EQ(sessions.waitBeforeLogin("10.0.0.2").count(), 0);
    // A successful login clears the count, so the next wait is 0 again and not the ceiling.
    sessions.loginSucceeded("10.0.0.1");
    EXPECT_EQ(sessions.waitBeforeLogin("10.0.0.1").count(), 0);
}

// The whole IPv4 block that starts with 127 is loopback, not just its usual address. The all-zero
// addresses of IPv4 and IPv6 mean every interface, network included, so they must not count as
// local, and neither may an empty host.
TEST(Listening, OnlyLoopbackCountsAsLocal) {
    for (const char* host : {"127.0.0.1", "127.0.0.2", "::1", "localhost"})
        EXPECT_TRUE(web::isLoopback(QString::fromLatin1(host))) << host;
    for (const char* host : {"0.0.0.0", "::", "192.168.1.5", "example.org", ""})
        EXPECT_FALSE(web::isLoopback(QString::fromLatin1(host))) << host;
}

} // namespace
