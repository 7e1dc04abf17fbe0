/*
 * Turns one channel's daily extremes and events into line and marker series over time, beside the
 * nominal and the two setpoints. The constructor builds all of it once and in a fixed order:
 * points, reference lines, axes, legend, full span, first view. From then on the data stays as it
 * is, and each zoom or pan goes through ShowTime or ShowVoltage, which set an axis range and renew
 * what hangs on it. Point lists keep the index order of the records they came from, so a point
 * that PointAt finds leads PointText back to its record.
 */
#include "ChannelChart.h"

#include "data/AxisTicks.h"
#include "data/CellText.h"
#include "data/DateTime.h"
#include "data/DipBands.h"
#include "data/DistinctRecords.h"
#include "data/EventCodes.h"
#include "data/EventYear.h"
#include "data/QV.h"
#include "data/SummaryText.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGraphicsSceneResizeEvent>
#include <QPainter>
#include <QScatterSeries>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <unordered_map>

namespace {

// Store times count days and the axis counts milliseconds; this is the factor between them.
constexpr double msPerDay = 86400000.0;
constexpr double shortestSpanMs = 10000.0;
// Pixels between two time labels at least.
constexpr qreal labelGap = 16;
// resizeEvent stops shrinking the legend's font here, even if the legend still takes more than its
// share of the height.
constexpr qreal smallestLegendPoints = 6;

// The table below is indexed by the Points value of a series, so its rows must stay in that order.
// A size is the marker's width in pixels; the two daily lines have 0 and never get an image.
struct PointStyle {
    const char* name;
    QColor color;
    QScatterSeries::MarkerShape shape;
    qreal size;
};

// DailyMin and DailyMax are lines; the rest markers.
const std::array<PointStyle, ChannelChart::PointSeriesCount> styles{{
    {"Минимум", QColor(0x1f, 0x5f, 0xbf), QScatterSeries::MarkerShapeCircle, 0},
    {"Максимум", QColor(0xc0, 0x30, 0x30), QScatterSeries::MarkerShapeCircle, 0},
    {"Провал", QColor(0xd0, 0x10, 0x10), QScatterSeries::MarkerShapeTriangle, 10},
    {"Выход за допуск", QColor(0xe0, 0x80, 0x00), QScatterSeries::MarkerShapeRotatedRectangle, 10},
    {"Вход в допуск", QColor(0x20, 0x90, 0x30), QScatterSeries::MarkerShapeCircle, 8},
    {"Включение питания", QColor(0x20, 0x40, 0xa0), QScatterSeries::MarkerShapeStar, 12},
    // Hollow and larger than the out it often shares its moment and value with, so that both show.
    {"Значение выхода", QColor(0x80, 0x30, 0xa0), QScatterSeries::MarkerShapeRectangle, 14},
    {"Неизвестное событие", QColor(0x70, 0x70, 0x70), QScatterSeries::MarkerShapePentagon, 8},
}};

// A marker drawn once and stamped at every point: one paint for thousands of points.
QImage markerImage(const PointStyle& style) {
    // One spare pixel on every side keeps the outline and its smoothed edge from being cut: size
    // 10 gives a 12-pixel image with the shape from 1 to 11.
    const int side = static_cast<int>(style.size) + 2;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool hollow = style.shape == QScatterSeries::MarkerShapeRectangle;
    painter.setPen(QPen(hollow ? style.color : style.color.darker(140), hollow ? 2 : 1));
    painter.setBrush(hollow ? QBrush(Qt::NoBrush) : QBrush(style.color));
    // The bools count as 0 or 1. A hollow box moves in by one pixel so that its 2-pixel pen stays
    // within the size: for 14 the box 1..15 becomes 2..14, and the stroke covers 1..15 again.
    const QRectF box =
        QRectF(1, 1, style.size, style.size).adjusted(hollow, hollow, -hollow, -hollow);
    const QPointF c = box.center();
    const qreal r = style.size / 2;
    switch (style.shape) {
    case QScatterSeries::MarkerShapeCircle:
        painter.drawEllipse(box);
        break;
    case QScatterSeries::MarkerShapeRectangle:
        painter.drawRect(box);
        break;
    case QScatterSeries::MarkerShapeRotatedRectangle:
        painter.drawPolygon(QPolygonF{QPointF(c.x(), box.top()), QPointF(box.right(), c.y()),
                                      QPointF(c.x(), box.bottom()), QPointF(box.left(), c.y())});
        break;
    case QScatterSeries::MarkerShapeTriangle: // pointing down, as a dip does
        painter.drawPolygon(QPolygonF{box.topLeft(), box.topRight(), QPointF(c.x(), box.bottom())});
        break;
    default: {
        // A star alternates outer and inner corners, five of each, and the inner ones lie at 0.45
        // of the radius: 2.7 pixels for size 12. The pentagon uses the full radius throughout. The
        // start at -90 degrees puts the first corner on top, since y grows downwards.
        const int corners = style.shape == QScatterSeries::MarkerShapeStar ? 10 : 5;
        QPolygonF polygon;
        for (int i = 0; i < corners; ++i) {
            const qreal radius =
                style.shape == QScatterSeries::MarkerShapeStar && i % 2 ? r * 0.45 : r;
            const qreal angle = -M_PI / 2 + i * 2 * M_PI / corners;
            polygon << c + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        }
        painter.drawPolygon(polygon);
    }
    }
    return image;
}

// Store times to axis times, one time-zone look-up per day rather than per point. A day whose
// offset from UTC changes (daylight saving) is converted point by point.
class AxisClock {
public:
    // Splits the value into whole days and milliseconds of the day and adds the latter to the
    // cached midnight. 45000.25 becomes 3888021600000 ms, which is day 45000 and 21600000 ms, or
    // 06:00.
    qint64 operator()(TDateTime value) {
        const double ms = std::round(value * msPerDay);
        // Written as a negated range so that NaN fails it too. Negative values would truncate
        // towards the wrong day, and huge ones would not fit the casts; both take the slower
        // conversion.
        if (!(ms >= 0 && ms < 1e16))
            return ChannelChart::AxisTime(value);
        const auto day = static_cast<qint64>(ms / msPerDay);
        const qint64 msOfDay = static_cast<qint64>(ms) - day * static_cast<qint64>(msPerDay);
        // An empty result is cached as well, so a day with a clock change is examined once and not
        // again for each of its points.
        auto found = Midnights.find(day);
        if (found == Midnights.end())
            found = Midnights.emplace(day, midnight(day)).first;
        return found->second ? *found->second + msOfDay : ChannelChart::AxisTime(value);
    }

private:
    // Key: days since 30 December 1899. Value: that day's local midnight in UTC milliseconds, or
    // empty if the day has no single offset.
    std::unordered_map<qint64, std::optional<qint64>> Midnights;

    // Qt's own zone data: the C library's local time looks at the zone file on every call.
    const QTimeZone Zone = QTimeZone::systemTimeZone();

    std::optional<qint64> midnight(qint64 day) const {
        const QDate date = QDate(1899, 12, 30).addDays(day);
        const qint64 utcMidnight = QDateTime(date, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
        const auto offsetAt = [this](qint64 utcMs) {
            return static_cast<qint64>(
                       Zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC))) *
                   1000;
        };
        // The offset is first looked up as if the local midnight were a UTC one, which can be
        // hours off the true moment. At UTC+3 the start is 10800000 ms before the UTC midnight.
        const qint64 start = utcMidnight - offsetAt(utcMidnight);
        const qint64 offset = utcMidnight - start;
        // The guess holds only if the same offset applies at the day's first and last millisecond;
        // otherwise adding the milliseconds of the day to one midnight would misplace points by
        // the size of the change.
        if (offsetAt(start) != offset ||
            offsetAt(start + static_cast<qint64>(msPerDay) - 1) != offset)
            return std::nullopt;
        return start;
    }
};

QString decimal(double value, const QLocale& locale) {
    return locale.toString(value, 'f', 1);
}

// Gives a line without points: findFullSpan sets them once the span is known. The line has no
// owner until addSeries hands it to the chart.
QLineSeries* referenceLine(const QString& name, QColor color, Qt::PenStyle style) {
    auto* line = new QLineSeries;
    line->setName(name);
    line->setPen(QPen(color, 1.5, style));
    return line;
}

} // namespace

// A stored time carries no zone and is read as local wall-clock time. AxisClock must give the same
// results, as both feed one axis.
qint64 ChannelChart::AxisTime(TDateTime value) {
    const QDate date = dateOf(value);
    return QDateTime(date, timeOf(value)).toMSecsSinceEpoch();
}

// The mask keeps the channel within 0..3, so it can index the settings and the nominal without
// further checks: 5 becomes 1.
ChannelChart::ChannelChart(const TArchive& archive, const TSettingsBlock& settings, int channel,
                           const QLocale& locale, std::optional<TDateTime> readAt)
    : ChannelIndex(channel & 3),
      Coefficient(settings.Coefficient[static_cast<std::size_t>(channel & 3)]), Locale(locale) {
    setLocale(locale);
    setAnimationOptions(QChart::NoAnimation);
    // Our own legend under the plot: Qt's cuts its texts short when narrow.
    legend()->hide();
    // Category axes rather than value axes, because the ticks come from our own calculation and
    // each label has to stand exactly at its value.
    XAxis = new QCategoryAxis;
    YAxis = new QCategoryAxis;
    for (QCategoryAxis* axis : {XAxis, YAxis}) {
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        axis->setTruncateLabels(false);
    }
    YAxis->setTitleText(QStringLiteral("Напряжение, В"));
    addAxis(XAxis, Qt::AlignBottom);
    addAxis(YAxis, Qt::AlignLeft);

    for (int i = 0; i < PointSeriesCount; ++i) {
        const PointStyle& style = styles[static_cast<std::size_t>(i)];
        auto* series = new QLineSeries;
        if (i == DailyMin || i == DailyMax) {
            series->setPen(QPen(style.color, 2));
        } else {
            // Markers without a line, each stamped from one image: a scatter series would make
            // a scene item per point, far too slow for thousands.
            series->setPen(Qt::NoPen);
            series->setColor(style.color);
            series->setPointsVisible(true);
            series->setMarkerSize(style.size);
            series->setLightMarker(markerImage(style));
        }
        series->setName(QString::fromUtf8(style.name));
        PointSeries[static_cast<std::size_t>(i)] = series;
    }
    // A file opened twice holds its records twice: each is drawn once.
    const ChannelRecords records = distinctRecords(archive, ChannelIndex);
    addDaily(records);
    addEvents(records, EventYear::of(archive, readAt));
    // Must come before the Unknown series may be dropped below, since this reads every pointer
    // without a null test. Daily points and events both count.
    Empty = std::all_of(PointSeries.begin(), PointSeries.end(),
                        [](const QXYSeries* s) { return s->count() == 0; });
    // This too only creates the lines; their points follow in findFullSpan, which needs the time
    // span of the data.
    addReferenceLines(settings);
    // Under the markers: the dips as bars down from the nominal, the density of events.
    addSeries(DipBars);
    addSeries(Density);
    for (QXYSeries* series : PointSeries) {
        // Unknown codes are rare: their legend entry only when there are some.
        if (series == PointSeries[Unknown] && series->count() == 0) {
            // Not in the chart yet, so nobody else owns it and it is deleted here. The slot stays
            // as null to keep the other indices equal to their Points values; every later loop
            // over the series has to test for it.
            delete series;
            PointSeries[Unknown] = nullptr;
            continue;
        }
        addSeries(series);
    }
    for (QLineSeries* line : {Nominal, LowSetpoint, HighSetpoint})
        addSeries(line);
    // A series can be attached to an axis only when both already belong to the chart, so this
    // follows every addSeries and addAxis.
    for (QAbstractSeries* series : this->series()) {
        series->attachAxis(XAxis);
        series->attachAxis(YAxis);
    }
    const QString caption = cell::channelCaption(ChannelIndex);
    // Kept apart from the shown title so that SetSource can build a new title from it each time
    // instead of adding to the last one.
    ChannelTitle = Empty ? caption + QStringLiteral(": нет данных для графика") : caption;
    setTitle(ChannelTitle);
    // After the Unknown series is settled, since the entries are copied from the series that exist
    // now.
    addLegend();
    findFullSpan();
    // The plot's size decides how many labels fit: the axes are labelled again when it changes.
    connect(this, &QChart::plotAreaChanged, this, [this] {
        // Only what depends on pixels is renewed. The ranges stay, so resizing the window keeps
        // the user's zoom.
        labelTime();
        labelVoltage();
        showDensity();
    });
    ShowAll();
}

// The period is that of the view at the moment of the call; a later zoom or pan does not change
// the title by itself. An empty source brings back the plain channel title.
void ChannelChart::SetSource(const QString& source) {
    setTitle(source.isEmpty() ? ChannelTitle
                              : ChannelTitle + QStringLiteral(" — ") + source +
                                    QStringLiteral(", ") + PeriodText());
}

// Takes the visible range, margins included, and not the first and last record. A view within one
// day gives a single date.
QString ChannelChart::PeriodText() const {
    const QDate from = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(XAxis->min())).date();
    const QDate to = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(XAxis->max())).date();
    const QString format = Locale.dateFormat(QLocale::ShortFormat);
    return from == to ? Locale.toString(from, format)
                      : Locale.toString(from, format) + QStringLiteral(" – ") +
                            Locale.toString(to, format);
}

void ChannelChart::addDaily(const ChannelRecords& records) {
    // Kept as a member in its sorted order: point i of both daily series belongs to Days[i], which
    // PointText relies on. Sorting or filtering one without the other would show the wrong day's
    // text.
    Days = records.daily;
    // Oldest first, so the lines run forward in time.
    std::stable_sort(Days.begin(), Days.end(),
                     [](const TExtArch& a, const TExtArch& b) { return a.Date < b.Date; });
    QList<QPointF> minimum, maximum;
    minimum.reserve(static_cast<qsizetype>(Days.size()));
    maximum.reserve(static_cast<qsizetype>(Days.size()));
    // A time of day outside 0..1, or NaN, counts as midnight, so that the point stays on its own
    // day. 0.25 puts it at 06:00.
    const auto within = [](double fraction) {
        return fraction >= 0 && fraction < 1 ? fraction : 0;
    };
    AxisClock axisTime;
    for (const TExtArch& day : Days) {
        minimum.append(QPointF(static_cast<qreal>(axisTime(day.Date + within(day.MinTime))),
                               day.MinValue * static_cast<double>(Coefficient)));
        maximum.append(QPointF(static_cast<qreal>(axisTime(day.Date + within(day.MaxTime))),
                               day.MaxValue * static_cast<double>(Coefficient)));
    }
    // Set as a whole list, so that the series announces one change instead of one per point.
    PointSeries[DailyMin]->replace(minimum);
    PointSeries[DailyMax]->replace(maximum);
}

void ChannelChart::addEvents(const ChannelRecords& records, const EventYear& year) {
    const double nominal = nominalVolts(ChannelIndex);
    std::array<QList<QPointF>, PointSeriesCount> points;
    std::set<TDateTime> powerOnMoments;
    AxisClock axisTime;
    for (int kind = rkDips; kind <= rkExcursionValues; ++kind)
        for (const TIntArch& record : records.list(kind)) {
            // The year is settled here, before anything compares moments: the power-on set, the
            // points and the sources all use the placed time.
            const TDateTime at = year.place(record.DateTime);
            // The order of the tests decides. A power-on is recognised in any list; then
            // everything in the excursion values list counts as such whatever its code; only then
            // do the in and out codes matter, an out being a dip or an excursion by the list it
            // stands in. What is left stays Unknown.
            Points target = Unknown;
            double volts = record.Value * static_cast<double>(Coefficient);
            if (record.Event == ecPowerOn) {
                // An all-channel power-on stands in every list: one marker per moment.
                if (!powerOnMoments.insert(at).second)
                    continue;
                target = PowerOns;
                volts = nominal; // it has no value: shown on the nominal line
            } else if (kind == rkExcursionValues)
                target = ExcursionValues;
            else if (record.Event == ecBackInTolerance)
                target = BackIns;
            else if (record.Event == ecOutOfTolerance)
                target = kind == rkDips ? Dips : Outs;
            // These two lists must grow together: the point's index is later used to find its
            // source.
            points[target].append(QPointF(static_cast<qreal>(axisTime(at)), volts));
            EventSources[target].push_back({kind, record, at});
        }
    for (int i = Dips; i < PointSeriesCount; ++i)
        PointSeries[static_cast<std::size_t>(i)]->replace(points[static_cast<std::size_t>(i)]);

    // One line that runs along the nominal and drops to each dip's residual and back.
    QList<QPointF> dips = points[Dips];
    // Sorts a copy. The marker series keeps the record order, because its indices must still match
    // EventSources.
    std::sort(dips.begin(), dips.end(),
              [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    QList<QPointF> bars;
    bars.reserve(dips.size() * 3);
    // Three points per dip: with a nominal of 220 V and a residual of 180 V at time t they are (t,
    // 220), (t, 180), (t, 220). The line then runs level to the next dip.
    for (const QPointF& dip : dips)
        bars << QPointF(dip.x(), nominal) << dip << QPointF(dip.x(), nominal);
    DipBars = new QLineSeries;
    DipBars->setPen(QPen(styles[Dips].color, 1));
    DipBars->replace(bars);
    Density = new QLineSeries;
    Density->setName(QStringLiteral("Плотность событий"));
    Density->setPen(QPen(QColor(0x60, 0x60, 0x60, 0xc0), 2));
}

// When the events in view outnumber the plot's pixels their markers would merge into bands:
// then a bar per two pixels gives their count, up to a fifth of the plot's height, instead.
void ChannelChart::showDensity() {
    const double from = XAxis->min();
    const double to = XAxis->max();
    // Before the first layout the plot has no width; 600 pixels stand in, which gives 300 bins.
    const qreal width = plotArea().width() > 0 ? plotArea().width() : 600;
    const int bins = std::max(1, static_cast<int>(width / 2));
    std::vector<int> counts(static_cast<std::size_t>(bins), 0);
    int inView = 0;
    // Starts at Dips, which leaves out the daily lines: they are neither counted nor hidden.
    for (int i = Dips; i < PointSeriesCount; ++i)
        if (const QXYSeries* series = PointSeries[static_cast<std::size_t>(i)])
            for (const QPointF& p : series->points())
                if (p.x() >= from && p.x() <= to) {
                    ++inView;
                    // A point exactly on the right edge would fall into bin number bins, one past
                    // the end, so it goes into the last one.
                    const auto bin = static_cast<std::size_t>(
                        std::min<double>(bins - 1, (p.x() - from) / (to - from) * bins));
                    ++counts[bin];
                }
    const bool dense = inView > width;
    for (int i = Dips; i < PointSeriesCount; ++i)
        if (QXYSeries* series = PointSeries[static_cast<std::size_t>(i)])
            series->setVisible(!dense);
    DipBars->setVisible(!dense);
    if (!dense) {
        Density->clear();
        BinCounts.clear();
        return;
    }
    // The counts are kept only while the density is shown and are cleared with it, so an empty
    // list means that the markers are visible.
    BinCounts = counts;
    // At least 1, since dense means that some event was counted; the division below relies on it.
    const int most = *std::max_element(counts.begin(), counts.end());
    // The bars are measured in volts from the lower edge of the current voltage range, so that
    // range has to be set before this runs. With 200 to 250 V in view the fullest bin rises 10 V,
    // and one with half its count reaches 205 V.
    const double base = YAxis->min();
    const double tallest = (YAxis->max() - YAxis->min()) / 5;
    QList<QPointF> bars;
    bars.reserve(qsizetype(bins) * 3);
    for (int bin = 0; bin < bins; ++bin) {
        const double x = from + (bin + 0.5) * (to - from) / bins;
        const int count = counts[static_cast<std::size_t>(bin)];
        bars << QPointF(x, base) << QPointF(x, base + tallest * count / most) << QPointF(x, base);
    }
    Density->replace(bars);
}

// Setpoints are stored as percentages of the nominal: 90 % of 220 V is drawn and named as 198.0 V.
void ChannelChart::addReferenceLines(const TSettingsBlock& settings) {
    const auto c = static_cast<std::size_t>(ChannelIndex);
    const double nominal = nominalVolts(ChannelIndex);
    const auto setpointName = [&](const char* which, uint8_t percent) {
        return QStringLiteral("%1 %2 % ном. (%3 В)")
            .arg(QString::fromUtf8(which))
            .arg(percent)
            .arg(decimal(percent * nominal / 100, Locale));
    };
    Nominal = referenceLine(QStringLiteral("Номинал %1 В").arg(nominal), QColor(0x40, 0x40, 0x40),
                            Qt::DashLine);
    LowSetpoint = referenceLine(setpointName("Нижняя уставка", settings.LowSetpoint[c]),
                                QColor(0xd0, 0x60, 0x00), Qt::DotLine);
    HighSetpoint = referenceLine(setpointName("Верхняя уставка", settings.HighSetpoint[c]),
                                 QColor(0xa0, 0x00, 0x60), Qt::DotLine);
    // The order nominal, low, high must match the array of lines in findFullSpan.
    ReferenceVolts = {nominal, settings.LowSetpoint[c] * nominal / 100,
                      settings.HighSetpoint[c] * nominal / 100};
}

void ChannelChart::addLegend() {
    std::vector<ChartLegend::Entry> entries;
    // Markers have no pen but an image, lines a pen but no image, so both are passed. DipBars gets
    // no entry of its own, as it belongs to the dip markers.
    for (QXYSeries* series : PointSeries)
        if (series)
            entries.push_back({series->name(), series->pen(), series->lightMarker()});
    for (QLineSeries* line : {Nominal, LowSetpoint, HighSetpoint, Density})
        entries.push_back({line->name(), line->pen(), QImage()});
    LegendItem = new ChartLegend(this);
    LegendItem->SetFont(XAxis->labelsFont());
    LegendItem->SetEntries(std::move(entries));
}

// Fits the legend along the bottom edge and reserves its height as the lower margin, so that the
// plot ends above it.
void ChannelChart::resizeEvent(QGraphicsSceneResizeEvent* event) {
    const QSizeF size = event->newSize();
    const qreal side = 10;
    const qreal width = std::max(size.width() - 2 * side, 100.0);
    // A smaller font where the entries would take more than a quarter of the height.
    QFont font = XAxis->labelsFont();
    // A font given in pixels has no point size of its own: the one it is drawn at.
    qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
    qreal height = 0;
    for (;; points -= 0.5) {
        // Goes down in half points, and the limit stops it from any start: from 9.2 the sizes end
        // with 6.2 and then 6, not 5.7.
        font.setPointSizeF(std::max(points, smallestLegendPoints));
        LegendItem->SetFont(font);
        height = LegendItem->LayOut(width);
        if (height <= size.height() / 4 || points <= smallestLegendPoints)
            break;
    }
    LegendItem->setPos(side, size.height() - height - side / 2);
    // Set before the base class handles the event, so that its layout already knows the room the
    // legend takes.
    setMargins(QMargins(static_cast<int>(side), static_cast<int>(side / 2), static_cast<int>(side),
                        static_cast<int>(height + side)));
    QChart::resizeEvent(event);
}

void ChannelChart::findFullSpan() {
    // Starts inside out, so that the first point sets both ends. The reference lines have no
    // points yet and take no part.
    FullFrom = std::numeric_limits<double>::max();
    FullTo = std::numeric_limits<double>::lowest();
    for (const QXYSeries* series : PointSeries)
        if (series)
            for (const QPointF& p : series->points()) {
                FullFrom = std::min(FullFrom, p.x());
                FullTo = std::max(FullTo, p.x());
            }
    // Without points the limits are still inside out; today from midnight to midnight takes their
    // place.
    if (Empty) {
        FullFrom =
            static_cast<double>(QDateTime(QDate::currentDate(), QTime(0, 0)).toMSecsSinceEpoch());
        FullTo = FullFrom + msPerDay;
    }
    // A point on the very edge would be cut in half: margins of a few percent of the span.
    const double margin = std::max((FullTo - FullFrom) * 0.02, msPerDay / 24);
    FullFrom -= margin;
    FullTo += margin;
    // The reference lines span far beyond any zoom or pan, so they never end in view.
    const double reach = (FullTo - FullFrom) * 1000;
    const std::array<QLineSeries*, 3> lines{Nominal, LowSetpoint, HighSetpoint};
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i]->replace({QPointF(FullFrom - reach, ReferenceVolts[i]),
                           QPointF(FullTo + reach, ReferenceVolts[i])});
}

void ChannelChart::ShowAll() {
    ShowTime(FullFrom, FullTo);
}

// ShowAll, ZoomTime and PanTime all end here. A span that is too short grows about its middle: 4
// seconds get 3 more on either side.
void ChannelChart::ShowTime(double fromMs, double toMs) {
    // Ten seconds at least: the device's clock counts whole seconds.
    const double span = std::max(toMs - fromMs, shortestSpanMs);
    const double middle = (fromMs + toMs) / 2;
    XAxis->setRange(middle - span / 2, middle + span / 2);
    // The range has to be set first, since all three read it back from the axis. fitVoltage
    // replaces any voltage zoom, and showDensity comes last because its bars stand on the voltage
    // range just fitted.
    labelTime();
    fitVoltage();
    showDensity();
}

// The least span is 0.2 V, taken about the middle. That also covers bounds given in reverse, whose
// span would be negative.
void ChannelChart::ShowVoltage(double from, double to) {
    const double span = std::max(to - from, 0.2);
    const double middle = (from + to) / 2;
    YAxis->setRange(middle - span / 2, middle + span / 2);
    labelVoltage();
}

// The given moment keeps its place on the screen: 0..100 s zoomed by 0.5 about 25 s becomes
// 12.5..62.5 s, with 25 s still a quarter of the way in. Factors below 1 zoom in. At the shortest
// span ShowTime widens about the middle instead, so the moment may shift.
void ChannelChart::ZoomTime(double factor, double aboutMs) {
    ShowTime(aboutMs - (aboutMs - XAxis->min()) * factor,
             aboutMs + (XAxis->max() - aboutMs) * factor);
}

void ChannelChart::ZoomVoltage(double factor, double aboutVolts) {
    ShowVoltage(aboutVolts - (aboutVolts - YAxis->min()) * factor,
                aboutVolts + (YAxis->max() - aboutVolts) * factor);
}

// The view may leave the data: nothing holds it within the full span, and ShowAll brings it back.
void ChannelChart::PanTime(double deltaMs) {
    ShowTime(XAxis->min() + deltaMs, XAxis->max() + deltaMs);
}

// The reference lines and every point in the time range in view, with a margin.
void ChannelChart::fitVoltage() {
    const double from = XAxis->min();
    const double to = XAxis->max();
    // Starting from the reference lines keeps them in view and gives a usable range even when no
    // point lies in the time range.
    double low = *std::min_element(ReferenceVolts.begin(), ReferenceVolts.end());
    double high = *std::max_element(ReferenceVolts.begin(), ReferenceVolts.end());
    for (const QXYSeries* series : PointSeries)
        if (series)
            for (const QPointF& p : series->points())
                if (p.x() >= from && p.x() <= to) {
                    // Markers hidden in favour of the density count as well, so the voltage range
                    // does not jump when the display changes between the two.
                    low = std::min(low, p.y());
                    high = std::max(high, p.y());
                }
    // 198 to 238 V gets 2 V on each side and becomes 196..240. The half volt keeps some room where
    // all values lie close together.
    const double margin = std::max((high - low) * 0.05, 0.5);
    ShowVoltage(low - margin, high + margin);
}

namespace {

// Replaces an axis's labels, unless they are the same already: a new label set lays the
// chart out again, which would ask for labels again.
void setTicks(QCategoryAxis* axis, const std::vector<axis::Tick>& ticks) {
    QStringList labels;
    // The axis takes labels only at rising values above its start, so a tick at or below the lower
    // edge is left out. The same test must stand in the appending loop below, or the comparison
    // would look at other labels than those set.
    for (const axis::Tick& tick : ticks)
        if (tick.at > axis->min() && tick.at <= axis->max())
            labels << tick.label;
    if (labels == axis->categoriesLabels() && axis->startValue() == axis->min())
        return;
    for (const QString& label : axis->categoriesLabels())
        axis->remove(label);
    // Moved only once the old labels are gone, as existing ones would limit where the start may
    // go.
    axis->setStartValue(axis->min());
    for (const axis::Tick& tick : ticks)
        if (tick.at > axis->min() && tick.at <= axis->max())
            axis->append(tick.label, tick.at);
}

} // namespace

void ChannelChart::labelTime() {
    const QFontMetricsF metrics(XAxis->labelsFont());
    const qreal width = plotArea().width() > 0 ? plotArea().width() : 600;
    const double span = XAxis->max() - XAxis->min();
    // Compares the pixels of one step with the widest label and its gap: a one-day step in a
    // ten-day view of 600 pixels is 60 pixels, enough for a label of 40 but not for one of 45.
    const auto fits = [&](const axis::TimeTicks& candidate) {
        qreal widest = 0;
        for (const axis::Tick& tick : candidate.ticks)
            widest = std::max(widest, metrics.horizontalAdvance(tick.label));
        return static_cast<double>(candidate.stepMs) / span * width >= widest + labelGap;
    };
    // The most ticks whose widest label fits between two of them, found by halving: fewer
    // ticks mean a longer step, so whether they fit changes once along the count.
    int low = 2;
    // No more than one tick per 30 pixels is tried, 20 for a width of 600.
    int high = std::max(2, static_cast<int>(width / 30));
    // The smallest count is taken without asking whether it fits, so a very narrow plot still gets
    // labels.
    axis::TimeTicks ticks = axis::timeTicks(XAxis->min(), XAxis->max(), low, Locale);
    while (low < high) {
        // Rounded up so that the search always moves on: with 2 and 3 left it tries 3, while
        // rounding down would try 2 again and again.
        const int middle = (low + high + 1) / 2;
        axis::TimeTicks candidate = axis::timeTicks(XAxis->min(), XAxis->max(), middle, Locale);
        if (fits(candidate)) {
            low = middle;
            ticks = std::move(candidate);
        } else {
            high = middle - 1;
        }
    }
    if (XAxis->titleText() != ticks.caption)
        XAxis->setTitleText(ticks.caption);
    setTicks(XAxis, ticks.ticks);
}

void ChannelChart::labelVoltage() {
    const QFontMetricsF metrics(YAxis->labelsFont());
    const qreal height = plotArea().height() > 0 ? plotArea().height() : 300;
    // Each label gets 1.8 font heights: 300 pixels and a 15-pixel font give 27 pixels each, so 11
    // labels are asked for, and two at the least.
    const int fit = std::max(2, static_cast<int>(height / (metrics.height() * 1.8)));
    setTicks(YAxis, axis::valueTicks(YAxis->min(), YAxis->max(), fit, Locale));
}

// Gives -1 for a series that is not a point series, such as a reference line. Null is ruled out
// separately, because the slot of a dropped Unknown series is null and would be found.
int ChannelChart::seriesIndex(const QXYSeries* series) const {
    const auto found = std::find(PointSeries.begin(), PointSeries.end(), series);
    return found == PointSeries.end() || !series ? -1
                                                 : static_cast<int>(found - PointSeries.begin());
}

// Position and radius are in the chart's own coordinates. If no point is near enough, the default
// PointRef comes back.
ChannelChart::PointRef ChannelChart::PointAt(QPointF position, qreal radius) {
    PointRef nearest;
    // Squared distances are compared, which saves the roots. Starting from the radius squared
    // leaves out everything farther away.
    qreal best = radius * radius;
    for (QXYSeries* series : PointSeries) {
        // A hidden series cannot be hit: while the density is shown, only the daily lines answer.
        if (!series || !series->isVisible())
            continue;
        const QList<QPointF> points = series->points();
        for (qsizetype i = 0; i < points.size(); ++i) {
            const QPointF d = mapToPosition(points[i], series) - position;
            const qreal distance = QPointF::dotProduct(d, d);
            // On equal distance the later series wins, which is the one drawn on top.
            if (distance <= best) {
                best = distance;
                nearest = {series, static_cast<int>(i)};
            }
        }
    }
    return nearest;
}

QString ChannelChart::PointText(const QXYSeries* series, int index) const {
    const int which = seriesIndex(series);
    // Reference lines, null and negative indices have no record behind them and give an empty
    // text.
    if (which < 0 || index < 0)
        return {};
    const auto lines = [](const QString& title, const QStringList& header,
                          const QStringList& cells) {
        QString text = title;
        // Pairs captions with values and stops at the shorter list, so a missing cell drops its
        // line instead of reading past the end.
        for (qsizetype i = 0; i < header.size() && i < cells.size(); ++i)
            text += u'\n' + header[i] + QStringLiteral(": ") + cells[i];
        return text;
    };
    const auto title = [this](int kind) {
        return cell::kindCaption(kind) + QStringLiteral(" / ") + cell::channelCaption(ChannelIndex);
    };
    if (which == DailyMin || which == DailyMax) {
        if (static_cast<std::size_t>(index) >= Days.size())
            return {};
        const TExtArch& day = Days[static_cast<std::size_t>(index)];
        const double time = which == DailyMin ? day.MinTime : day.MaxTime;
        return summary::momentText(day.Date + time, Locale) + u'\n' +
               lines(title(rkDaily), cell::dailyHeader(), cell::dailyRow(day, Coefficient, Locale));
    }
    const auto& sources = EventSources[static_cast<std::size_t>(which)];
    if (static_cast<std::size_t>(index) >= sources.size())
        return {};
    const EventSource& source = sources[static_cast<std::size_t>(index)];
    // The heading shows the moment as placed in its year, the one the marker stands at, while the
    // row below is made from the record as stored.
    return summary::momentText(source.at, Locale) + u'\n' +
           lines(title(source.kind), cell::eventHeader(),
                 cell::eventRow(source.record, Coefficient, Locale));
}
