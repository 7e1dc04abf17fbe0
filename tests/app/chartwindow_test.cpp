// The "Графики" window: opened from the menu, filled from a demo read, hovered, zoomed, saved.
#include "ModalCloser.h"
#include "SimLine.h"
#include "WindowFixture.h"

#include "app/ChartWindow.h"
#include "data/CellText.h"
#include "data/ChannelSummary.h"
#include "data/DateTime.h"
#include "data/EventCodes.h"
#include "data/EventYear.h"
#include "data/SummaryText.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QToolTip>
#include <QXmlStreamReader>
#include <algorithm>

namespace {

class ChartWindowTest : public WindowTest {
protected:
    // Returns null after a recorded failure, since ASSERT cannot be used in a function with a
    // result; callers assert on the pointer before they use it.
    TChartWindow* openCharts() {
        form->N14->trigger();
        auto* charts = static_cast<TChartWindow*>(form->ChartWindow);
        EXPECT_TRUE(charts);
        if (charts) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(charts));
        }
        return charts;
    }

    // The simulated device lives until this function returns, so the read must finish here. The
    // closer keeps an unexpected box from blocking the wait, which runs the event loop for up to
    // 20 seconds.
    void readDemoDevice() {
        auto device = wireDevice(*form, sim::Options{});
        ModalCloser closer;
        form->ToolButton7->click();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form->Busy(); }, 20000));
        ASSERT_EQ(form->Store->ErrorCode, 0);
    }

    // Keeps the order of the list, on which the comparison of first and last points relies.
    std::vector<TIntArch> eventsOf(int kind, int channel, uint8_t code) const {
        std::vector<TIntArch> records;
        for (const TIntArch& r :
             form->Store->Archive.Events[static_cast<std::size_t>(ListIndex(kind, channel))])
            if (r.Event == code)
                records.push_back(r);
        return records;
    }

    // Builds the expected tooltip: the title, then one "header: cell" line for each column. There
    // must be at least as many cells as headers.
    QString cellLines(const QString& title, const QStringList& header, const QStringList& cells) {
        QString text = title;
        for (qsizetype i = 0; i < header.size(); ++i)
            text += u'\n' + header[i] + QStringLiteral(": ") + cells[i];
        return text;
    }

    // The mouse comes to rest over a point of the chart.
    void moveMouse(TChartWindow* charts, QPoint at) {
        // A graphics view receives its mouse events through the viewport, so the event goes there
        // and not to the view.
        QWidget* viewport = charts->View->viewport();
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }

    // Goes from a value in the series' axes to the chart, then the scene, then a pixel of the
    // viewport. The result is rounded to whole pixels, so it can lie slightly off the point.
    QPoint viewPosition(TChartWindow* charts, QXYSeries* series, QPointF value) {
        const QPointF scene =
            charts->View->Chart()->mapToScene(charts->View->Chart()->mapToPosition(value, series));
        return charts->View->mapFromScene(scene);
    }
};

// The series hold the lists' points: their counts, and the oldest and newest values.
TEST_F(ChartWindowTest, SeriesHoldTheDemoReadsPoints) {
    showWindow();
    readDemoDevice();
    TChartWindow* charts = openCharts();
    ASSERT_TRUE(charts);
    const TQV& store = *form->Store;
    // Used to place event dates in the year in which the chart draws them, which can differ from
    // the year in the record.
    const EventYear year = EventYear::of(store.Archive, store.ReadAt);
    for (int channel = 0; channel < ChannelCount; ++channel) {
        // Switching the tab refills the chart, so the chart and its series are fetched again after
        // it.
        charts->ChannelTabs->setCurrentIndex(channel);
        EXPECT_EQ(charts->ChannelTabs->tabText(channel), cell::channelCaption(channel));
        ChannelChart* chart = charts->View->Chart();
        ASSERT_EQ(chart->Channel(), channel);
        EXPECT_EQ(chart->title(), cell::channelCaption(channel));
        const double coefficient = store.Settings.Coefficient[static_cast<std::size_t>(channel)];

        // A sorted copy, because the daily series run from the oldest day to the newest whatever
        // the order of the list.
        auto days = store.Archive.Daily[static_cast<std::size_t>(channel)];
        std::sort(days.begin(), days.end(),
                  [](const TExtArch& a, const TExtArch& b) { return a.Date < b.Date; });
        QXYSeries* minimum = chart->Series(ChannelChart::DailyMin);
        QXYSeries* maximum = chart->Series(ChannelChart::DailyMax);
        ASSERT_EQ(minimum->count(), static_cast<int>(days.size()));
        ASSERT_EQ(maximum->count(), static_cast<int>(days.size()));
        // The archive holds raw readings; the chart shows them multiplied by the channel's
        // coefficient.
        EXPECT_DOUBLE_EQ(minimum->at(0).y(), days.front().MinValue * coefficient);
        EXPECT_DOUBLE_EQ(maximum->at(maximum->count() - 1).y(), days.back().MaxValue * coefficient);
        // A day's point sits at the moment of its extreme, not at midnight: the time is a fraction
        // of a day, so 0.25 means 06:00.
        EXPECT_EQ(minimum->at(0).x(),
                  ChannelChart::AxisTime(days.front().Date + days.front().MinTime));

        // A dip list holds both the start of a dip and the return to tolerance, so the records are
        // split by code before counting.
        const auto dips = eventsOf(rkDips, channel, ecOutOfTolerance);
        QXYSeries* dipSeries = chart->Series(ChannelChart::Dips);
        ASSERT_EQ(dipSeries->count(), static_cast<int>(dips.size())) << channel;
        if (!dips.empty()) {
            // In list order: newest first.
            EXPECT_DOUBLE_EQ(dipSeries->at(0).y(), dips.front().Value * coefficient);
            EXPECT_EQ(dipSeries->at(0).x(),
                      ChannelChart::AxisTime(year.place(dips.front().DateTime)));
            EXPECT_DOUBLE_EQ(dipSeries->at(dipSeries->count() - 1).y(),
                             dips.back().Value * coefficient);
        }
        EXPECT_EQ(chart->Series(ChannelChart::Outs)->count(),
                  static_cast<int>(eventsOf(rkExcursions, channel, ecOutOfTolerance).size()));
        // Returns to tolerance from dips and from excursions share one series, hence the sum.
        EXPECT_EQ(chart->Series(ChannelChart::BackIns)->count(),
                  static_cast<int>(eventsOf(rkDips, channel, ecBackInTolerance).size() +
                                   eventsOf(rkExcursions, channel, ecBackInTolerance).size()));
        EXPECT_EQ(chart->Series(ChannelChart::ExcursionValues)->count(),
                  static_cast<int>(store.Archive.Count(ListIndex(rkExcursionValues, channel))));
        const ChannelSummary summary =
            summarizeChannel(store.Archive, store.Settings, channel, store.ReadAt);
        EXPECT_EQ(chart->Series(ChannelChart::PowerOns)->count(), summary.powerOns);
        // The demo data give this kind no series, and Series answers null for it.
        EXPECT_EQ(chart->Series(ChannelChart::Unknown), nullptr);

        // The reference lines: nominal and setpoints in percent of it.
        const double nominal = nominalVolts(channel);
        EXPECT_DOUBLE_EQ(chart->NominalLine()->at(0).y(), nominal);
        // Setpoints are stored in percent of nominal: 90 % of 220 V puts the line at 198 V.
        EXPECT_DOUBLE_EQ(chart->LowSetpointLine()->at(0).y(),
                         store.Settings.LowSetpoint[static_cast<std::size_t>(channel)] * nominal /
                             100);
        EXPECT_TRUE(chart->LowSetpointLine()->name().contains(QStringLiteral("% ном.")));

        // Column 1 of the table must follow the order of summary::values row by row.
        const QStringList values = summary::values(summary, store.Settings, form->Locale);
        for (int line = 0; line < values.size(); ++line)
            EXPECT_EQ(charts->SummaryTable->item(line, 1)->text(), values[line]) << line;
    }
    EXPECT_TRUE(charts->DipClassNote->text().contains(QStringLiteral("ориентировочная")));
}

TEST_F(ChartWindowTest, HoverShowsTheRecordsGridTexts) {
    // With this coefficient the raw 150 below becomes 165.0 V, which the Russian locale writes as
    // "165,0".
    form->Store->Settings.Coefficient[0] = 1.1f;
    // The event is dated 2000, while the daily rows below are of 2026; they give the year in which
    // the chart places it.
    form->Store->Archive.Events[0] = {{encodeDateTime(QDate(2000, 3, 9), QTime(0, 0, 9)), 3, 150}};
    form->Store->Archive.Daily[0] = {{encodeDate(QDate(2026, 3, 1)), 0.25, 190, 0.75, 230},
                                     {encodeDate(QDate(2026, 3, 20)), 0.25, 195, 0.75, 225}};
    showWindow();
    TChartWindow* charts = openCharts();
    ASSERT_TRUE(charts);
    ChannelChart* chart = charts->View->Chart();
    QXYSeries* dips = chart->Series(ChannelChart::Dips);
    ASSERT_EQ(dips->count(), 1);
    moveMouse(charts, viewPosition(charts, dips, dips->at(0)));
    // The moment as the chart places it, in 2026, then the grid's texts, in 2000.
    const QString expected =
        QStringLiteral("09.03.2026 00:00:09\n") +
        cellLines(QStringLiteral("Напряжения провалов / Канал 1 - ~220 В"), cell::eventHeader(),
                  cell::eventRow(form->Store->Archive.Events[0][0], 1.1f, form->Locale));
    // Waits for the text first; the comparison after it prints both texts if the wait ran out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QToolTip::text() == expected; }, 2000));
    EXPECT_EQ(QToolTip::text(), expected);
    EXPECT_TRUE(expected.contains(QStringLiteral("165,0")));
    // A few pixels off the point, and a while later, the text stays.
    const QPoint onDip = viewPosition(charts, dips, dips->at(0));
    // The longest of these offsets is a little over four pixels, so the hover must catch points at
    // least that far away.
    for (const QPoint off : {QPoint(1, 0), QPoint(3, 2), QPoint(-4, 1)}) {
        moveMouse(charts, onDip + off);
        QTest::qWait(100);
        EXPECT_TRUE(QToolTip::isVisible()) << off.x() << "," << off.y();
        EXPECT_EQ(QToolTip::text(), expected);
    }

    QXYSeries* maximum = chart->Series(ChannelChart::DailyMax);
    // The second day has its maximum at 0.75 of the day, which gives the 18:00:00 expected below.
    moveMouse(charts, viewPosition(charts, maximum, maximum->at(1)));
    const QString daily =
        QStringLiteral("20.03.2026 18:00:00\n") +
        cellLines(QStringLiteral("Суточные значения / Канал 1 - ~220 В"), cell::dailyHeader(),
                  cell::dailyRow(form->Store->Archive.Daily[0][1], 1.1f, form->Locale));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QToolTip::text() == daily; }, 2000));
    EXPECT_EQ(QToolTip::text(), daily);

    moveMouse(charts, QPoint(2, 2)); // away from every point
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}

TEST_F(ChartWindowTest, WheelZoomsTimeAboutTheCursorDragPansDoubleClickResets) {
    form->Store->Archive.Daily[1] = {{encodeDate(QDate(2026, 3, 1)), 0.25, 190, 0.75, 230},
                                     {encodeDate(QDate(2026, 3, 30)), 0.25, 195, 0.75, 225}};
    showWindow();
    TChartWindow* charts = openCharts();
    ASSERT_TRUE(charts);
    charts->ChannelTabs->setCurrentIndex(1);
    ChannelChart* chart = charts->View->Chart();
    QCategoryAxis* time = chart->TimeAxis();
    QCategoryAxis* volts = chart->VoltageAxis();
    const auto span = [time] { return time->max() - time->min(); };
    const double whole = span();
    const double wholeVolts = volts->max() - volts->min();
    // The plot area in viewport pixels, the coordinates that mouse and wheel events use.
    const QRect plot =
        charts->View->mapFromScene(chart->mapToScene(chart->plotArea())).boundingRect();
    const QPoint quarter(plot.left() + plot.width() / 4, plot.center().y());
    // The way of viewPosition in reverse: from the pixel to the scene, the chart and the moment on
    // the time axis.
    const double underCursor =
        chart->mapToValue(chart->mapFromScene(charts->View->mapToScene(quarter))).x();
    // An angle delta of 120 is one notch of an ordinary wheel, turned away from the user.
    const auto wheel = [&](QPoint at, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(at, charts->View->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(charts->View->viewport(), &event);
    };

    wheel(quarter, Qt::NoModifier);
    // One notch leaves 80 % of the span: 100 hours would become 80.
    EXPECT_NEAR(span(), whole * 0.8, whole * 0.01);
    // The moment under the cursor stays under it, a quarter into the plot.
    EXPECT_NEAR((underCursor - time->min()) / span(), 0.25, 0.02);
    // Ctrl zooms voltage alone.
    const double zoomedSpan = span();
    // The span must stay exactly equal, while the voltage range shrinks by at least a tenth.
    wheel(plot.center(), Qt::ControlModifier);
    EXPECT_EQ(span(), zoomedSpan);
    EXPECT_LT(volts->max() - volts->min(), wholeVolts * 0.9);

    // Dragging a quarter of the plot to the right shows what lay a quarter span earlier.
    const double before = time->min();
    QTest::mousePress(charts->View->viewport(), Qt::LeftButton, Qt::NoModifier, plot.center());
    QTest::mouseMove(charts->View->viewport(), plot.center() + QPoint(plot.width() / 4, 0));
    QTest::mouseRelease(charts->View->viewport(), Qt::LeftButton, Qt::NoModifier,
                        plot.center() + QPoint(plot.width() / 4, 0));
    // The axis now starts a quarter of the zoomed span earlier; the 2 % allows for whole-pixel
    // mouse positions.
    EXPECT_NEAR(before - time->min(), span() / 4, span() * 0.02);
    EXPECT_EQ(span(), zoomedSpan);

    // One double click undoes both zooms and the pan. The time range returns exactly, the voltage
    // range to within rounding.
    QTest::mouseDClick(charts->View->viewport(), Qt::LeftButton, Qt::NoModifier, plot.center());
    EXPECT_EQ(span(), whole);
    EXPECT_NEAR(volts->max() - volts->min(), wholeVolts, 1e-9);
}

// Zoomed in to an hour, then to a minute: round steps of the span, time-of-day labels, the
// date in the axis caption, and the voltage range fitted to the data in view.
TEST_F(ChartWindowTest, ZoomedInTheAxisReadsTimesOfDay) {
    // One dip a minute, seven seconds past it, with values that cycle through 150..156 as minute %
    // 7 runs from 0 to 6.
    auto& dips = form->Store->Archive.Events[0];
    for (int minute = 0; minute < 60; ++minute)
        dips.push_back({encodeDateTime(QDate(2000, 3, 14), QTime(14, minute, 7)), 3,
                        static_cast<uint16_t>(150 + minute % 7)});
    // Both days lie outside the hour shown later. Their 250 V maximum would push the axis past the
    // limit checked below if data out of view counted.
    form->Store->Archive.Daily[0] = {{encodeDate(QDate(2026, 3, 1)), 0.25, 190, 0.75, 250},
                                     {encodeDate(QDate(2026, 3, 20)), 0.25, 195, 0.75, 225}};
    showWindow();
    TChartWindow* charts = openCharts();
    ASSERT_TRUE(charts);
    ChannelChart* chart = charts->View->Chart();
    // The axis counts milliseconds since the epoch, so an hour is 3600e3; the moment is taken in
    // local time, like the labels.
    const double from =
        static_cast<double>(QDateTime(QDate(2026, 3, 14), QTime(14, 0)).toMSecsSinceEpoch());
    chart->ShowTime(from, from + 3600e3);
    QCategoryAxis* time = chart->TimeAxis();
    EXPECT_EQ(time->titleText(), QStringLiteral("Время, 14.03.2026"));
    const QStringList hour = time->categoriesLabels();
    ASSERT_GE(hour.size(), 3);
    // Labels fall on multiples of five minutes; 15:00 is the right edge of the range and may carry
    // one too.
    for (const QString& label : hour)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^14:[0-5][05]$")).match(label).hasMatch() ||
                    label == QStringLiteral("15:00"))
            << label.toStdString();
    // Only the dips of that hour are in view (150..156 V) and the setpoints (198, 242 V).
    EXPECT_GT(chart->VoltageAxis()->min(), 140);
    EXPECT_LT(chart->VoltageAxis()->max(), 250);
    for (const QString& label : chart->VoltageAxis()->categoriesLabels())
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+$")).match(label).hasMatch())
            << label.toStdString();

    // A minute's range needs seconds in its labels, on multiples of five, from 14:00:00 to
    // 14:01:00 at most.
    chart->ShowTime(from, from + 60e3);
    for (const QString& label : time->categoriesLabels())
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^14:0[01]:[0-5][05]$")).match(label).hasMatch())
            << label.toStdString();
}

TEST_F(ChartWindowTest, EmptyListsGiveAnEmptyChartWithACaptionAndNoBox) {
    showWindow();
    // Already watching when the window opens, so a box raised while it is being filled would be
    // recorded.
    ModalCloser closer;
    TChartWindow* charts = openCharts();
    ASSERT_TRUE(charts);
    for (int channel = 0; channel < ChannelCount; ++channel) {
        charts->ChannelTabs->setCurrentIndex(channel);
        ChannelChart* chart = charts->View->Chart();
        EXPECT_TRUE(chart->IsEmpty());
        EXPECT_EQ(chart->title(),
                  cell::channelCaption(channel) + QStringLiteral(": нет данных для графика"));
        // A kind of point may have no series at all, so null is accepted; a series that exists
        // must be empty.
        for (int i = 0; i < ChannelChart::PointSeriesCount; ++i)
            if (QXYSeries* series = chart->Series(static_cast<ChannelChart::Points>(i))) {
                EXPECT_EQ(series->count(), 0);
            }
    }
    // The closer looks every 10 ms, so this leaves it several chances to catch a late box.
    QTest::qWait(50);
    EXPECT_TRUE(closer.boxes.isEmpty());
}

TEST_F(ChartWindowTest, FollowsTheStoreAfterNewAndOpen) {
    // List 4 is drawn as Outs on the first tab, which the window shows when it opens.
    form->Store->Archive.Events[4] = {{encodeDateTime(QDate(2000, 3, 2), QTime(1, 0, 0)), 3, 250}};
    showWindow();
    TChartWindow* charts = openCharts();
    ASSERT_TRUE(charts);
    EXPECT_EQ(charts->View->Chart()->Series(ChannelChart::Outs)->count(), 1);
    EXPECT_EQ(charts->SummaryTable->item(1, 1)->text(), QStringLiteral("1"));
    form->ToolButton1->click(); // "Новый"
    // The window stays open and is refilled in place, so the same pointer is used before and after
    // the click.
    EXPECT_TRUE(charts->View->Chart()->IsEmpty());
    EXPECT_EQ(charts->SummaryTable->item(1, 1)->text(), QStringLiteral("0"));
}

TEST_F(ChartWindowTest, SavesTheChartOnViewAsPngAndSvgNamedAndCaptioned) {
    // Saved through a store of its own and then opened by the form, so that the window has an
    // archive name to build on.
    TQV opened;
    opened.Archive.Daily[0] = {{encodeDate(QDate(2026, 3, 1)), 0.25, 190, 0.75, 230},
                               {encodeDate(QDate(2026, 3, 20)), 0.25, 195, 0.75, 225}};
    // A folder apart from the one the pictures go to, so the two suggested folders can be told
    // apart.
    QDir(configDir.path()).mkdir(QStringLiteral("archives"));
    const QString archive = configDir.filePath(QStringLiteral("archives/station.qv"));
    ASSERT_TRUE(opened.SaveToFile(archive));
    showWindow();
    form->OpenArchiveFile(archive);
    TChartWindow* charts = openCharts();
    ASSERT_TRUE(charts);
    QString suggested;
    QString chosen;
    // Takes the place of the file dialog: it records the name offered and answers with chosen,
    // which is read at each click. Empty means cancelled.
    charts->ChooseSaveFile = [&](const QString& offered) {
        suggested = offered;
        return chosen;
    };
    // Cancelled: nothing written, nothing said; the name offered sits beside the archive.
    charts->SaveButton->click();
    const QString period = charts->View->Chart()->PeriodText();
    EXPECT_EQ(QFileInfo(suggested).absolutePath(), QFileInfo(archive).absolutePath());
    // The data start on 1 March, yet the name starts with 2026-02, because the range in view
    // begins before the first point.
    EXPECT_TRUE(
        QFileInfo(suggested).fileName().startsWith(QStringLiteral("station-канал1-2026-02")))
        << suggested.toStdString();
    EXPECT_TRUE(charts->SaveMessage->text().isEmpty());

    chosen = configDir.filePath(QStringLiteral("chart.png"));
    charts->SaveButton->click();
    // Reading the file back proves that a picture was written, at the size of the view on screen.
    const QImage image(chosen);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), charts->View->viewport()->size());
    EXPECT_EQ(charts->SaveMessage->text(), QStringLiteral("График сохранён: ") + chosen);
    // The next offer is in the folder of the last save; the window's own title is unchanged.
    charts->SaveButton->click();
    // chosen still names chart.png, so that click saved the same file again and the folder comes
    // from the save before it.
    EXPECT_EQ(QFileInfo(suggested).absolutePath(), QFileInfo(chosen).absolutePath());
    EXPECT_EQ(charts->View->Chart()->title(), cell::channelCaption(0));

    chosen = configDir.filePath(QStringLiteral("chart.svg"));
    charts->SaveButton->click();
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString text;
    // Gathers the character data of the whole SVG, so the archive's name and the period must be
    // there as text, not as outlines. atEnd is also true after a parse error, so the loop ends and
    // hasError tells the difference.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters())
            text += xml.text().toString();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("station.qv"))) << text.toStdString();
    // period was taken before the saves, so saving must not have moved the range in view.
    EXPECT_TRUE(text.contains(period)) << text.toStdString();

    ModalCloser closer;
    // /dev/null is not a folder, so no file can be created under it, whatever rights the test runs
    // with.
    chosen = QStringLiteral("/dev/null/chart.png");
    // The click returns only once the closer has shut the box with the error.
    charts->SaveButton->click();
    ASSERT_EQ(closer.boxes.size(), 1);
    EXPECT_EQ(closer.boxes[0].text, QStringLiteral("Не могу сохранить в файл!!!"));
}

} // namespace
