// The window after start-up, its wiring, the message box and the resize rule.
#include "ModalCloser.h"
#include "WindowFixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QScrollBar>
#include <QToolButton>
#include <functional>

namespace {

// Drives the main window with no simulated device wired to it and reads back what its controls
// hold and draw. Tests of geometry, focus or visible parts call showWindow() first, because the
// layout is settled only once the window is on view. After a resize or a refill they let the event
// loop run, so that the refit has taken place before they measure. The small functions between the
// tests measure pixels, column widths and tab places for them.
TEST_F(WindowTest, StartsWithOneInformationLineAndIdle) {
    ASSERT_EQ(form->ForMessage->count(), 1);
    EXPECT_TRUE(newestMessage().endsWith(QStringLiteral(" Программа загружена.")));
    EXPECT_EQ(newestImage(), 0);
    EXPECT_EQ(form->windowTitle(), "RO Zidave");
    EXPECT_EQ(form->glPageControl1->currentIndex(), 0);
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_EQ(form->CSpinEdit1->value(), 1);
    // isHidden() tells a control hidden on purpose from one whose window is not shown yet;
    // isVisible() would be false for both.
    EXPECT_TRUE(form->glProgress1->isHidden());
    EXPECT_FALSE(form->ForMessage->isHidden());
}

TEST_F(WindowTest, SheetsAndGridsCarryTheirListIndex) {
    for (int i = 0; i < ListCount; ++i) {
        SCOPED_TRACE(i);
        // The names run on from different starts: list 8 is TabSheet14 and StringGrid9.
        auto* sheet = form->findChild<TTabSheet*>(QStringLiteral("TabSheet%1").arg(i + 6));
        auto* grid = form->findChild<TStringGrid*>(QStringLiteral("StringGrid%1").arg(i + 1));
        ASSERT_TRUE(sheet && grid);
        EXPECT_EQ(form->Sheets[i], sheet);
        EXPECT_EQ(form->Grids[i], grid);
        EXPECT_EQ(sheet->Tag, i);
        EXPECT_EQ(grid->Tag, i);
        EXPECT_EQ(grid->DefaultRowHeight(), 18);
        // Lists 0 to 11 hold events in three columns, 12 to 15 the daily values in five.
        EXPECT_EQ(grid->ColCount(), i < 12 ? 3 : 5);
        EXPECT_TRUE(sheet->isAncestorOf(grid));
    }
    // Fixed pairs beside the computed ones, so a slip in the name arithmetic above cannot pass
    // unseen.
    EXPECT_EQ(form->TabSheet14->Tag, 8);
    EXPECT_EQ(form->StringGrid9->Tag, 8);
    EXPECT_EQ(form->TabSheet21->Tag, 15);
    EXPECT_EQ(form->StringGrid16->Tag, 15);
    EXPECT_EQ(form->Pages[2], form->glPageControl4);
}

TEST_F(WindowTest, MissingControlIsReportedAndTheWindowDoesNotRun) {
    // Deleting a child takes it out of its parent's list, so the search that FormCreate repeats no
    // longer finds it.
    delete form->StringGrid5;
    ModalCloser closer;
    form->FormCreate(form.get());
    ASSERT_EQ(closer.boxes.size(), 1);
    EXPECT_EQ(closer.boxes[0].text, "Can't Find Control");
    EXPECT_TRUE(form->ControlMissing);
}

// Pixels of a grabbed control that match: what the control shows.
int pixelsWhere(QWidget* control, const std::function<bool(QRgb)>& match) {
    // A fixed format without alpha, so that the colours read below compare the same way whatever
    // format the grab had.
    const QImage shot = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            count += match(shot.pixel(x, y));
    return count;
}

// Pixels whose colour is mostly the given channel: the picture drawn on the control.
int pixelsOf(QWidget* control, int channel) {
    return pixelsWhere(control, [channel](QRgb pixel) {
        const int values[] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
        // The modulo wraps round to the other two channels: for blue, 2, they are 0 and 1.
        const int others = values[(channel + 1) % 3] + values[(channel + 2) % 3];
        // For (200, 40, 40) red passes, as 400 > 80 + 120. A grey never does: twice its value
        // would have to exceed twice its value plus 120.
        return values[channel] > 120 && values[channel] * 2 > others + 120;
    });
}

TEST_F(WindowTest, EveryToolButtonShowsItsPictureAndDisabledPlayTurnsRed) {
    showWindow();
    for (QToolButton* button : {form->ToolButton1, form->ToolButton2, form->ToolButton3,
                                form->ToolButton4, form->ToolButton5, form->ToolButton6,
                                form->ToolButton7, form->ToolButton8, form->ToolButton9}) {
        SCOPED_TRACE(button->objectName().toStdString());
        // The pixel near the corner is taken as the background; whatever differs from it counts as
        // picture.
        const QRgb background =
            button->grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(1, 1);
        EXPECT_GT(pixelsWhere(button, [background](QRgb pixel) { return pixel != background; }), 30)
            << "a picture of a few dozen pixels";
    }
    constexpr int Red = 0, Green = 1;
    form->ToolButton7->setEnabled(true);
    EXPECT_GT(pixelsOf(form->ToolButton7, Green), 20);
    EXPECT_EQ(pixelsOf(form->ToolButton7, Red), 0);
    form->ToolButton7->setEnabled(false);
    // Qt would by default draw a disabled icon greyed; red pixels and no green ones show that a
    // picture of its own is used.
    EXPECT_GT(pixelsOf(form->ToolButton7, Red), 20);
    EXPECT_EQ(pixelsOf(form->ToolButton7, Green), 0);
}

TEST_F(WindowTest, MenuItemAndToolButtonRunTheSameCommand) {
    struct Outcome {
        QStringList lines;
        QStringList boxes;
    };
    const auto run = [this](const std::function<void()>& trigger) {
        // Lines from this index on belong to the command. That holds while the list has fewer than
        // its fifteen lines, since beyond that the oldest are dropped and the indexes shift.
        const int before = form->ForMessage->count();
        ModalCloser closer;
        trigger();
        // Gives work the command has queued the time to leave its line or box, while the closer is
        // still there.
        QTest::qWait(30);
        Outcome outcome;
        for (int i = before; i < form->ForMessage->count(); ++i)
            outcome.lines << messageText(i);
        for (const ShownBox& box : closer.boxes)
            outcome.boxes << box.text;
        return outcome;
    };
    // An empty name is what a cancelled dialog returns, so no real file dialog opens and nothing
    // is saved.
    form->ChooseSaveFile = [] { return QString(); };
    struct Pair {
        QToolButton* button;
        QAction* item;
        bool visible; // leaves a line or a box
    };
    for (const Pair& p :
         {Pair{form->ToolButton1, form->N2, true}, Pair{form->ToolButton3, form->N4, false},
          Pair{form->ToolButton5, form->N8, true}, Pair{form->ToolButton8, form->N13, true}}) {
        SCOPED_TRACE(p.button->objectName().toStdString());
        const Outcome fromButton = run([&] { p.button->click(); });
        const Outcome fromItem = run([&] { p.item->trigger(); });
        EXPECT_EQ(fromItem.lines, fromButton.lines);
        EXPECT_EQ(fromItem.boxes, fromButton.boxes);
        // Two commands that do nothing would also be equal; this tells that case from a real
        // match.
        EXPECT_EQ(fromButton.lines.size() + fromButton.boxes.size() > 0, p.visible);
    }
}

TEST_F(WindowTest, MessageLinesHaveStampImageAndIndent) {
    form->AddMessage("ok", false);
    EXPECT_EQ(newestMessage(), "25.12.2000 13:45:30 ok");
    EXPECT_EQ(newestImage(), 0);
    // Item 0 is the start-up line, so the two lines added here are 1 and 2.
    EXPECT_EQ(form->ForMessage->itemData(1, TMainForm::IndentRole).toInt(), 0);

    form->AddMessage("bad", true);
    EXPECT_EQ(newestMessage(), "25.12.2000 13:45:30 bad");
    EXPECT_EQ(newestImage(), 1);
    // The second argument decides both: true gives image 1 and indent 1, false gives 0 and 0.
    EXPECT_EQ(form->ForMessage->itemData(2, TMainForm::IndentRole).toInt(), 1);
    EXPECT_FALSE(form->ForMessage->itemIcon(2).isNull());
    EXPECT_EQ(form->ForMessage->currentIndex(), 2);
}

TEST_F(WindowTest, StampIsTheDateAloneInTheFirstSecondAfterMidnight) {
    // 999 ms is the last moment of that second: the fraction does not bring the time back, one
    // full second does.
    now = QDateTime(QDate(2000, 12, 25), QTime(0, 0, 0, 999));
    form->AddMessage("a", false);
    EXPECT_EQ(newestMessage(), "25.12.2000 a");
    now = QDateTime(QDate(2000, 12, 25), QTime(0, 0, 1));
    form->AddMessage("b", false);
    EXPECT_EQ(newestMessage(), "25.12.2000 00:00:01 b");
}

TEST_F(WindowTest, KeepsTheFifteenNewestLinesAndSelectsTheNewest) {
    // With the start-up line these fourteen make exactly fifteen, so nothing has been dropped yet.
    for (int i = 2; i <= 15; ++i)
        form->AddMessage(QStringLiteral("line %1").arg(i), false);
    ASSERT_EQ(form->ForMessage->count(), 15);
    EXPECT_TRUE(messageText(0).endsWith("Программа загружена."));

    // Moves the selection off the newest line, so that its return to 14 below is due to the new
    // line.
    form->ForMessage->setCurrentIndex(3);
    form->AddMessage("line 16", true);
    ASSERT_EQ(form->ForMessage->count(), 15);
    EXPECT_TRUE(messageText(0).endsWith(" line 2"));
    EXPECT_TRUE(messageText(14).endsWith(" line 16"));
    EXPECT_EQ(form->ForMessage->currentIndex(), 14);
}

TEST_F(WindowTest, FocusOnTheMessageBoxMovesToTheNewButton) {
    showWindow();
    form->activateWindow();
    // A control reports focus only in an active window, so the checks below depend on this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // First the other case: a new line leaves the focus alone when the message box does not have
    // it.
    form->CSpinEdit1->setFocus();
    form->AddMessage("elsewhere", false);
    EXPECT_TRUE(form->CSpinEdit1->hasFocus());

    form->ForMessage->setFocus();
    ASSERT_TRUE(form->ForMessage->hasFocus());
    form->AddMessage("on the box", false);
    EXPECT_TRUE(form->ToolButton1->hasFocus());
}

int expectedWidth(const TStringGrid* grid) {
    // One pixel for each column's grid line is taken off before sharing: 575 px in three columns
    // is (575 - 3) / 3 = 190. The division drops the remainder.
    return (grid->ClientWidth() - grid->ColCount()) / grid->ColCount();
}

// What a grid on view looks like: its columns as wide as the area of its cells together.
void expectColumnsFillTheViewport(const TStringGrid* grid) {
    const int viewport = grid->View()->viewport()->width();
    // The header's length is the sum of the columns as drawn, so this also covers the pixels left
    // over by the division.
    EXPECT_EQ(grid->View()->horizontalHeader()->length(), viewport);
    EXPECT_EQ(grid->DefaultColWidth(), (viewport - grid->ColCount()) / grid->ColCount());
}

TEST_F(WindowTest, ResizeRefitsEveryGridShownOrNot) {
    showWindow();
    // With tab 0 one event grid is on view; with tab 4, the settings page, none is, and all of
    // them have to be refitted while hidden.
    for (int outerTab : {0, 4}) {
        SCOPED_TRACE(outerTab);
        form->glPageControl1->setCurrentIndex(outerTab);
        // Each size differs from the one before, also when the outer tab changes, so each width
        // has to change. Otherwise the check against `before` would fail.
        for (const QSize size : {QSize(800, 600), QSize(599, 476)}) {
            std::array<int, ListCount> before{};
            for (int i = 0; i < ListCount; ++i)
                before[i] = form->Grids[i]->DefaultColWidth();
            form->resize(size);
            QTest::qWait(20);
            const int panel = form->PanelForMessage->contentsRect().width();
            EXPECT_EQ(form->ForMessage->width(), panel);
            EXPECT_EQ(form->glProgress1->width(), panel);
            for (int i = 0; i < ListCount; ++i) {
                SCOPED_TRACE(i);
                EXPECT_NE(form->Grids[i]->DefaultColWidth(), before[i]);
                EXPECT_EQ(form->Grids[i]->DefaultColWidth(), expectedWidth(form->Grids[i]));
            }
        }
    }
    // A hidden grid gets the width it has once it is on view.
    form->glPageControl1->setCurrentIndex(3);
    // Taken while another channel's page is in front, so this is the width worked out without a
    // layout.
    const int hiddenWidth = form->StringGrid15->DefaultColWidth();
    form->glPageControl5->setCurrentIndex(2);
    QTest::qWait(20);
    // StringGrid13 is on the page that was in front before, in the same control, and so gives the
    // width to expect.
    EXPECT_EQ(form->StringGrid15->ClientWidth(), form->StringGrid13->ClientWidth());
    EXPECT_EQ(form->StringGrid15->DefaultColWidth(), hiddenWidth);
    expectColumnsFillTheViewport(form->StringGrid15);
}

TEST_F(WindowTest, ProgressBarCoversTheMessageBox) {
    showWindow();
    // Geometry is counted from the parent's corner, so equal rectangles mean covering only within
    // one parent.
    EXPECT_EQ(form->glProgress1->geometry(), form->ForMessage->geometry());
    EXPECT_EQ(form->glProgress1->parentWidget(), form->PanelForMessage);
}

TEST_F(WindowTest, FitColumnsSharesTheClientWidthLessTheGridLines) {
    struct Case {
        int cols;
        int width;
        std::vector<int> columns; // as drawn, each with its grid line
    };
    // Each column is drawn one pixel wider than its set width, for the grid line. Three of 191
    // make 573, and the last takes the 2 px left of 575; five of 115 make 575 exactly.
    for (const Case& c : {Case{3, 190, {191, 191, 193}}, Case{5, 114, {115, 115, 115, 115, 115}}}) {
        TStringGrid grid(c.cols, 2);
        grid.show();
        // The frame on both sides is added, so that exactly 575 px remain for the cells.
        grid.resize(575 + 2 * grid.View()->frameWidth(), 300);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        // The numbers in the table hold for this width only, so the test stops if it is another.
        ASSERT_EQ(grid.ClientWidth(), 575);
        form->FitColumns(&grid);
        EXPECT_EQ(grid.DefaultColWidth(), c.width);
        std::vector<int> columns;
        columns.reserve(static_cast<std::size_t>(c.cols));
        for (int col = 0; col < c.cols; ++col)
            columns.push_back(grid.View()->columnWidth(col));
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(grid.View()->horizontalHeader()->length(), 575);
    }
}

TEST_F(WindowTest, FirstShowSizesTheStripAndTheGridsToTheLaidOutWindow) {
    showWindow();
    const int panel = form->PanelForMessage->contentsRect().width();
    // The strip lies inside the panel's frame, which takes its width on the left and on the right.
    EXPECT_EQ(panel, form->centralWidget()->width() - 2 * form->PanelForMessage->frameWidth());
    EXPECT_EQ(form->ForMessage->width(), panel);
    EXPECT_EQ(form->glProgress1->width(), panel);
    // The next check reads the viewport, which has its final width only in a grid on view.
    ASSERT_TRUE(form->StringGrid1->isVisible());
    expectColumnsFillTheViewport(form->StringGrid1);
    for (int i = 0; i < ListCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(form->Grids[i]->DefaultColWidth(), expectedWidth(form->Grids[i]));
    }
}

TEST_F(WindowTest, AFillThatBringsOrTakesTheScrollBarRefitsTheColumns) {
    showWindow();
    TStringGrid* grid = form->StringGrid1;
    // Measured while the list is still empty and there is no scroll bar; the second case has to
    // come back to it.
    const int wide = grid->View()->viewport()->width();
    struct Case {
        const char* name;
        std::size_t records;
        bool scrollBar;
    };
    // The order matters: the bar can only go in the second case because the first has brought it.
    for (const Case& c : {Case{"bar comes", 200, true}, Case{"bar goes", 0, false}}) {
        SCOPED_TRACE(c.name);
        // The records are all alike, since only their number decides whether the bar is needed.
        form->Store->Archive.Events[0].assign(c.records, TIntArch{36526.5, 3, 100});
        form->RefreshPage();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return grid->View()->verticalScrollBar()->isVisible() == c.scrollBar; }));
        // The bar can be visible before the columns follow, so the refit gets a moment more.
        QTest::qWait(10);
        EXPECT_EQ(grid->View()->viewport()->width(),
                  c.scrollBar ? wide - grid->View()->verticalScrollBar()->width() : wide);
        expectColumnsFillTheViewport(grid);
    }
}

// Every button lies inside its control, in caption order from left to right and row by row.
void expectEveryTabVisible(const TglPageControl* pages, const QStringList& captions) {
    SCOPED_TRACE(pages->objectName().toStdString());
    // Stops here on a mismatch, as the loop indexes the captions by tab number.
    ASSERT_EQ(pages->count(), captions.size());
    QRect previous;
    for (int i = 0; i < pages->count(); ++i) {
        SCOPED_TRACE(i);
        const QAbstractButton* button = pages->tabButton(i);
        EXPECT_EQ(button->text(), captions[i]);
        EXPECT_TRUE(button->isVisible());
        // Mapped to the page control, so that the places compare even if the buttons sit in a
        // widget between.
        const QRect place(button->mapTo(pages, QPoint(0, 0)), button->size());
        EXPECT_TRUE(pages->rect().contains(place)) << place.x() << "," << place.y();
        if (i > 0) {
            // The bottom and right of a QRect are its last pixels, so buttons that touch pass: one
            // from 0 that is 50 wide ends at 49, and the next starts at 50.
            EXPECT_TRUE(place.top() > previous.bottom() ||
                        (place.top() == previous.top() && place.left() > previous.right()));
        }
        previous = place;
    }
}

TEST_F(WindowTest, EveryTabIsVisibleInRowsThatFollowTheWidth) {
    showWindow();
    const QStringList outer{"Напряжения провалов", "Выходы за допуск", "Значения выходов за допуск",
                            "Суточные значения", "Настройки"};
    const QStringList channels{"Канал 1 - ~220 В", "Канал 2 - 220 В", "Канал 3 - 110 В",
                               "Канал 4 - 27 В"};
    std::vector<int> rowsBottom;
    for (const int width : {599, 400, 250}) {
        SCOPED_TRACE(width);
        form->resize(width, 476);
        QTest::qWait(20);
        // A minimum width could keep the window from shrinking, and the later checks would then
        // measure the wrong size.
        ASSERT_EQ(form->width(), width);
        expectEveryTabVisible(form->glPageControl1, outer);
        expectEveryTabVisible(form->glPageControl2, channels);
        // The last tab lies in the lowest row, so its bottom edge grows with the number of rows.
        rowsBottom.push_back(form->glPageControl1->tabButton(4)->geometry().bottom());
        // The page below the buttons is as large as the control says, which hidden grids use.
        EXPECT_EQ(form->TabSheet1->size(),
                  form->glPageControl1->PageSize(form->glPageControl1->size()));
    }
    // Only the widest and the narrowest are compared; 400 px may need as many rows as either.
    EXPECT_LT(rowsBottom[0], rowsBottom[2]) << "narrower, more rows";
}

TEST_F(WindowTest, AClickOnATabButtonShowsItsPageAndRunsTheChange) {
    showWindow();
    // Changed behind the window's back after it was shown, so the label can read 42 only if the
    // click refreshes the page.
    form->Store->Settings.ArchivePeriod = 42;
    QTest::mouseClick(form->glPageControl1->tabButton(4), Qt::LeftButton);
    EXPECT_EQ(form->glPageControl1->currentIndex(), 4);
    EXPECT_TRUE(form->TabSheet5->isVisible());
    EXPECT_EQ(form->Label5->text(), "42");
    QTest::mouseClick(form->glPageControl1->tabButton(3), Qt::LeftButton);
    // The outer click comes first, since glPageControl5 lies on page 3 and cannot be clicked while
    // that is hidden.
    QTest::mouseClick(form->glPageControl5->tabButton(2), Qt::LeftButton);
    EXPECT_EQ(form->glPageControl5->currentWidget(), form->TabSheet20);
    EXPECT_EQ(form->StringGrid15->Cells(0, 0), "Дата");
    EXPECT_TRUE(form->glPageControl5->tabButton(2)->isChecked());
    EXPECT_FALSE(form->glPageControl5->tabButton(0)->isChecked());
}

TEST_F(WindowTest, TheOpenedMessageListShowsEightLinesAndScrollsForMore) {
    // Fifteen lines with the start-up line, more than the eight that fit. Even numbers are errors,
    // so rows of both kinds are in the list.
    for (int i = 2; i <= 15; ++i)
        form->AddMessage(QStringLiteral("line %1").arg(i), i % 2 == 0);
    showWindow();
    form->ForMessage->showPopup();
    QAbstractItemView* list = form->ForMessage->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }));
    QTest::qWait(20);
    const int rowHeight = list->visualRect(list->model()->index(0, 0)).height();
    EXPECT_EQ(rowHeight, 16);
    // 8 rows of 16 px make 128 px, while the fifteen lines need 240, hence the scroll bar.
    EXPECT_EQ(list->viewport()->height(), 8 * rowHeight);
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());
    // The list is closed here so that it is not still open when the window is destroyed.
    form->ForMessage->hidePopup();
}

TEST_F(WindowTest, ToolbarItemsAndTheWindowHaveTheirDesignedPlaces) {
    showWindow();
    // The left edges add up without gaps: a button takes 23 px and ToolButton10 to ToolButton14
    // take 8 px each. So ToolButton3 at 46 is followed by 69, and that by 77.
    const std::vector<std::pair<QWidget*, int>> items{
        {form->ToolButton1, 0},    {form->ToolButton2, 23},   {form->ToolButton3, 46},
        {form->ToolButton10, 69},  {form->ToolButton4, 77},   {form->ToolButton5, 100},
        {form->ToolButton11, 123}, {form->ToolButton6, 131},  {form->ToolButton7, 154},
        {form->ToolButton12, 177}, {form->ToolButton8, 185},  {form->ToolButton13, 208},
        {form->ToolButton9, 216},  {form->ToolButton14, 239}, {form->Label1, 247},
        {form->CSpinEdit1, 306}};
    for (const auto& [item, left] : items) {
        SCOPED_TRACE(item->objectName().toStdString());
        // Mapped to the toolbar, because x() alone would count from the item's direct parent.
        EXPECT_EQ(item->mapTo(form->ToolBar1, QPoint(0, 0)).x(), left);
    }
    EXPECT_EQ(form->ToolBar1->height(), 29);
    // The designed size is the outer one, frame included, where the platform has a frame.
    EXPECT_EQ(form->frameGeometry().size(), QSize(599, 476));
    EXPECT_EQ(form->frameGeometry().topLeft(), QPoint(264, 130));
}

} // namespace
