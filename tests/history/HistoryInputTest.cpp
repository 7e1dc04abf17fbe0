// What the history tool takes from the command line: moments, device names and database URLs,
// each accepted exactly or refused with the reason, never read as something else.
#include "ArchiveFixture.h"

#include "data/DateTime.h"
#include "history/HistoryDatabase.h"
#include "tests/cli/ToolProcess.h"
#include "tests/support/NamedCases.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using named::PrintTo;

// Berlin is one hour ahead of UTC in March, so an offset that is dropped shows.
QProcessEnvironment berlinEnvironment() {
    QProcessEnvironment environment = toolEnvironment(QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    environment.remove(QStringLiteral("ZIDAVE_HISTORY_DB"));
    return environment;
}

void writeOneEventArchive(const QString& path) {
    TArchive archive;
    archive.Events[0] = {{encodeDateTime(QDate(2000, 2, 10), QTime(10, 0)), 3, 200}};
    ASSERT_TRUE(testhistory::writeArchiveFile(path, archive));
}

history::Location sqliteFile(const QString& path) {
    history::Location location;
    location.file = path;
    return location;
}

// The moments of the reads kept, as local wall-clock text.
QStringList keptReadMoments(const QString& db) {
    history::HistoryDatabase database;
    if (!database.open(sqliteFile(db), history::HistoryDatabase::Mode::Read).ok())
        return {};
    QSqlQuery query(database.connection());
    QStringList moments;
    if (query.exec(QStringLiteral("SELECT read_at FROM reads ORDER BY read_at")))
        while (query.next()) {
            const TDateTime value = query.value(0).toDouble();
            moments << QDateTime(dateOf(value), timeOf(value)).toString(Qt::ISODate);
        }
    return moments;
}

class Input : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        writeOneEventArchive(archive());
    }
    QString archive() const { return Dir.filePath(QStringLiteral("read.qv")); }
    QString db() const { return Dir.filePath(QStringLiteral("history.sqlite")); }
    ToolRun import(const QString& device, const QStringList& more = {}) const {
        return runTool(QStringList{QStringLiteral("import"), archive(), QStringLiteral("--device"),
                                   device, QStringLiteral("--db"), db()} +
                           more,
                       berlinEnvironment());
    }

    QTemporaryDir Dir;
};

struct MomentCase {
    const char* name;
    const char* text;
    const char* kept; // local time; null: refused with 64
};

class Moments : public Input, public testing::WithParamInterface<MomentCase> {};

TEST_P(Moments, AreKeptExactlyOrRefused) {
    const MomentCase& c = GetParam();
    const ToolRun run =
        import(QStringLiteral("ПС"), {QStringLiteral("--read-at"), QString::fromUtf8(c.text)});
    if (!c.kept) {
        EXPECT_EQ(run.exitCode, 64) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("expected YYYY-MM-DD, YYYY-MM-DDTHH:MM"))
            << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(db())) << "nothing is opened for a refused moment";
        return;
    }
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(keptReadMoments(db()), QStringList{QString::fromLatin1(c.kept)});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Moments,
    testing::Values(MomentCase{"Day", "2026-03-01", "2026-03-01T00:00:00"},
                    MomentCase{"Minutes", "2026-03-01T10:00", "2026-03-01T10:00:00"},
                    MomentCase{"Seconds", "2026-03-01T10:00:05", "2026-03-01T10:00:05"},
                    MomentCase{"SpaceForT", "2026-03-01 10:00:05", "2026-03-01T10:00:05"},
                    MomentCase{"Utc", "2026-03-01T10:00:00Z", "2026-03-01T11:00:00"},
                    MomentCase{"Moscow", "2026-03-01T10:00:00+03:00", "2026-03-01T08:00:00"},
                    MomentCase{"WestAcrossMidnight", "2026-03-01T23:30-02:30",
                               "2026-03-02T03:00:00"},
                    MomentCase{"Fraction", "2026-03-01T10:00:00.5", nullptr},
                    MomentCase{"Hour25", "2026-03-01T25:00", nullptr},
                    MomentCase{"Minute60", "2026-03-01T10:60", nullptr},
                    MomentCase{"February30", "2026-02-30", nullptr},
                    MomentCase{"TrailingJunk", "2026-03-01T10:00:00x", nullptr},
                    MomentCase{"TrailingSpace", "2026-03-01 ", nullptr},
                    MomentCase{"OffsetWithoutTime", "2026-03-01Z", nullptr},
                    MomentCase{"OffsetBeyondZones", "2026-03-01T10:00+15:00", nullptr},
                    MomentCase{"ShortYear", "26-03-01", nullptr}),
    named::CaseName{});

TEST_F(Input, HistoryDaysAreTakenExactlyOrRefused) {
    ASSERT_EQ(import(QStringLiteral("ПС")).exitCode, 0);
    const auto history = [this](const char* option, const char* day) {
        return runTool({QStringLiteral("history"), QStringLiteral("--device"), QStringLiteral("ПС"),
                        QString::fromLatin1(option), QString::fromLatin1(day),
                        QStringLiteral("--db"), db()},
                       berlinEnvironment());
    };
    EXPECT_EQ(history("--from", "2026-03-01").exitCode, 0);
    EXPECT_EQ(history("--to", "2026-03-01").exitCode, 0);
    for (const char* bad : {"2026-03-01garbage", "2026-03-01T10:00", "2026-3-1", "2026-02-30"})
        for (const char* option : {"--from", "--to"}) {
            const ToolRun run = history(option, bad);
            EXPECT_EQ(run.exitCode, 64) << option << ' ' << bad;
            EXPECT_TRUE(run.err.contains("expected a day YYYY-MM-DD")) << run.err.toStdString();
        }
}

struct NameCase {
    const char* name;
    QByteArray bytes;   // as the shell passes it
    const char* reason; // null: kept
};

// Every byte as \0NNN, which printf %b of any shell turns back into the byte.
QString octalEscapes(const QByteArray& bytes) {
    QString text;
    for (const char byte : bytes)
        text += QStringLiteral("\\0%1").arg(static_cast<uchar>(byte), 3, 8, QChar(u'0'));
    return text;
}

class Names : public Input, public testing::WithParamInterface<NameCase> {};

TEST_P(Names, AreKeptOrRefusedWithTheReason) {
    const NameCase& c = GetParam();
    // Through the shell, which passes bytes that are no text as they are.
    const ToolRun run = runTool(
        {QStringLiteral("-c"),
         QStringLiteral("exec \"$0\" import \"$1\" --db \"$2\" --device \"$(printf '%b' \"$3\")\""),
         toolPath(), archive(), db(), octalEscapes(c.bytes)},
        berlinEnvironment(), QStringLiteral("/bin/sh"));
    if (!c.reason) {
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return;
    }
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_TRUE(run.err.contains(c.reason)) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(db()));
}

QByteArray repeated(const char* utf8, int times) {
    return QByteArray(utf8).repeated(times);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Names,
    testing::Values(
        NameCase{"Cyrillic", "ПС Северная-1", nullptr},
        NameCase{"TwoHundredPlugs", repeated("\U0001F50C", 200), nullptr},
        NameCase{"TwoHundredAndOnePlugs", repeated("\U0001F50C", 201),
                 "longer than 200 characters"},
        NameCase{"TwoHundredAndOneLetters", repeated("a", 201), "longer than 200 characters"},
        NameCase{"Cp1251", "\xCF\xD1", "is not valid UTF-8"},
        NameCase{"LoneByte", "a\xFF", "is not valid UTF-8"},
        NameCase{"Tab", "a\tb", "control character (U+0009)"},
        NameCase{"Escape", "a\x1B[31mb", "control character (U+001B)"},
        NameCase{"ZeroWidthSpace", "a\u200Bb", "invisible character (U+200B)"},
        NameCase{"ByteOrderMark", "a\uFEFFb", "invisible character (U+FEFF)"},
        NameCase{"RightToLeftOverride", "a\u202Eb", "bidirectional control character (U+202E)"},
        NameCase{"Isolate", "a\u2067b", "bidirectional control character (U+2067)"},
        NameCase{"LineSeparator", "a\u2028b", "line break (U+2028)"},
        NameCase{"OnlySpaces", "   ", "needs a name"}),
    named::CaseName{});

struct SecretCase {
    const char* name;
    const char* db;
    int exitCode;
    const char* reason;
};

class Secrets : public testing::TestWithParam<SecretCase> {};

TEST_P(Secrets, AreNeverRepeated) {
    const SecretCase& c = GetParam();
    const ToolRun run = runTool({QStringLiteral("history"), QStringLiteral("--devices"),
                                 QStringLiteral("--db"), QString::fromUtf8(c.db)},
                                berlinEnvironment());
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(c.reason)) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("secret")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("cret")) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Secrets,
    testing::Values(
        SecretCase{"OtherScheme", "mysql://u:secret@h/x", 64, "mysql://h/x: only postgresql://"},
        SecretCase{"SchemeWithDriver", "postgresql+psycopg://u:secret@h/x", 64,
                   "postgresql+psycopg://h/x: only postgresql://"},
        SecretCase{"UpperCase", "POSTGRESQL://u:secret@h/x", 64, "takes no password"},
        SecretCase{"ShortScheme", "Postgres://u:secret@h/x", 64, "takes no password"},
        SecretCase{"SlashInPassword", "postgresql://u:se/cret@h/x", 64,
                   "postgresql://h/x: the port must be 1..65535"},
        SecretCase{"NoDatabase", "postgresql://secret@h", 64,
                   "postgresql://h: expected postgresql://USER@HOST[:PORT]/NAME"},
        SecretCase{"PortWithSign", "postgresql://u@h:+5432/x", 64, "the port must be 1..65535"},
        SecretCase{"PortWithSpace", "postgresql://u@h: 5432/x", 64, "the port must be 1..65535"},
        // Accepted, whatever the case of the scheme: it only finds no server there.
        SecretCase{"UpperCaseAccepted", "POSTGRESQL://u@%2Fnonexistent-zidave/x", 74,
                   "postgresql://u@%2Fnonexistent-zidave/x: cannot connect"}),
    named::CaseName{});

} // namespace
