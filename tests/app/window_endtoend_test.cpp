// The window, the store and the driver against the simulated device: a whole-device read.
#include "ModalCloser.h"
#include "SimLine.h"
#include "WindowFixture.h"
#include "tests/support/ScenarioExpectation.h"

#include "data/CellText.h"
#include "data/DateTime.h"

#include <algorithm>

namespace {

// The records the scenario puts on one channel's list, as the window should show them.
std::vector<QStringList> expectedEventRows(const sim::ScenarioData& data, int kind, int channel,
                                           float coefficient, const QLocale& locale) {
    // The rows are formatted with the coefficient and locale the caller passes, so the comparison
    // with the grid turns on which records arrived.
    const TArchive expected = expectedArchive(data);
    std::vector<QStringList> rows;
    for (const TIntArch& record : expected.Events[ListIndex(kind, channel)])
        rows.push_back(cell::eventRow(record, coefficient, locale));
    return rows;
}

std::vector<QStringList> gridRows(const TStringGrid* grid) {
    std::vector<QStringList> rows;
    // Row 0 holds the headings. A grid without records still has a row 1, so this returns one row
    // for it, not none.
    for (int r = 1; r < grid->RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->ColCount(); ++c)
            cells << grid->Cells(c, r);
        rows.push_back(cells);
    }
    return rows;
}

// Takes a copy, so the caller's rows keep the order they are shown in.
std::vector<QStringList> sorted(std::vector<QStringList> rows) {
    std::sort(rows.begin(), rows.end());
    return rows;
}

TEST_F(WindowTest, DownloadAllFillsGridsAndSettingsFromTheDevice) {
    showWindow();
    // Held until the end of the test, because the read needs the device to go on answering.
    auto device = wireDevice(*form, sim::Options{});
    ModalCloser closer;
    form->ToolButton7->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !form->Busy(); }, 20000));

    QStringList boxTexts;
    for (const ShownBox& box : closer.boxes) {
        EXPECT_EQ(box.title, "Proba");
        boxTexts << box.text;
    }
    // The boxes are modal: the read gets past them only because ModalCloser closes them, and their
    // order is checked too.
    EXPECT_EQ(boxTexts, QStringList({"4", "3", "2", "1", "0"}));
    // The time taken differs from run to run, so the text is compared only up to it.
    EXPECT_TRUE(
        newestMessage().startsWith("25.12.2000 13:45:30 Данные приняты успешно. Время приема: "))
        << newestMessage().toStdString();
    EXPECT_EQ(newestImage(), 0);
    EXPECT_TRUE(form->glProgress1->isHidden());

    const sim::ScenarioData data = sim::scenarioData(sim::Scenario::Demo);
    for (int kind = 0; kind < 3; ++kind)
        for (int channel = 0; channel < 4; ++channel) {
            SCOPED_TRACE(kind * 4 + channel);
            // Both tabs are selected before the grid is read, since a change of page refreshes
            // what the page shows.
            form->glPageControl1->setCurrentIndex(kind);
            form->Pages[kind]->setCurrentIndex(channel);
            const auto expected = expectedEventRows(
                data, kind, channel, data.settings.coefficient[channel], form->Locale);
            // Four channels to a kind: kind 2, channel 1 is list 9, which is StringGrid10.
            const TStringGrid* grid = form->Grids[kind * 4 + channel];
            // An empty list leaves the headings and one row, which gridRows() would return as a
            // record.
            if (expected.empty()) {
                EXPECT_EQ(grid->RowCount(), 2);
                continue;
            }
            const auto shown = gridRows(grid);
            // Compared without regard to order, because records of the same time may stand either
            // way round.
            EXPECT_EQ(sorted(shown), sorted(expected));
            // Newest first.
            for (std::size_t r = 1; r < shown.size(); ++r) {
                // The order is checked on the store's list, where times are numbers; equal times
                // are allowed.
                const auto& list = form->Store->Archive.Events[kind * 4 + channel];
                EXPECT_GE(list[r - 1].DateTime, list[r].DateTime);
            }
        }

    for (int channel = 0; channel < 4; ++channel) {
        SCOPED_TRACE(channel);
        form->glPageControl1->setCurrentIndex(3);
        form->Pages[3]->setCurrentIndex(channel);
        const TStringGrid* grid = form->Grids[12 + channel];
        const auto& daily = data.daily[channel];
        // Three days give 4 rows with the headings; no days give 2, as the grid keeps one row.
        ASSERT_EQ(grid->RowCount(), static_cast<int>(std::max<std::size_t>(daily.size(), 1)) + 1);
        std::vector<QString> dates;
        for (const sim::DailyEntry& d : daily)
            dates.push_back(
                cell::dateText(encodeDate(QDate(2000 + d.year, d.month, d.day)), form->Locale));
        // Each date shown has to be one of the device's days; their order and the other columns
        // are not compared here.
        for (int r = 1; r < grid->RowCount(); ++r)
            EXPECT_NE(std::find(dates.begin(), dates.end(), grid->Cells(0, r)), dates.end());
    }

    form->glPageControl1->setCurrentIndex(4);
    // Each setting kept per channel is read for a different channel, 0 to 3, so a label wired to
    // the wrong one is likely to show.
    const sim::Settings& s = data.settings;
    EXPECT_EQ(form->Label3->text(), QString::number(s.deviceAddress));
    EXPECT_EQ(form->Label5->text(), QString::number(s.archivePeriod));
    EXPECT_EQ(form->Label8->text(), QString::number(s.lowSetpoint[0]));
    EXPECT_EQ(form->Label18->text(), QString::number(s.highSetpoint[1]));
    EXPECT_EQ(form->Label36->text(), cell::coefficientText(s.coefficient[3], form->Locale));
    EXPECT_EQ(form->Label30->text(), QString::number(s.zeroLevel[2]));

    EXPECT_FALSE(form->Busy());
    EXPECT_TRUE(form->ToolButton7->isEnabled());
    EXPECT_FALSE(form->Timer1->isActive());
}

} // namespace
