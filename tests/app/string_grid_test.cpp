// The grid asks its contents only for the rows it paints, once while they stay on view.
#include "app/StringGrid.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Numbered cells that count how often each row is asked for.
class CountingContents final : public GridContents {
public:
    explicit CountingContents(int rows, std::vector<int>& asked) : rows(rows), asked(asked) {
        asked.assign(std::size_t(rows), 0);
    }
    QStringList header() const override { return {"a", "b", "c"}; }
    int rowCount() const override { return rows; }
    void appendCell(QString& out, int row, int column) const override {
        if (column == 0)
            ++asked[std::size_t(row)];
        out += QString::number(row * 10 + column);
    }

private:
    int rows;
    std::vector<int>& asked;
};

TEST(StringGrid, FormatsOnlyTheRowsItPaintsAndOnlyOnce) {
    TStringGrid grid(3, 5);
    grid.SetDefaultRowHeight(18);
    grid.resize(400, 300);
    std::vector<int> asked;
    grid.SetContents(std::make_unique<CountingContents>(8192, asked));
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.View()->viewport()->repaint();
    grid.View()->viewport()->repaint();

    const int visibleRows = 300 / 18 + 1;
    EXPECT_GE(asked[0], 1) << "the first row is on view";
    EXPECT_LE(std::count_if(asked.begin(), asked.end(), [](int n) { return n > 0; }),
              visibleRows + 1);
    EXPECT_EQ(*std::max_element(asked.begin(), asked.end()), 1)
        << "a repaint takes the rows from the cache";

    grid.View()->verticalScrollBar()->setValue(grid.View()->verticalScrollBar()->maximum());
    grid.View()->viewport()->repaint();
    EXPECT_EQ(asked[8191], 1) << "the last row once scrolled to";
    EXPECT_EQ(grid.Cells(2, 8192), "81912");
    EXPECT_EQ(grid.Cells(0, 8193), "") << "past the last row";
}

// The header row is a row like the others in any font: its height, and the height it asks of the
// view, are the grid's row height, not Qt's measure of the header texts.
TEST(StringGrid, TheHeaderRowIsAsHighAsTheOthersInAnyFont) {
    TStringGrid grid(3, 5);
    QFont large = grid.font();
    large.setPixelSize(30);
    grid.setFont(large);
    grid.SetDefaultRowHeight(18);
    grid.SetContents({"Дата и время", "Тип события", "Напряжение"}, {{"1", "2", "3"}});
    grid.resize(400, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QHeaderView* header = grid.View()->horizontalHeader();
    EXPECT_EQ(header->height(), 18);
    EXPECT_EQ(header->sizeHint().height(), 18);
    EXPECT_EQ(grid.View()->viewport()->geometry().top(), header->geometry().bottom() + 1);
    EXPECT_EQ(grid.View()->rowHeight(0), 18);
}

// The view watches its model from the first show on: what was set while hidden holds then.
TEST(StringGrid, ColumnWidthsSetWhileHiddenHoldOnceShown) {
    TStringGrid grid(3, 5);
    grid.SetContents({"a", "b", "c", "d"}, {{"1", "2", "3", "4"}});
    grid.SetDefaultColWidth(90);
    grid.SetLastColExtra(7);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    std::vector<int> columns;
    for (int col = 0; col < grid.ColCount(); ++col)
        columns.push_back(grid.View()->columnWidth(col));
    EXPECT_EQ(columns, (std::vector<int>{91, 91, 91, 98}));
    EXPECT_EQ(grid.View()->model()->data(grid.View()->model()->index(0, 3)), "4");
}

// Qt's model checker over the grid's model while it is filled, refilled and emptied, as the
// window does on every read; a violation ends the test binary.
TEST(StringGrid, ItsModelPassesQtsModelChecks) {
    TStringGrid grid(3, 5);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QAbstractItemModelTester tester(grid.View()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QStringList header{QStringLiteral("Дата"), QStringLiteral("Тип"), QStringLiteral("В")};
    std::vector<QStringList> rows;
    rows.reserve(8192);
    for (int row = 0; row < 8192; ++row)
        rows.push_back({QString::number(row), QStringLiteral("x"), QStringLiteral("1,0")});
    grid.SetContents(header, rows);
    EXPECT_EQ(grid.RowCount(), 8193);
    grid.SetContents(header, {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}});
    EXPECT_EQ(grid.Cells(1, 1), QStringLiteral("b"));
    grid.SetContents(header, {});
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.View()->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Дата"));
}

} // namespace
