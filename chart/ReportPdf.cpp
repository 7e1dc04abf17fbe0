#include "ReportPdf.h"

#include "ChannelChart.h"
#include "ChartPicture.h"

#include "data/CellText.h"
#include "data/DateTime.h"
#include "data/SummaryText.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

namespace {

// Layout units of the pages: 96 per inch, as the screen's charts are drawn.
constexpr int resolution = 96;
const QString tableStyle =
    QStringLiteral("<style>table { border-collapse: collapse; } td, th { padding: 2px 4px; }"
                   " th { background: #e0e0e0; text-align: left; } h1 { font-size: 16pt; }"
                   " h2 { font-size: 13pt; } body { font-size: 8pt; }</style>");

QString row(const QStringList& cells, const char* tag = "td") {
    QString html = QStringLiteral("<tr>");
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
    document.drawContents(&painter, QRectF(QPointF(0, 0), area.size()));
    painter.restore();
    return document.size().height();
}

} // namespace

QByteArray reportPdf(const TArchive& archive, const TSettingsBlock& settings,
                     const QString& sourceName, const QDateTime& madeAt, const QLocale& locale) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(resolution);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setTitle(QStringLiteral("RO Zidave: ") + sourceName);
    writer.setCreator(QStringLiteral("RO Zidave"));

    QPainter painter(&writer);
    const QRectF page = writer.pageLayout().paintRectPixels(resolution);
    const QRectF area(QPointF(0, 0), page.size());

    const summary::Table table = summary::allChannels(archive, settings, locale);
    drawHtml(painter, area,
             QStringLiteral("<h1>RO Zidave: %1</h1><p>%2 %3</p><h2>%4</h2>%5<h2>%6</h2>%7<p>%8</p>")
                 .arg(sourceName.toHtmlEscaped(), QStringLiteral("Отчёт составлен").toHtmlEscaped(),
                      (cell::dateText(toTDateTime(madeAt), locale) + u' ' +
                       locale.toString(madeAt.time(), cell::longTimeFormat(locale)))
                          .toHtmlEscaped(),
                      cell::kindCaption(rkSettings).toHtmlEscaped(), settingsHtml(settings, locale),
                      summary::title().toHtmlEscaped(), tableHtml(table.header, table.rows),
                      summary::dipClassNote().toHtmlEscaped()));

    for (int channel = 0; channel < ChannelCount; ++channel) {
        writer.newPage();
        const qreal heading = drawHtml(
            painter, area,
            QStringLiteral("<h2>%1</h2>").arg(cell::channelCaption(channel).toHtmlEscaped()));
        ChannelChart chart(archive, settings, channel, locale);
        const QRectF chartArea(0, heading, area.width(), area.height() * 0.55);
        paintChart(chart, painter, chartArea);
        std::vector<QStringList> rows;
        for (std::size_t line = 0; line < table.rows.size(); ++line)
            rows.push_back(
                {table.rows[line][0], table.rows[line][static_cast<qsizetype>(channel) + 1]});
        const summary::Table dips =
            summary::dipTable(summarizeChannel(archive, settings, channel), locale);
        drawHtml(
            painter,
            QRectF(0, chartArea.bottom() + 8, area.width(), area.height() - chartArea.bottom() - 8),
            tableHtml({table.header[0], table.header[channel + 1]}, rows) +
                QStringLiteral("<h2>%1</h2>").arg(summary::dipTableTitle().toHtmlEscaped()) +
                tableHtml(dips.header, dips.rows));
    }
    painter.end();
    return bytes;
}
