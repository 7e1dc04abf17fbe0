#pragma once
// The chart of one channel: the daily minimum and maximum as lines, the nominal voltage and
// the setpoints as horizontal lines, and the channel's events as markers, all on one time
// axis. It keeps copies of the records behind its points, so a point names its record's grid
// texts after the store has moved on.

#include "data/Records.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QLocale>
#include <QScatterSeries>
#include <QValueAxis>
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
    QDateTimeAxis* TimeAxis() const { return XAxis; }
    QValueAxis* VoltageAxis() const { return YAxis; }

    struct PointRef {
        QXYSeries* series = nullptr;
        int index = -1;
    };
    // The point drawn nearest to position (chart item coordinates), if it lies within radius
    // pixels of it.
    PointRef PointAt(QPointF position, qreal radius);
    // The grid texts of the record behind a point: its list's title, then "header: cell"
    // lines. Empty for a reference line or an index out of range.
    QString PointText(const QXYSeries* series, int index) const;

    // Milliseconds since the epoch of a store time, as the time axis counts.
    static qint64 AxisTime(TDateTime value);

private:
    struct EventSource {
        int kind;
        TIntArch record;
    };

    int ChannelIndex;
    float Coefficient;
    QLocale Locale;
    bool Empty = true;
    std::array<QXYSeries*, PointSeriesCount> PointSeries{};
    std::array<std::vector<EventSource>, PointSeriesCount> EventSources;
    std::vector<TExtArch> Days;
    std::array<double, 3> ReferenceVolts{}; // nominal, lower, upper setpoint
    QLineSeries* Nominal;
    QLineSeries* LowSetpoint;
    QLineSeries* HighSetpoint;
    QDateTimeAxis* XAxis;
    QValueAxis* YAxis;

    void addDaily(const ChannelRecords& records);
    void addEvents(const ChannelRecords& records, const EventYear& year);
    void addReferenceLines(const TSettingsBlock& settings);
    void setRanges();
    int seriesIndex(const QXYSeries* series) const;
};
