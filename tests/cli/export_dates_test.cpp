// The ISO dates of the json export are the record's own clock time, whatever the time zone of
// the machine that exports it: also a time that the local clock skips in spring.
#include "ToolProcess.h"

#include "data/DateTime.h"
#include "data/QV.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(JsonDates, ATimeInTheSpringGapOfTheLocalClockIsWrittenAsRecorded) {
    if (!QFileInfo::exists(QStringLiteral("/usr/share/zoneinfo/Europe/Moscow")))
        GTEST_SKIP() << "no time zone data for Europe/Moscow";
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("gap.qv"));
    {
        // Moscow moved its clocks from 02:00 to 03:00 on 26 March 2000.
        TQV store;
        store.Archive.Events[0] = {{encodeDateTime(QDate(2000, 3, 26), QTime(2, 30, 0)), 3, 100},
                                   {encodeDateTime(QDate(2000, 3, 26), QTime(3, 30, 0)), 12, 100}};
        ASSERT_TRUE(store.SaveToFile(archive));
    }
    QProcessEnvironment environment = toolEnvironment(QStringLiteral("en_US.UTF-8"));
    environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Moscow"));
    const ToolRun run = runTool({QStringLiteral("export"), archive, QStringLiteral("--format=json"),
                                 QStringLiteral("--list=0")},
                                environment);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray records = QJsonDocument::fromJson(run.out)
                                   .object()[QStringLiteral("lists")][0]
                                   .toObject()[QStringLiteral("records")]
                                   .toArray();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].toObject()[QStringLiteral("dateTime")].toString(),
              QStringLiteral("2000-03-26T02:30:00"));
    EXPECT_EQ(records[1].toObject()[QStringLiteral("dateTime")].toString(),
              QStringLiteral("2000-03-26T03:30:00"));
}

} // namespace
