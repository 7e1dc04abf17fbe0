// zidave-cli export and settings against an archive file written by the store.
#include "ToolProcess.h"
#include "tests/support/NamedCases.h"

#include "data/CellText.h"
#include "data/DateTime.h"
#include "data/QV.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using named::PrintTo;

// Runs the command line tool as a separate process on an archive that the store has just saved,
// and compares what it prints or writes with the records still held in memory. The fixture fills
// the store, saves it and keeps both, so the expected rows come from the cell functions applied to
// the same data. Literal texts in the tests pin down what those shared functions could get wrong
// on both sides: grouping, decimal signs, date order and messages. The failure cases reuse the
// fixture, adding a damaged archive and an output file that must survive.
const QString ru = QStringLiteral("ru_RU.UTF-8");
const QString en = QStringLiteral("en_US.UTF-8");

// The year is fixed at 2000, a leap year, so that 29 February in fill is a valid date.
TDateTime at(int month, int day, int hour, int minute, int second) {
    return encodeDateTime(QDate(2000, month, day), QTime(hour, minute, second));
}

// Every list holds records of its own, with the texts that matter: power-on, an unknown
// event, a value that needs grouping, midnight, a daily time past the end of the day.
void fill(TQV& store) {
    // The values differ from channel to channel, so a setting read from the wrong channel shows up
    // in the comparisons.
    store.Settings.DeviceAddress = 17;
    store.Settings.ArchivePeriod = 60;
    store.Settings.LowSetpoint = {180, 181, 90, 22};
    store.Settings.HighSetpoint = {220, 221, 110, 255};
    // 1234.5 has an exact float, so products with it are exact and can be written out in the
    // tests: 65535 * 1234.5 = 80902957.5. 1.1 has none and shows whether a coefficient survives
    // being written as text.
    store.Settings.Coefficient = {1.1f, 1234.5f, 0.5f, 1.08f};
    // 0 and 65535 are the ends of the 16-bit range.
    store.Settings.ZeroLevel = {500, 0, 65535, 501};
    for (int list = 0; list < EventListCount; ++list) {
        auto& events = store.Archive.Events[static_cast<std::size_t>(list)];
        // The value carries the list number, 300 for list 0 and 305 for list 5, so that no two
        // event lists are equal and a swapped list is noticed.
        events.push_back({at(12, 25, 13, 45, 30), 3, static_cast<uint16_t>(300 + list)});
        events.push_back({at(12, 25, 0, 0, 0), 12, 65535});
        events.push_back({at(2, 29, 23, 59, 59), 5, 7});
        // The event code also depends on the list, from 0 to 11 * 20 = 220, which still fits the
        // 8-bit field.
        events.push_back({at(1, 1, 0, 0, 1), static_cast<uint8_t>(list * 20), 1});
    }
    for (int c = 0; c < DailyListCount; ++c) {
        auto& daily = store.Archive.Daily[static_cast<std::size_t>(c)];
        // Times are fractions of a day: 0.34375 * 24 = 8.25 hours, which is 08:15:00, and 0.75 is
        // 18:00:00.
        daily.push_back(
            {encodeDate(QDate(2003, 11, 5)), 0.34375, static_cast<uint16_t>(190 + c), 0.75, 1000});
        // The time of the maximum is 25 hours, past the end of the day. The tests rely on this
        // being the second record of each daily list.
        daily.push_back({encodeDate(QDate(2026, 3, 1)), 0.0, 0, 1.0 + 1.0 / 24, 65535});
    }
}

// Gives each test its own folder with a saved archive, and the store it was saved from as the
// source of expected values. A change to fill also changes the literal numbers that some tests
// expect.
class Export : public testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the tests may take the archive
    // file for granted.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        fill(store);
        // The csv export derives its file names from this one: day.qv gives day-00.csv, day-01.csv
        // and so on.
        archive = dir.filePath(QStringLiteral("day.qv"));
        ASSERT_TRUE(store.SaveToFile(archive));
    }

    // Formats a stored record in this process, with the coefficient of the list's channel. The
    // channel is the remainder by four: list 13 gives 13 % 4 = 1, so the second coefficient,
    // 1234.5, and Daily[13 - 12] = Daily[1].
    QStringList expectedRow(int list, std::size_t record, const QLocale& locale) const {
        const float coefficient = store.Settings.Coefficient[static_cast<std::size_t>(list % 4)];
        if (IsDailyList(list))
            return cell::dailyRow(
                store.Archive.Daily[static_cast<std::size_t>(list - EventListCount)][record],
                coefficient, locale);
        return cell::eventRow(store.Archive.Events[static_cast<std::size_t>(list)][record],
                              coefficient, locale);
    }

    std::size_t count(int list) const { return store.Archive.Count(list); }

    // Removes the folder and the files in it when the test ends. Declared first, it is destroyed
    // after the store.
    QTemporaryDir dir;
    TQV store;
    QString archive;
};

TEST_F(Export, TsvCellsAreTheWindowsTextsUnderEachLocale) {
    // Pairs the locale name handed to the tool's environment with the QLocale that formats the
    // expected cells. Both must mean the same locale, or the rows differ.
    for (const auto& [name, locale] : {std::pair{ru, QLocale(QStringLiteral("ru_RU"))},
                                       std::pair{en, QLocale(QStringLiteral("en_US"))}}) {
        const ToolRun run = runTool({QStringLiteral("export"), archive}, name);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        QStringList lines = QString::fromUtf8(run.out).split(u'\n');
        // Splitting a text that ends with a line end leaves an empty last piece. Taking it off
        // proves the line end and leaves just the real lines.
        ASSERT_EQ(lines.takeLast(), QString()) << "ends with a line end";
        // Walks through the lines in step with the expected tables. value() gives an empty string
        // past the end, so output that is too short fails a comparison instead of reading out of
        // range.
        qsizetype at = 0;
        for (int list = 0; list < ListCount; ++list) {
            SCOPED_TRACE(list);
            if (list > 0) {
                ASSERT_EQ(lines.value(at++), QString()) << "empty line between tables";
            }
            EXPECT_EQ(lines.value(at++), cell::kindCaption(list / 4) + QStringLiteral(" / ") +
                                             cell::channelCaption(list % 4));
            EXPECT_EQ(lines.value(at++).split(u'\t'),
                      IsDailyList(list) ? cell::dailyHeader() : cell::eventHeader());
            for (std::size_t r = 0; r < count(list); ++r)
                EXPECT_EQ(lines.value(at++).split(u'\t'), expectedRow(list, r, locale));
        }
        // Catches surplus lines, and also a missing line that value() had passed off as empty.
        // With this archive there are 56 records, 32 title and header lines and 15 separators, 103
        // lines together.
        EXPECT_EQ(at, lines.size());
    }
}

TEST_F(Export, LocaleDecidesTheNumberAndDateFormats) {
    // List 5 is kind 5 / 4 = 1 on channel 5 % 4 + 1 = 2, whose coefficient 1234.5 makes numbers
    // long enough to be grouped.
    const ToolRun russian =
        runTool({QStringLiteral("export"), archive, QStringLiteral("--list=5")}, ru);
    const ToolRun american =
        runTool({QStringLiteral("export"), archive, QStringLiteral("--list=5")}, en);
    // 65535 * 1234.5 on channel 2.
    EXPECT_TRUE(QString::fromUtf8(russian.out).contains(QStringLiteral("80\u00A0902\u00A0957,5")))
        << russian.out.toStdString();
    EXPECT_TRUE(american.out.contains("80,902,957.5")) << american.out.toStdString();
    EXPECT_TRUE(russian.out.contains("25.12.2000 13:45:30")) << russian.out.toStdString();
    // Looks for the date alone; the form of the American time is left to the row comparison in the
    // test above.
    EXPECT_TRUE(american.out.contains("12/25/00")) << american.out.toStdString();
    EXPECT_TRUE(
        russian.out.startsWith(QStringLiteral("Выходы за допуск / Канал 2 - 220 В\n").toUtf8()));
}

TEST_F(Export, CsvWritesAFilePerListWithByteOrderMarkAndSemicolons) {
    const ToolRun run =
        runTool({QStringLiteral("export"), archive, QStringLiteral("--format=csv")}, ru);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The tables go to files, so standard output stays empty and a script can tell data from
    // messages.
    EXPECT_TRUE(run.out.isEmpty());
    // Each file of the set and the table in it, named on standard error.
    const QStringList said = QString::fromUtf8(run.err).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(said.size(), ListCount) << run.err.toStdString();
    EXPECT_TRUE(
        said.contains(QStringLiteral("zidave-cli: записан %1: Выходы за допуск / Канал 2 - 220 В")
                          .arg(dir.filePath(QStringLiteral("day-05.csv")))))
        << run.err.toStdString();
    const QLocale locale(QStringLiteral("ru_RU"));
    for (int list = 0; list < ListCount; ++list) {
        SCOPED_TRACE(list);
        // The list number is padded to two digits, 5 becoming 05, so the files sort in list order.
        QFile file(dir.filePath(QStringLiteral("day-%1.csv").arg(list, 2, 10, QChar(u'0'))));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        // Skips the three bytes of the byte order mark, which would otherwise stick to the first
        // header cell. Lines end with a carriage return and a line feed here, unlike in the tsv
        // output.
        QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.takeLast(), QString());
        // One line more than the records, for the header. It has to be an assertion, because the
        // lines are indexed directly below.
        ASSERT_EQ(static_cast<std::size_t>(lines.size()), count(list) + 1);
        // A plain split is enough because none of these cells holds a semicolon; the decimal comma
        // of the Russian numbers needs no quotes with this separator.
        EXPECT_EQ(lines[0].split(u';'),
                  IsDailyList(list) ? cell::dailyHeader() : cell::eventHeader());
        for (std::size_t r = 0; r < count(list); ++r)
            EXPECT_EQ(lines[static_cast<qsizetype>(r) + 1].split(u';'),
                      expectedRow(list, r, locale));
    }
}

TEST_F(Export, CsvWithCommaQuotesTheGroupedNumbers) {
    const QString out = dir.filePath(QStringLiteral("one.csv"));
    // List 13 is the daily list of channel 2. The American locale groups digits with commas, the
    // same character as the separator, so an unquoted number would fall apart into several fields.
    const ToolRun run = runTool({QStringLiteral("export"), archive, QStringLiteral("--format=csv"),
                                 QStringLiteral("--list=13"), QStringLiteral("--sep=,"),
                                 QStringLiteral("--out=") + out},
                                en);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // 1000 and 65535 times 1234.5 on channel 2, each a single quoted field.
    EXPECT_TRUE(bytes.contains(",\"1,234,500.0\"\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains(",\"80,902,957.5\"\r\n")) << bytes.toStdString();
}

TEST_F(Export, JsonCarriesTheRawValuesUnchanged) {
    const ToolRun run =
        runTool({QStringLiteral("export"), archive, QStringLiteral("--format=json")}, ru);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QJsonParseError error{};
    // A failed parse gives an empty object, and the assertion on the error stops the test before
    // the lookups below would report misleading differences.
    const QJsonObject root = QJsonDocument::fromJson(run.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();

    const QJsonObject settings = root[QStringLiteral("settings")].toObject();
    EXPECT_EQ(settings[QStringLiteral("deviceAddress")].toInt(), 17);
    EXPECT_EQ(settings[QStringLiteral("archivePeriod")].toInt(), 60);
    for (int c = 0; c < 4; ++c) {
        const auto i = static_cast<std::size_t>(c);
        // Compared as float: the decimal in the document has to narrow back to the stored float.
        // 1.1f is not the double 1.1, so comparing as double would fail.
        EXPECT_EQ(static_cast<float>(settings[QStringLiteral("coefficient")][c].toDouble()),
                  store.Settings.Coefficient[i]);
        EXPECT_EQ(settings[QStringLiteral("zeroLevel")][c].toInt(), store.Settings.ZeroLevel[i]);
        EXPECT_EQ(settings[QStringLiteral("lowSetpoint")][c].toInt(),
                  store.Settings.LowSetpoint[i]);
        EXPECT_EQ(settings[QStringLiteral("highSetpoint")][c].toInt(),
                  store.Settings.HighSetpoint[i]);
    }

    // Rebuilt from the raw number fields alone, not from the formatted cells, then compared with
    // the stored archive as a whole.
    TArchive loaded;
    const QJsonArray lists = root[QStringLiteral("lists")].toArray();
    ASSERT_EQ(lists.size(), ListCount);
    for (const QJsonValue listValue : lists) {
        const QJsonObject list = listValue.toObject();
        // Records are filed under the index that the document states, not under the position in
        // the array, so a wrong list number makes the comparison fail.
        const int index = list[QStringLiteral("list")].toInt();
        for (const QJsonValue value : list[QStringLiteral("records")].toArray()) {
            const QJsonObject r = value.toObject();
            if (IsDailyList(index))
                loaded.Daily[static_cast<std::size_t>(index - EventListCount)].push_back(
                    {r[QStringLiteral("dateValue")].toDouble(),
                     r[QStringLiteral("minTimeValue")].toDouble(),
                     static_cast<uint16_t>(r[QStringLiteral("minValue")].toInt()),
                     r[QStringLiteral("maxTimeValue")].toDouble(),
                     static_cast<uint16_t>(r[QStringLiteral("maxValue")].toInt())});
            else
                loaded.Events[static_cast<std::size_t>(index)].push_back(
                    {r[QStringLiteral("dateTimeValue")].toDouble(),
                     static_cast<uint8_t>(r[QStringLiteral("event")].toInt()),
                     static_cast<uint16_t>(r[QStringLiteral("value")].toInt())});
        }
    }
    EXPECT_EQ(loaded, store.Archive);

    // The first record of list 5 holds 300 + 5 = 305, and 305 * 1234.5 = 376522.5. The cell shows
    // it grouped with a no-break space and a decimal comma.
    const QJsonObject first = lists[5].toObject()[QStringLiteral("records")][0].toObject();
    EXPECT_EQ(first[QStringLiteral("dateTime")].toString(), QStringLiteral("2000-12-25T13:45:30"));
    EXPECT_DOUBLE_EQ(first[QStringLiteral("scaledValue")].toDouble(), 305 * 1234.5);
    EXPECT_EQ(first[QStringLiteral("cells")][2].toString(), QStringLiteral("376\u00A0522,5"));
    // The second daily record of channel 1, with midnight as the time of its minimum and 25 hours
    // as that of its maximum. The first has a clock text, the second null, while the raw numbers
    // of both were compared above.
    const QJsonObject day = lists[12].toObject()[QStringLiteral("records")][1].toObject();
    EXPECT_EQ(day[QStringLiteral("date")].toString(), QStringLiteral("2026-03-01"));
    EXPECT_EQ(day[QStringLiteral("minTime")].toString(), QStringLiteral("00:00:00"));
    EXPECT_TRUE(day[QStringLiteral("maxTime")].isNull()) << "a time past the end of the day";
}

TEST_F(Export, SettingsAsTheSettingsPageShowsThem) {
    const ToolRun run = runTool({QStringLiteral("settings"), archive}, ru);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The whole text is compared, so labels, order, indents and empty lines count. Coefficients
    // have two decimals and grouped thousands, whereas a zero level such as 65535 is printed
    // without grouping.
    EXPECT_EQ(QString::fromUtf8(run.out), QStringLiteral("Адрес прибора: 17\n"
                                                         "Период архивации: 60 сек.\n"
                                                         "\n"
                                                         "Канал 1 - ~220 В\n"
                                                         "  Нижняя уставка: 180\n"
                                                         "  Верхняя уставка: 220\n"
                                                         "  Коэфициент: 1,10\n"
                                                         "  Уровень нуля: 500\n"
                                                         "\n"
                                                         "Канал 2 - 220 В\n"
                                                         "  Нижняя уставка: 181\n"
                                                         "  Верхняя уставка: 221\n"
                                                         "  Коэфициент: 1\u00A0234,50\n"
                                                         "  Уровень нуля: 0\n"
                                                         "\n"
                                                         "Канал 3 - 110 В\n"
                                                         "  Нижняя уставка: 90\n"
                                                         "  Верхняя уставка: 110\n"
                                                         "  Коэфициент: 0,50\n"
                                                         "  Уровень нуля: 65535\n"
                                                         "\n"
                                                         "Канал 4 - 27 В\n"
                                                         "  Нижняя уставка: 22\n"
                                                         "  Верхняя уставка: 255\n"
                                                         "  Коэфициент: 1,08\n"
                                                         "  Уровень нуля: 501\n"));
}

struct FailureCase {
    const char* name;
    const char* archive; // relative to the test folder; "day.qv" is the good one
    // A name that starts with a slash is used as it is; others are placed in the test folder.
    const char* out;
    // 66 in the cases where the archive cannot be read, 73 where the output cannot be written.
    int exitCode;
    // A part of the message, searched for as UTF-8 bytes in standard error.
    const char* reason;
};

// Takes over the Export fixture and adds only the parameter. TestWithParam would bring in a second
// testing::Test base next to the one Export has.
class ExportFailure : public Export, public testing::WithParamInterface<FailureCase> {};

TEST_P(ExportFailure, ExitsWithTheReasonAndLeavesTheOutputAlone) {
    const FailureCase& c = GetParam();
    // Written for each case, though only truncated_archive reads it. The forty bytes end before
    // the record count of list 3, which is the place its message names.
    QFile truncated(dir.filePath(QStringLiteral("short.qv")));
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    truncated.write(QByteArray(40, '\0'));
    // Closing writes the buffered bytes out before the tool opens the file.
    truncated.close();
    const QString out = QString::fromUtf8(c.out).startsWith(u'/')
                            ? QString::fromUtf8(c.out)
                            : dir.filePath(QString::fromUtf8(c.out));
    // Nothing can be created below /dev/null, which is not a folder, so that case has no earlier
    // content to prepare or to check.
    if (!out.startsWith(QStringLiteral("/dev/"))) {
        QFile existing(out);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        // Stands for an earlier export. The QFile closes at the end of this block, so the bytes
        // are on disk when the tool starts.
        existing.write("keep me");
    }
    const ToolRun run =
        runTool({QStringLiteral("export"), dir.filePath(QString::fromUtf8(c.archive)),
                 QStringLiteral("--out=") + out},
                ru);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_TRUE(run.err.contains(c.reason)) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    if (!out.startsWith(QStringLiteral("/dev/"))) {
        QFile existing(out);
        ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
        // The old content must still be there: an export that emptied its output before reading
        // the archive would fail here.
        EXPECT_EQ(existing.readAll(), "keep me");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ExportFailure,
    testing::Values(FailureCase{"missing_archive", "none.qv", "out.tsv", 66, "none.qv: его нет ("},
                    FailureCase{"truncated_archive", "short.qv", "out.tsv", 66,
                                "short.qv: повреждён: нет числа записей списка 3, файл "
                                "кончается на байте 40"},
                    FailureCase{"folder_as_archive", ".", "out.tsv", 66, ": это папка"},
                    FailureCase{"unwritable_output", "day.qv", "/dev/null/out.tsv", 73,
                                "/dev/null/out.tsv"}),
    named::CaseName{});

} // namespace
