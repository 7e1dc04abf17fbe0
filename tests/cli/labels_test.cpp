// Every label of a chart whole, as a reader finds it: the report's PDF read back with
// pdftotext, and plot's SVG at the smallest and larger sizes read as text. The labels to look
// for are the chart's own, laid out at the same size in this process.
#include "DemoArchive.h"

#include "chart/ChannelChart.h"
#include "chart/ChartPicture.h"
#include "chart/ReportPdf.h"
#include "data/CellText.h"
#include "data/QV.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Checks that chart labels reach the reader uncut, by running the tool and reading the text back
// out of its SVG and PDF files. The expected labels come from a ChannelChart built here on the
// same store and laid out at the same size, because the labels depend on the room there is. A
// label passes if it occurs somewhere in the text, so the checks for ellipses, label counts and
// page contents guard what that search alone would miss.
const QString ru = QStringLiteral("ru_RU.UTF-8");
const QLocale russian(QLocale::Russian, QLocale::Russia);
// Qt's mark of a text it cut short.
const QChar ellipsis(0x2026);

// The legend's texts and both axes' labels and captions of a chart laid out at size.
QStringList chartLabels(ChannelChart& chart, QSizeF size) {
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // Painting lays the chart out for this size, so the texts may be read only afterwards. The
    // image itself is thrown away.
    paintChart(chart, painter, QRectF(QPointF(0, 0), size));
    QStringList labels;
    for (const ChartLegend::Entry& entry : chart.Legend()->Entries())
        labels << entry.text;
    for (QCategoryAxis* axis : {chart.TimeAxis(), chart.VoltageAxis()})
        labels << axis->categoriesLabels() << axis->titleText();
    return labels;
}

QString svgText(const QString& fileName) {
    QFile file(fileName);
    // An unreadable file gives an empty text, in which the label searches then fail.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        // A line end after each run of characters keeps the texts of neighbouring elements apart;
        // joined, they could form a label that the picture does not show. The reader also resolves
        // XML entities, so the labels compare as plain text.
        if (xml.isCharacters())
            text += xml.text().toString() + u'\n';
    }
    return text;
}

using Labels = DemoArchiveTest;

TEST_F(Labels, EveryPlotSizeFromTheSmallestKeepsEveryLabelWhole) {
    for (const QSize size : {QSize(400, 300), QSize(640, 480), QSize(1200, 700)})
        for (int channel = 0; channel < ChannelCount; ++channel) {
            // The same file is written again for each size and channel, so it must be read before
            // the next run.
            const QString out = dir.filePath(QStringLiteral("plot.svg"));
            const ToolRun run = runTool(
                {QStringLiteral("plot"), archive, QStringLiteral("--channel=%1").arg(channel + 1),
                 QStringLiteral("--out"), out, QStringLiteral("--width=%1").arg(size.width()),
                 QStringLiteral("--height=%1").arg(size.height())},
                headless(ru));
            ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
            const QString text = svgText(out);
            // Looks for the single ellipsis character and for three dots. An empty text would pass
            // this, but not the label search below.
            EXPECT_FALSE(text.contains(ellipsis) || text.contains(QStringLiteral("...")))
                << text.toStdString();
            ChannelChart chart(store.Archive, store.Settings, channel, russian);
            // The chart is set up like the one the tool draws, with the name of the archive as its
            // source, before any of its texts are read.
            chart.SetSource(QStringLiteral("demo.qv"));
            // This call also lays out the chart, so it has to come before the label counts and the
            // legend boxes are read.
            const QStringList labels = chartLabels(chart, size);
            // Without a lower limit, an axis that dropped its labels would pass, since the
            // expected list comes from the same chart code.
            EXPECT_GE(chart.TimeAxis()->categoriesLabels().size(), 2) << size.width();
            EXPECT_GE(chart.VoltageAxis()->categoriesLabels().size(), 2) << size.width();
            // chartLabels leaves out the title, so it is added here.
            for (const QString& label : labels + QStringList{chart.title()})
                EXPECT_TRUE(text.contains(label))
                    << size.width() << "x" << size.height() << " channel " << channel + 1 << ": "
                    << label.toStdString();
            // Drawn inside the picture, not past its edge.
            for (const QRectF& box : chart.Legend()->TextRects())
                EXPECT_LE(chart.Legend()->mapToScene(box).boundingRect().right(), size.width())
                    << size.width();
        }
}

TEST_F(Labels, TheReportIsLandscapeHeadedNumberedAndEveryChartLabelWhole) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    // Both are outside programs; without them the PDF cannot be read back and the test is skipped
    // rather than failed.
    if (pdftotext.isEmpty() || pdfinfo.isEmpty())
        GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
    const QString out = dir.filePath(QStringLiteral("report.pdf"));
    const ToolRun run =
        runTool({QStringLiteral("report"), archive, QStringLiteral("--out"), out}, headless(ru));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    // The last argument makes runTool start pdfinfo instead of the tool itself.
    const ToolRun info = runTool({out}, headless(ru), pdfinfo);
    ASSERT_EQ(info.exitCode, 0);
    // A4 across: 842 x 595 points.
    EXPECT_TRUE(info.out.contains("842 x 595 pts (A4)")) << info.out.toStdString();

    // -layout keeps words that share a line on the page together on a line of text, and the dash
    // sends the text to standard output.
    const ToolRun text =
        runTool({QStringLiteral("-layout"), out, QStringLiteral("-")}, headless(ru), pdftotext);
    ASSERT_EQ(text.exitCode, 0);
    // pdftotext ends each page with a form feed, so the empty piece after the last one is dropped.
    const QStringList pages = QString::fromUtf8(text.out).split(u'\f', Qt::SkipEmptyParts);
    // An assertion, because the pages are indexed by channel below.
    ASSERT_EQ(pages.size(), 5);
    for (int page = 0; page < pages.size(); ++page) {
        const QString& content = pages[page];
        EXPECT_FALSE(content.contains(ellipsis) || content.contains(QStringLiteral("..."))) << page;
        EXPECT_TRUE(content.contains(QStringLiteral("RO Zidave: demo.qv"))) << page;
        EXPECT_TRUE(content.contains(QStringLiteral("Адрес прибора: 1"))) << page;
        EXPECT_TRUE(content.contains(QStringLiteral("Период: 01.03.2026 – 30.03.2026"))) << page;
        EXPECT_TRUE(content.contains(QStringLiteral("Файл записан "))) << page;
        EXPECT_TRUE(content.contains(QStringLiteral("Страница %1 из 5").arg(page + 1))) << page;
    }
    for (int channel = 0; channel < ChannelCount; ++channel) {
        ChannelChart chart(store.Archive, store.Settings, channel, russian);
        // The first page belongs to no channel, so channel 0 is on pages[1].
        const QString& content = pages[channel + 1];
        EXPECT_TRUE(content.contains(cell::channelCaption(channel)));
        // Laid out at the size the report uses for its charts; another size could give the axes
        // other labels.
        for (const QString& label : chartLabels(chart, reportChartSize()))
            EXPECT_TRUE(content.contains(label))
                << "channel " << channel + 1 << ": " << label.toStdString();
    }
}

} // namespace
