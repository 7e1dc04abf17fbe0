// zidave-cli summary, plot and report against the demo device's archive file, run as a script
// runs them: without a display.
#include "DemoArchive.h"

#include "data/CellText.h"
#include "data/QV.h"
#include "data/SummaryText.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

const QString ru = QStringLiteral("ru_RU.UTF-8");
const QString en = QStringLiteral("en_US.UTF-8");

// Adds a way to run the tool without a display to the demo archive fixture. Tests read the archive
// file through the tool and compare with the same data held in store.
class Drawing : public DemoArchiveTest {
protected:
    // The locale is English unless a test says otherwise, so Russian text found after a plain
    // run() does not come from the locale.
    ToolRun run(const QStringList& arguments, const QString& locale = en) {
        return runTool(arguments, headless(locale));
    }
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
};

TEST_F(Drawing, PlotWritesAPngOfTheRequestedSize) {
    const QString out = path("channel1.png");
    const ToolRun result = run({QStringLiteral("plot"), archive, QStringLiteral("--channel"),
                                QStringLiteral("1"), QStringLiteral("--out"), out,
                                QStringLiteral("--width=640"), QStringLiteral("--height=400")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Success must be silent. A warning from Qt about a missing display or font would land here
    // and fail the test.
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    const QImage image(out);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(640, 400));
    // Something was drawn: lines and markers in more than a handful of colours.
    QSet<QRgb> colours;
    // Every fourth pixel in each direction gives 160 * 100 = 16000 samples, enough to meet the
    // lines while keeping the slow pixel() calls few. An image of plain background would give a
    // single colour.
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 20);
}

TEST_F(Drawing, PlotWritesAnSvgThatParses) {
    const QString out = path("channel2.svg");
    const ToolRun result = run({QStringLiteral("plot"), archive, QStringLiteral("--channel=2"),
                                QStringLiteral("--out"), out});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    ASSERT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.name(), QStringLiteral("svg"));
    // The text of all elements is joined, because a caption is looked for in the drawing as a
    // whole and not in a particular element.
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters())
            text += xml.text();
    }
    // atEnd() also becomes true when the reader stops at a syntax error, so without this check a
    // broken file would look like one read to its end.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // The tool ran under the English locale, yet the chart's captions are Russian: they do not
    // follow the locale.
    EXPECT_TRUE(text.contains(QStringLiteral("Канал 2 - 220 В")));
    EXPECT_TRUE(text.contains(QStringLiteral("Номинал 220 В")));
}

TEST_F(Drawing, AnEmptyArchiveGivesAnEmptyChartAndDashesNotAnError) {
    const QString empty = path("empty.qv");
    // A newly made object saves as a valid archive without records. The input therefore loads, and
    // the test reaches the drawing code instead of stopping at a load error.
    ASSERT_TRUE(TQV().SaveToFile(empty));
    const QString out = path("empty.svg");
    const ToolRun plot = run({QStringLiteral("plot"), empty, QStringLiteral("--channel=4"),
                              QStringLiteral("--out"), out});
    ASSERT_EQ(plot.exitCode, 0) << plot.err.toStdString();
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll())
                    .contains(QStringLiteral("Канал 4 - 27 В: нет данных для графика")));
    const ToolRun summary = run({QStringLiteral("summary"), empty});
    ASSERT_EQ(summary.exitCode, 0);
    // One dash for each of the four channels: a missing value keeps its column, so the rows stay
    // aligned for whatever splits them at the tabs.
    EXPECT_TRUE(
        summary.out.contains(QStringLiteral("Самый глубокий провал\t—\t—\t—\t—\n").toUtf8()));
}

TEST_F(Drawing, PlotRefusesBadUsageAndWritesNothing) {
    const QString out = path("never.png");
    // Status 64 is for arguments that are refused: no channel, a channel outside 1 to 4, a file
    // type or format that is not offered, a width that is too small, no output. 66 is for an input
    // that is missing, and 73 for an output that cannot be created.
    const std::vector<std::pair<QStringList, int>> cases{
        {{QStringLiteral("plot"), archive, QStringLiteral("--out"), out}, 64},
        {{QStringLiteral("plot"), archive, QStringLiteral("--channel=5"), QStringLiteral("--out"),
          out},
         64},
        {{QStringLiteral("plot"), archive, QStringLiteral("--channel=1"), QStringLiteral("--out"),
          path("never.jpg")},
         64},
        {{QStringLiteral("plot"), archive, QStringLiteral("--channel=1"),
          QStringLiteral("--width=50"), QStringLiteral("--out"), out},
         64},
        {{QStringLiteral("plot"), path("missing.qv"), QStringLiteral("--channel=1"),
          QStringLiteral("--out"), out},
         66},
        {{QStringLiteral("plot"), archive, QStringLiteral("--channel=1"), QStringLiteral("--out"),
          QStringLiteral("/dev/null/never.png")},
         73},
        {{QStringLiteral("report"), archive}, 64},
        {{QStringLiteral("report"), archive, QStringLiteral("--out"),
          QStringLiteral("/dev/null/never.pdf")},
         73},
        {{QStringLiteral("summary"), archive, QStringLiteral("--format=xml")}, 64},
    };
    for (const auto& [arguments, status] : cases) {
        const ToolRun result = run(arguments);
        EXPECT_EQ(result.exitCode, status) << arguments.join(u' ').toStdString();
        EXPECT_FALSE(result.err.isEmpty());
    }
    // One check after the loop is enough, since the cases share this output name and none of them
    // may create it.
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_FALSE(QFile::exists(path("never.jpg")));
}

TEST_F(Drawing, SummaryTsvIsTheSummaryTextsUnderEachLocale) {
    // Each pair names the same locale twice: once for the tool's environment and once for the
    // summary functions called here in the test.
    for (const auto& [name, locale] : {std::pair{ru, QLocale(QStringLiteral("ru_RU"))},
                                       std::pair{en, QLocale(QStringLiteral("en_US"))}}) {
        const ToolRun result = run({QStringLiteral("summary"), archive}, name);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        QString expected;
        for (const auto& [title, table] :
             {std::pair{summary::title(),
                        summary::allChannels(store.Archive, store.Settings, locale)},
              std::pair{summary::dipTableTitle(),
                        summary::allDipTables(store.Archive, store.Settings, locale)}}) {
            // The tables are separated by one empty line, so the line break goes in front of each
            // table but the first.
            expected += (expected.isEmpty() ? QString() : QStringLiteral("\n")) + title + u'\n' +
                        table.header.join(u'\t') + u'\n';
            for (const QStringList& row : table.rows)
                expected += row.join(u'\t') + u'\n';
        }
        EXPECT_EQ(QString::fromUtf8(result.out), expected) << name.toStdString();
    }
    // The demo's deepest dip: 120 raw * 1.1 on channel 2, 60 % of 220 V.
    const ToolRun russian = run({QStringLiteral("summary"), archive}, ru);
    // The comparison above uses the same summary functions as its model and would not notice an
    // error in them. This fixed text does: 132 / 220 = 0.6, written with a decimal comma.
    EXPECT_TRUE(QString::fromUtf8(russian.out).contains(QStringLiteral("132,0 В (60,0 %)")));
}

TEST_F(Drawing, SummaryCsvAndJson) {
    const ToolRun csv = run({QStringLiteral("summary"), archive, QStringLiteral("--format=csv")});
    ASSERT_EQ(csv.exitCode, 0);
    // These three bytes are the UTF-8 byte order mark, by which spreadsheet programs recognise the
    // encoding of Cyrillic text.
    EXPECT_TRUE(csv.out.startsWith("\xEF\xBB\xBF"));
    // The separator is a semicolon even under the English locale, and lines end in CR LF. The
    // counts are those of channels 1 to 4.
    EXPECT_TRUE(csv.out.contains(QStringLiteral("Провалов;3;3;2;0\r\n").toUtf8()));

    const QString out = path("summary.json");
    const ToolRun json = run({QStringLiteral("summary"), archive, QStringLiteral("--format"),
                              QStringLiteral("json"), QStringLiteral("--out"), out});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw text is kept because a parsed number would not show how it was written: 132 and
    // 132.0 parse alike.
    const QByteArray text = file.readAll();
    // The device's float arithmetic, the fewest digits: 120 raw * 1.1 is 132.
    EXPECT_TRUE(text.contains("\"volts\": 132\n")) << text.toStdString();
    const QJsonArray channels = QJsonDocument::fromJson(text)["channels"].toArray();
    ASSERT_EQ(channels.size(), 4);
    // The array counts from zero, so entry 1 is channel 2.
    const QJsonObject second = channels[1].toObject();
    EXPECT_EQ(second["dips"].toInt(), 3);
    EXPECT_EQ(second["excursions"].toInt(), 1);
    EXPECT_EQ(second["outOfToleranceSeconds"].toDouble(), 45);
    // 1.1 has no exact binary form, so the percentage may miss 60 by a rounding error and is
    // compared with a tolerance.
    EXPECT_NEAR(second["deepestDip"]["percent"].toDouble(), 60.0, 1e-4);
    EXPECT_EQ(second["deepestDip"]["dateTime"].toString(), QStringLiteral("2026-03-14T06:10:02"));
    // The dip to 60 % belongs to entry 3 of the classes and must not be counted in entry 2 as
    // well.
    EXPECT_EQ(second["dipClasses"][2]["count"].toInt(), 0);
    EXPECT_EQ(second["dipClasses"][3]["count"].toInt(), 1);
    // A missing key would give an undefined value, for which isNull() is false. The key must
    // therefore be present and hold null.
    EXPECT_TRUE(channels[2]["longest"].isNull());
    // Channel 3: 12:05:33 to 12:09:07 and 09:03:58 to 09:04:30, both 90-80 %.
    const QJsonObject third = channels[2].toObject();
    // From 12:05:33 to 12:09:07 is 3 min 34 s, or 214 s, and from 09:03:58 to 09:04:30 is 32 s.
    // The sum is 246 s.
    EXPECT_EQ(third["dipSeconds"].toDouble(), 214 + 32);
    EXPECT_EQ(third["dipsWithoutBackIn"].toInt(), 0);
    EXPECT_EQ(third["copiesSetAside"].toInt(), 0);
    // Both dips fall in the same depth class but not in the same duration: 32 s lies between 5 and
    // 60 s, and 214 s is over 60 s.
    const QJsonObject byDuration = third["dipClasses"][1]["byDuration"].toObject();
    EXPECT_EQ(byDuration["from5to60s"].toInt(), 1);
    EXPECT_EQ(byDuration["over60s"].toInt(), 1);
    EXPECT_EQ(byDuration["under1s"].toInt(), 0);
    EXPECT_EQ(third["deepestDip"]["seconds"].toDouble(), 214);
}

TEST_F(Drawing, ReportIsAFivePagePdfHoldingTheSummary) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString out = path("report.pdf");
    const ToolRun result =
        run({QStringLiteral("report"), archive, QStringLiteral("--out"), out}, ru);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();

    // The dash makes pdftotext write to stdout, where the test can read the text without a second
    // file.
    const ToolRun text = runTool({out, QStringLiteral("-")}, headless(ru), pdftotext);
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    const QString pages = QString::fromUtf8(text.out);
    // pdftotext ends every page with a form feed.
    EXPECT_EQ(pages.count(u'\f'), 1 + 4);
    // Five form feeds split the text into six parts, the last of them empty. Part 0 is the
    // summary, and the page of a channel counted from zero is at channel + 1.
    const QStringList page = pages.split(u'\f');
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_TRUE(page[channel + 1].contains(cell::channelCaption(channel))) << channel;
    // The table uses the locale the report was made under, or the decimal signs would differ.
    // Column 0 holds the row's title, so the channels are columns 1 to 4.
    const summary::Table table =
        summary::allChannels(store.Archive, store.Settings, QLocale(QStringLiteral("ru_RU")));
    // Counts and durations stand on one line of a cell; the longer texts may wrap.
    for (std::size_t row : {0u, 1u, 2u, 3u})
        for (int channel = 1; channel <= 4; ++channel)
            EXPECT_TRUE(page[0].contains(table.rows[row][channel]))
                << table.rows[row][0].toStdString() << " " << channel;
    EXPECT_TRUE(page[0].contains(QStringLiteral("132,0 В (60,0 %)")));
    EXPECT_TRUE(page[0].contains(QStringLiteral("0:08:40")));
    EXPECT_TRUE(page[0].contains(QStringLiteral("1,08"))); // a coefficient, decimal comma
}

} // namespace
