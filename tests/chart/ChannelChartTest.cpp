// The chart of a channel on its own: axis times through daylight saving, and the texts of its
// legend in the chart's locale.
#include "chart/ChannelChart.h"
#include "data/DateTime.h"
#include "data/QV.h"

#include "chart/ChartPicture.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <numeric>

namespace {

// Every hour of every day of a year, also the hours that daylight saving skips or repeats:
// the chart's points sit where the local time axis puts each record.
TEST(ChannelChartTimes, DailyPointsSitAtTheirLocalTimeAllYear) {
    TArchive archive;
    const QDate first(2026, 1, 1);
    for (int day = 0; day < 365; ++day)
        archive.Daily[0].push_back({encodeDate(first.addDays(day)), (day % 24) / 24.0, 200,
                                    (day * 7 % 24 + 0.5) / 24.0, 230});
    ChannelChart chart(archive, TSettingsBlock{}, 0, QLocale::c());
    QXYSeries* minimum = chart.Series(ChannelChart::DailyMin);
    QXYSeries* maximum = chart.Series(ChannelChart::DailyMax);
    ASSERT_EQ(minimum->count(), 365);
    for (int day = 0; day < 365; ++day) {
        const TExtArch& record = archive.Daily[0][static_cast<std::size_t>(day)];
        const QDateTime minTime(dateOf(record.Date), timeOf(record.MinTime));
        const QDateTime maxTime(dateOf(record.Date), timeOf(record.MaxTime));
        ASSERT_EQ(static_cast<qint64>(minimum->at(day).x()), minTime.toMSecsSinceEpoch()) << day;
        ASSERT_EQ(static_cast<qint64>(maximum->at(day).x()), maxTime.toMSecsSinceEpoch()) << day;
    }
}

// "Открыть" twice appends the same records again: the chart draws each once.
TEST(ChannelChartRecords, AFileOpenedTwiceDrawsEachRecordOnce) {
    TArchive once;
    const TDateTime day = encodeDate(QDate(2000, 3, 9));
    once.Events[0] = {{day + 0.5, 3, 150}, {day + 0.25, 12, 220}, {day + 0.1, 3, 160}};
    once.Events[4] = {{day + 0.3, 3, 250}};
    once.Events[8] = {{day + 0.31, 3, 251}};
    once.Daily[0] = {{encodeDate(QDate(2026, 3, 9)), 0.25, 190, 0.75, 230}};
    TArchive twice = once;
    for (auto& list : twice.Events)
        list.insert(list.end(), list.begin(), list.end());
    twice.Daily[0].push_back(twice.Daily[0].front());
    const ChannelChart single(once, TSettingsBlock{}, 0, QLocale::c());
    const ChannelChart doubled(twice, TSettingsBlock{}, 0, QLocale::c());
    for (const auto points : {ChannelChart::DailyMin, ChannelChart::Dips, ChannelChart::Outs,
                              ChannelChart::BackIns, ChannelChart::ExcursionValues}) {
        EXPECT_EQ(doubled.Series(points)->count(), single.Series(points)->count()) << points;
        EXPECT_GT(single.Series(points)->count(), 0) << points;
    }
}

// The full archive of a channel at full view: more events than pixels, so their count per bin
// stands for them; zoomed to an hour they separate and show as points again.
TEST(ChannelChartDensity, DenseEventsShowAsCountsUntilTheySeparate) {
    TArchive archive;
    for (int n = 0; n < 4096; ++n)
        archive.Events[0].push_back({36526.0 + n / 100.0, static_cast<uint8_t>(n % 2 ? 12 : 3),
                                     static_cast<uint16_t>(150 + n % 60)});
    archive.Daily[0].push_back({encodeDate(QDate(2026, 12, 1)), 0.25, 190, 0.75, 230});
    ChannelChart chart(archive, TSettingsBlock{}, 0, QLocale::c());
    QImage image(900, 500, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    paintChart(chart, painter, QRectF(0, 0, 900, 500));
    const auto& counts = chart.DensityCounts();
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 4096);
    EXPECT_FALSE(chart.Series(ChannelChart::Dips)->isVisible());

    const double first = chart.Series(ChannelChart::Dips)->at(0).x();
    chart.ShowTime(first - 1800e3, first + 1800e3);
    EXPECT_TRUE(chart.DensityCounts().empty());
    EXPECT_TRUE(chart.Series(ChannelChart::Dips)->isVisible());
    EXPECT_TRUE(chart.Series(ChannelChart::BackIns)->isVisible());
}

// Under X the labels' font may come in pixels, without a point size: the legend still shows.
TEST(ChannelChartLegend, ShowsWithAFontGivenInPixels) {
    ChannelChart chart(TArchive{}, TSettingsBlock{}, 0, QLocale::c());
    QFont font = chart.TimeAxis()->labelsFont();
    font.setPixelSize(12);
    chart.TimeAxis()->setLabelsFont(font);
    QImage image(800, 500, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    paintChart(chart, painter, QRectF(0, 0, 800, 500));
    ASSERT_EQ(chart.Legend()->TextRects().size(), chart.Legend()->Entries().size());
    EXPECT_GT(chart.Legend()->boundingRect().height(), 0);
    EXPECT_LT(chart.plotArea().bottom(), chart.Legend()->pos().y());
}

TEST(ChannelChartTexts, LegendAndAxisFollowTheLocale) {
    TSettingsBlock settings;
    settings.LowSetpoint[3] = 88;
    ChannelChart chart(TArchive{}, settings, 3, QLocale(QLocale::Russian, QLocale::Russia));
    EXPECT_EQ(chart.LowSetpointLine()->name(), QStringLiteral("Нижняя уставка 88 % ном. (23,8 В)"));
    EXPECT_EQ(chart.NominalLine()->name(), QStringLiteral("Номинал 27 В"));
    QStringList legend;
    for (const ChartLegend::Entry& entry : chart.Legend()->Entries())
        legend << entry.text;
    EXPECT_TRUE(legend.contains(QStringLiteral("Нижняя уставка 88 % ном. (23,8 В)")));
    EXPECT_TRUE(legend.contains(QStringLiteral("Значение выхода")));
    EXPECT_TRUE(chart.IsEmpty());
}

} // namespace
