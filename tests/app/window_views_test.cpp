// The archive grids and the settings page filled from the store.
#include "ModalCloser.h"
#include "WindowFixture.h"

#include "data/DateTime.h"

namespace {

// Groups the thousands in the expected numbers; an ordinary space would look the same in a failure
// message but compare unequal.
const QString nbsp(QChar(0x00A0));

TDateTime at(int month, int day, int h, int m, int s) {
    return encodeDateTime(QDate(2000, month, day), QTime(h, m, s));
}

// Reads as many cells as the grid has columns, so comparing a row with a list also checks the
// column count.
QStringList row(const TStringGrid* grid, int r) {
    QStringList cells;
    for (int c = 0; c < grid->ColCount(); ++c)
        cells << grid->Cells(c, r);
    return cells;
}

class ArchiveViewTest : public WindowTest {
protected:
    // Calls the sheet's handler directly, so the window need not be visible. One tag picks both
    // the sheet and its grid, and grid stays null until the first call.
    void show(int tag) {
        form->ArchiveSheetShow(form->Sheets[tag]);
        grid = form->Grids[tag];
    }
    // Returns a reference into the store: a test's changes reach the grid only when the sheet is
    // filled again.
    std::vector<TIntArch>& events(int tag) { return form->Store->Archive.Events[tag]; }
    TStringGrid* grid = nullptr;
};

TEST_F(ArchiveViewTest, GridBeforeItsSheetIsShownHasFiveBlankRows) {
    EXPECT_EQ(form->StringGrid7->RowCount(), 5);
    EXPECT_EQ(form->StringGrid7->Cells(0, 0), "");
}

// Two rows are the header and one blank row, kept even without records. Tag 13 is a daily sheet,
// with five columns instead of three.
TEST_F(ArchiveViewTest, EmptyListShowsHeaderAndOneBlankRow) {
    show(5);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(row(grid, 0), QStringList({"Дата и время", "Тип события", "Напряжение"}));
    EXPECT_EQ(row(grid, 1), QStringList({"", "", ""}));
    show(13);
    EXPECT_EQ(row(grid, 0),
              QStringList({"Дата", "Время минимума", "Минимум", "Время максимума", "Максимум"}));
    EXPECT_EQ(grid->RowCount(), 2);
}

TEST_F(ArchiveViewTest, RecordsFillRowsInListOrderScaledByTheSheetsChannel) {
    // Tags 8 to 11 use coefficients 0 to 3. The first record's 2469 thus becomes 2469,0 at 1.0,
    // 1234,5 at 0.5, 0,0 at 0.0 and 24690,0 at 10.0.
    form->Store->Settings.Coefficient = {1.0f, 0.5f, 0.0f, 10.0f};
    // The same record on every channel, as an all-channel event is stored.
    const std::vector<TIntArch> list{{at(3, 2, 10, 0, 0), 3, 2469},
                                     {at(3, 1, 0, 0, 0), 12, 7},
                                     {at(2, 28, 23, 59, 59), 5, 100},
                                     {at(2, 27, 8, 0, 1), 4, 1}};
    for (int tag : {8, 9, 10, 11})
        events(tag) = list;

    struct Case {
        int tag;
        QString firstValue;
    };
    for (const Case& c : {Case{8, "2" + nbsp + "469,0"}, Case{9, "1" + nbsp + "234,5"},
                          Case{10, "0,0"}, Case{11, "24" + nbsp + "690,0"}}) {
        SCOPED_TRACE(c.tag);
        show(c.tag);
        ASSERT_EQ(grid->RowCount(), 5);
        EXPECT_EQ(row(grid, 1),
                  QStringList({"02.03.2000 10:00:00", "Выход за допуск", c.firstValue}));
        // This record is stamped at midnight, and its cell holds the date alone.
        EXPECT_EQ(row(grid, 2)[0], "01.03.2000");
        EXPECT_EQ(row(grid, 2)[1], "Вход в допуск");
        // For type 5 the value column repeats the event's name, and the stored 100 is not shown.
        EXPECT_EQ(row(grid, 3),
                  QStringList({"28.02.2000 23:59:59", "Включение питания", "Включение питания"}));
        EXPECT_EQ(row(grid, 4)[1], "Неизвестное событие");
    }
}

TEST_F(ArchiveViewTest, OneRecordLeavesNoBlankRow) {
    events(0) = {{at(1, 5, 6, 7, 8), 255, 1000}};
    show(0);
    ASSERT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(row(grid, 1),
              QStringList({"05.01.2000 06:07:08", "Неизвестное событие", "1" + nbsp + "000,0"}));
}

// Six records give seven rows with the header. After the cut to two, the refill must shrink the
// grid to three and leave nothing of the old fourth row.
TEST_F(ArchiveViewTest, RefillKeepsOnlyTheCurrentRows) {
    events(1) = std::vector<TIntArch>(6, TIntArch{at(1, 1, 1, 1, 1), 3, 1});
    show(1);
    ASSERT_EQ(grid->RowCount(), 7);
    events(1).resize(2);
    show(1);
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->Cells(0, 3), "");
}

TEST_F(ArchiveViewTest, DailySheetShowsDateTimesAndScaledExtremes) {
    form->Store->Settings.Coefficient[2] = 1.1f;
    // Tag 14 shows Daily[2]. Times are fractions of a day: 0.25 is 06:00:00, and 0.75 plus one
    // second, 1 / 86400, is 18:00:01. The coefficient 1.1 turns 180 into 198,0 and 2000 into
    // 2200,0.
    form->Store->Archive.Daily[2] = {
        {encodeDate(QDate(2026, 3, 4)), 0.25, 180, 0.75 + 1.0 / 86400, 2000}};
    show(14);
    ASSERT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(row(grid, 1),
              QStringList({"04.03.2026", "06:00:00", "198,0", "18:00:01", "2" + nbsp + "200,0"}));
}

TEST_F(ArchiveViewTest, TagOutsideTheListsShowsIndexError) {
    TTabSheet stray;
    stray.Tag = 16;
    const int rowsBefore = form->StringGrid1->RowCount();
    // Must exist before the handler runs, since a modal box would otherwise hold up the test.
    ModalCloser closer;
    form->ArchiveSheetShow(&stray);
    ASSERT_EQ(closer.boxes.size(), 1);
    EXPECT_EQ(closer.boxes[0].text, "Index Error!!!");
    EXPECT_EQ(form->StringGrid1->RowCount(), rowsBefore);
}

TEST_F(ArchiveViewTest, RefreshPageRebuildsOnlyTheSheetOnView) {
    form->glPageControl1->setCurrentIndex(1);
    form->glPageControl3->setCurrentIndex(2);
    // The records arrive after the tabs are chosen, so only RefreshPage can bring them into a
    // grid. Outer tab 1 and inner tab 2 lead to tag 1 * 4 + 2 = 6, which is StringGrid7; tag 4 is
    // on the same outer tab but hidden, so StringGrid5 stays blank.
    events(6) = {{at(1, 1, 1, 1, 1), 3, 1}};
    events(4) = {{at(1, 1, 1, 1, 1), 3, 1}};
    form->RefreshPage();
    EXPECT_EQ(form->StringGrid7->RowCount(), 2);
    EXPECT_EQ(form->StringGrid7->Cells(1, 1), "Выход за допуск");
    EXPECT_EQ(form->StringGrid5->Cells(1, 1), "");
}

TEST_F(ArchiveViewTest, ChangingTheOuterTabShowsItsActiveSheet) {
    showWindow();
    // Index 8 is the first sheet of outer tab 2. The record has to be stored before the tab
    // changes, because the change fills the grid.
    events(12 - 4) = {{at(1, 1, 1, 1, 1), 12, 1}};
    form->glPageControl1->setCurrentIndex(2);
    EXPECT_EQ(form->StringGrid9->Cells(1, 1), "Вход в допуск");
    EXPECT_EQ(form->StringGrid1->RowCount(), 2) << "the first sheet was filled on first show";
}

// The order is fixed: address and period, then for each channel its low setpoint, high setpoint,
// coefficient and zero level. Expected lists must follow it.
QStringList settingsTexts(const TMainForm& f) {
    QStringList texts{f.Label3->text(), f.Label5->text()};
    for (QLabel* l :
         {f.Label8, f.Label10, f.Label12, f.Label14, f.Label16, f.Label18, f.Label20, f.Label22,
          f.Label24, f.Label26, f.Label28, f.Label30, f.Label32, f.Label34, f.Label36, f.Label38})
        texts << l->text();
    return texts;
}

TEST_F(WindowTest, SettingsPageShowsTheStoreDefaults) {
    form->TabSheet5Show(nullptr);
    QStringList expected{"1", "1"};
    for (int channel = 0; channel < 4; ++channel)
        expected << "90"
                 << "110"
                 << "1,00"
                 << "500";
    EXPECT_EQ(settingsTexts(*form), expected);
}

TEST_F(WindowTest, SettingsPageFormatsEachValueInItsChannelsLabels) {
    // Mostly different values per channel, so that a value in the wrong label shows up. The
    // coefficient 0.004 rounds to 0,00 at two decimals.
    TSettingsBlock& s = form->Store->Settings;
    s.DeviceAddress = 255;
    s.ArchivePeriod = 60;
    s.LowSetpoint = {1, 2, 3, 4};
    s.HighSetpoint = {255, 6, 7, 8};
    s.Coefficient = {1234.5f, 0.004f, 0.0f, 1.08f};
    s.ZeroLevel = {65535, 0, 10, 20};
    form->TabSheet5Show(form.get());
    EXPECT_EQ(settingsTexts(*form),
              QStringList({"255", "60", "1", "255", "1" + nbsp + "234,50", "65535", "2", "6",
                           "0,00", "0", "3", "7", "0,00", "10", "4", "8", "1,08", "20"}));
}

TEST_F(WindowTest, SettingsPageCaptionsAndPlaces) {
    showWindow();
    // The page has to be opened before its labels are used: Label2 is tested for null first, and
    // the assertion stops the test before the pointers below are followed.
    form->glPageControl1->setCurrentIndex(4);
    ASSERT_TRUE(form->Label2 && form->Label2->isVisible()) << "made on the page's first show";
    EXPECT_EQ(form->Label2->text(), "Адрес прибора:");
    EXPECT_EQ(form->Label13->text(), "Уровень нуля:");
    EXPECT_EQ(form->Label13->geometry(), QRect(16, 64, 89, 13));
    EXPECT_EQ(form->Label35->text(), "Коэфициент:");
    EXPECT_EQ(form->Label36->parentWidget(), form->GroupBox4);
    EXPECT_EQ(form->GroupBox4->geometry(), QRect(168, 128, 153, 89));
    EXPECT_EQ(form->GroupBox3->title(), "Канал 3 - 110 В");
}

TEST_F(WindowTest, RefreshPageOnTheSettingsTabFillsThePage) {
    form->glPageControl1->setCurrentIndex(4);
    // Changed while the tab is already current, so the 42 can come only from RefreshPage and not
    // from switching tabs.
    form->Store->Settings.ArchivePeriod = 42;
    form->RefreshPage();
    EXPECT_EQ(form->Label5->text(), "42");
}

} // namespace
