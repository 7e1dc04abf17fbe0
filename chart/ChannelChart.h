#pragma once
// The chart of one channel: the daily minimum and maximum as lines, the nominal voltage and
// the setpoints as horizontal lines, and the channel's events as markers, all on one time
// axis. It keeps copies of the records behind its points, so a point names its record's grid
// texts after the store has moved on. Both axes are labelled by data/AxisTicks at round steps
// of the visible span; the voltage range follows the data in view unless set on its own.

#include "ChartLegend.h"

#include "data/Records.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QLocale>
#include <array>
#include <optional>
#include <vector>

struct TArchive;
struct ChannelRecords;
class EventYear;

class ChannelChart : public QChart {
public:
    // The point series, in the order of the legend.
    enum Points { DailyMin, DailyMax, Dips, Outs, BackIns, PowerOns, ExcursionValues, Unknown };
    static constexpr int PointSeriesCount = 8;

    // readAt: the moment of the read when known, for the year of the events (EventYear).
    ChannelChart(const TArchive& archive, const TSettingsBlock& settings, int channel,
                 const QLocale& locale, std::optional<TDateTime> readAt = std::nullopt);

    int Channel() const { return ChannelIndex; }
    bool IsEmpty() const { return Empty; }
    QXYSeries* Series(Points points) const { return PointSeries[points]; }
    QLineSeries* NominalLine() const { return Nominal; }
    QLineSeries* LowSetpointLine() const { return LowSetpoint; }
    QLineSeries* HighSetpointLine() const { return HighSetpoint; }
    QCategoryAxis* TimeAxis() const { return XAxis; }
    QCategoryAxis* VoltageAxis() const { return YAxis; }
    const ChartLegend* Legend() const { return LegendItem; }
    // While the events in view outnumber the plot's pixels their markers are hidden and bars
    // give their count per two pixels: these counts, left to right; empty otherwise.
    const std::vector<int>& DensityCounts() const { return BinCounts; }

    // Names the device or file and the period in view after the channel in the title, as a
    // picture of the chart carries them: "Канал 2 - 220 В — demo.qv, 01.03.2026 – 30.03.2026".
    // An empty source leaves the channel alone.
    void SetSource(const QString& source);
    // The dates of the span in view: "01.03.2026 – 30.03.2026", or one date.
    QString PeriodText() const;

    // The whole span of the records, as first shown.
    void ShowAll();
    // Milliseconds since the epoch, local time; the voltage range follows the data in view.
    void ShowTime(double fromMs, double toMs);
    void ShowVoltage(double from, double to);
    // factor < 1 zooms in; about stays where it is.
    void ZoomTime(double factor, double aboutMs);
    void ZoomVoltage(double factor, double aboutVolts);
    void PanTime(double deltaMs);

    struct PointRef {
        QXYSeries* series = nullptr;
        int index = -1;
    };
    // The point drawn nearest to position (chart item coordinates), if it lies within radius
    // pixels of it.
    PointRef PointAt(QPointF position, qreal radius);
    // The moment of the point as the chart places it, then its record's grid texts: its list's
    // title, then "header: cell" lines. Empty for a reference line or an index out of range.
    QString PointText(const QXYSeries* series, int index) const;

    // Milliseconds since the epoch of a store time, as the time axis counts.
    static qint64 AxisTime(TDateTime value);

protected:
    void resizeEvent(QGraphicsSceneResizeEvent* event) override;

private:
    struct EventSource {
        int kind;
        TIntArch record;
        TDateTime at; // placed in the year of the daily values
    };

    int ChannelIndex;
    float Coefficient;
    QLocale Locale;
    bool Empty = true;
    QString ChannelTitle;
    std::array<QXYSeries*, PointSeriesCount> PointSeries{};
    std::array<std::vector<EventSource>, PointSeriesCount> EventSources;
    std::vector<TExtArch> Days;
    std::array<double, 3> ReferenceVolts{}; // nominal, lower, upper setpoint
    QLineSeries* Nominal;
    QLineSeries* LowSetpoint;
    QLineSeries* HighSetpoint;
    QCategoryAxis* XAxis;
    QCategoryAxis* YAxis;
    QLineSeries* DipBars = nullptr;
    QLineSeries* Density = nullptr;
    std::vector<int> BinCounts;
    ChartLegend* LegendItem;
    double FullFrom = 0;
    double FullTo = 0;

    void addDaily(const ChannelRecords& records);
    void addEvents(const ChannelRecords& records, const EventYear& year);
    void addReferenceLines(const TSettingsBlock& settings);
    void addLegend();
    void findFullSpan();
    void fitVoltage();
    void showDensity();
    void labelTime();
    void labelVoltage();
    int seriesIndex(const QXYSeries* series) const;
};
