/*
 * Builds the report as a PDF in memory: a first page with the settings and the summary of all
 * channels, then one page per channel with its chart above its dip table. The channels are
 * summarised before anything is drawn, because the header on each page carries the period they
 * cover together. On each page framePage draws the header and the number and hands back the area
 * between them, which drawHtml and paintChart fill. Tables are built as HTML strings and laid out
 * by QTextDocument.
 */
#include "ReportPdf.h"

#include "ChannelChart.h"
#include "ChartPicture.h"

#include "data/CellText.h"
#include "data/ChannelSummary.h"
#include "data/DateTime.h"
#include "data/SummaryText.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <optional>
#include <vector>

namespace {

// Layout units of the pages: 96 per inch, as the screen's charts are drawn.
constexpr int resolution = 96;
const QString tableStyle =
    QStringLiteral("<style>table { border-collapse: collapse; } td, th { padding: 2px 4px; }"
                   " th { background: #e0e0e0; text-align: left; } h1 { font-size: 16pt; }"
                   " h2 { font-size: 13pt; } body { font-size: 8pt; }</style>");

QString row(const QStringList& cells, const char* tag = "td") {
    QString html = QStringLiteral("<tr>");
    // Cells are escaped here, so callers pass plain text. Tag and cell go in with one arg call, so
    // a cell that itself contains %1 stays as it is.
    for (const QString& cell : cells)
        html += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), cell.toHtmlEscaped());
    return html + QStringLiteral("</tr>");
}

QString tableHtml(const QStringList& header, const std::vector<QStringList>& rows) {
    QString html = QStringLiteral("<table border=\"1\" width=\"100%\">") + row(header, "th");
    for (const QStringList& cells : rows)
        html += row(cells);
    return html + QStringLiteral("</table>");
}

QString settingsHtml(const TSettingsBlock& settings, const QLocale& locale) {
    QString html = QStringLiteral("<p>%1 %2 &nbsp;&nbsp; %3 %4 %5</p>")
                       .arg(cell::deviceAddressCaption().toHtmlEscaped())
                       .arg(settings.DeviceAddress)
                       .arg(cell::archivePeriodCaption().toHtmlEscaped())
                       .arg(settings.ArchivePeriod)
                       .arg(cell::secondsUnit().toHtmlEscaped());
    QStringList header{QString()};
    std::vector<QStringList> rows;
    // Each row starts with its caption and gains one cell per channel below, so channelLineValues
    // must give a value for every caption, in the same order.
    for (const QString& caption : cell::channelLineCaptions())
        rows.push_back({caption});
    for (int channel = 0; channel < ChannelCount; ++channel) {
        header.append(cell::channelCaption(channel));
        const QStringList values = cell::channelLineValues(settings, channel, locale);
        for (std::size_t line = 0; line < rows.size(); ++line)
            rows[line].append(values[static_cast<qsizetype>(line)]);
    }
    return html + tableHtml(header, rows);
}

// Draws html at the top of area and returns the height it took.
qreal drawHtml(QPainter& painter, const QRectF& area, const QString& html) {
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    document.setHtml(tableStyle + html);
    document.setTextWidth(area.width());
    painter.save();
    painter.translate(area.topLeft());
    // The rectangle also clips: content taller than the area is cut at its bottom, not carried to
    // another page.
    document.drawContents(&painter, QRectF(QPointF(0, 0), area.size()));
    painter.restore();
    return document.size().height();
}

// Of the page's height, the chart's share on a channel page.
constexpr qreal chartShare = 0.6;

QPageLayout pageLayout() {
    // A4 landscape is 297 by 210 mm, so these margins leave 273 by 190 mm to paint on.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 10, 12, 10),
                       QPageLayout::Millimeter);
}

QString momentText(const QDateTime& moment, const QLocale& locale) {
    return cell::dateText(toTDateTime(moment), locale) + u' ' +
           locale.toString(moment.time(), cell::longTimeFormat(locale));
}

// The first and last dates that any channel holds, or "—".
QString periodText(const std::vector<ChannelSummary>& summaries, const QLocale& locale) {
    std::optional<TDateTime> first, last;
    for (const ChannelSummary& s : summaries) {
        // The two ends are found independently and may come from different channels: 3–10 March
        // and 1–5 March give 1–10 March. A channel without records changes neither.
        if (s.firstRecord && (!first || *s.firstRecord < *first))
            first = s.firstRecord;
        if (s.lastRecord && (!last || *s.lastRecord > *last))
            last = s.lastRecord;
    }
    if (!first || !last)
        return QStringLiteral("—");
    return cell::dateText(*first, locale) + QStringLiteral(" – ") + cell::dateText(*last, locale);
}

QString headerText(const ReportSource& source, const TSettingsBlock& settings,
                   const QString& period, const QLocale& locale) {
    QString read = QStringLiteral("—");
    if (source.readAt)
        read = momentText(*source.readAt, locale);
    // Each arg call fills the lowest numbers still open, so the calls must keep this order: %1 and
    // %2, then %3, then %4 to %7.
    return QStringLiteral("RO Zidave: %1 · %2 %3 · Период: %4 · %5 %6 · Отчёт составлен %7")
        .arg(source.name, cell::deviceAddressCaption())
        .arg(settings.DeviceAddress)
        .arg(period,
             source.readAtIsFileTime ? QStringLiteral("Файл записан") : QStringLiteral("Прочитано"),
             read, momentText(source.madeAt, locale));
}

// The page's header line and its number at the foot; returns the area left between them.
QRectF framePage(QPainter& painter, const QRectF& area, const QString& header, int page,
                 int pages) {
    painter.save();
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    painter.setPen(Qt::black);
    const qreal line = painter.fontMetrics().height();
    painter.drawText(QRectF(area.left(), area.top(), area.width(), line * 2),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, header);
    painter.drawText(QRectF(area.left(), area.bottom() - line, area.width(), line),
                     Qt::AlignRight | Qt::AlignBottom,
                     QStringLiteral("Страница %1 из %2").arg(page).arg(pages));
    painter.restore();
    // Two lines go to the header, one to the page number, with 4 units of space next to each. With
    // a line of 12 and an area 718 high, the body runs from 28 to 702 and the number's line starts
    // at 706.
    return QRectF(area.left(), area.top() + line * 2 + 4, area.width(),
                  area.height() - line * 3 - 8);
}

} // namespace

QSizeF reportChartSize() {
    // Uses the same layout and resolution as reportPdf, so the size matches the chart drawn there;
    // framePage keeps the full width.
    const QSizeF page = pageLayout().paintRectPixels(resolution).size();
    return QSizeF(page.width(), page.height() * chartShare);
}

QByteArray reportPdf(const TArchive& archive, const TSettingsBlock& settings,
                     const ReportSource& source, const QLocale& locale) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // Resolution and layout are set before the painter starts, as they decide its units and the
    // first page.
    writer.setResolution(resolution);
    writer.setPageLayout(pageLayout());
    writer.setTitle(QStringLiteral("RO Zidave: ") + source.name);
    writer.setCreator(QStringLiteral("RO Zidave"));

    QPainter painter(&writer);
    const QRectF area(QPointF(0, 0), writer.pageLayout().paintRectPixels(resolution).size());
    std::vector<ChannelSummary> summaries;
    summaries.reserve(ChannelCount);
    // Kept in channel order: the channel pages below pick their dip table by index.
    for (int channel = 0; channel < ChannelCount; ++channel)
        summaries.push_back(summarizeChannel(archive, settings, channel));
    const QString header = headerText(source, settings, periodText(summaries, locale), locale);
    const int pages = 1 + ChannelCount;

    const summary::Table table = summary::allChannels(archive, settings, locale);
    drawHtml(painter, framePage(painter, area, header, 1, pages),
             QStringLiteral("<h2>%1</h2>%2<h2>%3</h2>%4<p>%5</p>")
                 .arg(cell::kindCaption(rkSettings).toHtmlEscaped(), settingsHtml(settings, locale),
                      summary::title().toHtmlEscaped(), tableHtml(table.header, table.rows),
                      summary::dipClassNote().toHtmlEscaped()));

    for (int channel = 0; channel < ChannelCount; ++channel) {
        writer.newPage();
        const QRectF body = framePage(painter, area, header, channel + 2, pages);
        // This chart belongs to no scene, so paintChart lays it out in a temporary one at the
        // target's size and takes it out again before the chart is destroyed here.
        ChannelChart chart(archive, settings, channel, locale);
        // The height is a share of the whole page, not of the body. With a page 718 high and a
        // body of 674, the chart takes about 431 and leaves about 239 for the table below the gap
        // of 4.
        const QRectF chartArea(body.topLeft(), QSizeF(body.width(), reportChartSize().height()));
        paintChart(chart, painter, chartArea);
        const summary::Table dips =
            summary::dipTable(summaries[static_cast<std::size_t>(channel)], locale);
        drawHtml(painter,
                 QRectF(body.left(), chartArea.bottom() + 4, body.width(),
                        body.bottom() - chartArea.bottom() - 4),
                 QStringLiteral("<h2>%1: %2</h2>")
                         .arg(cell::channelCaption(channel).toHtmlEscaped(),
                              summary::dipTableTitle().toHtmlEscaped()) +
                     tableHtml(dips.header, dips.rows));
    }
    // Ending the painter writes the rest of the PDF through the buffer, so bytes is complete
    // before it is returned.
    painter.end();
    return bytes;
}
