#pragma once
// TStringGrid: a read-only table of texts. Row 0 is the header row and counts in RowCount, as
// the window's code expects; rows 1.. are the model's rows.

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <array>
#include <functional>
#include <memory>
#include <vector>

// What a grid shows: a header and rows of texts that are made only when the grid asks for them.
class GridContents {
public:
    virtual ~GridContents() = default;
    virtual QStringList header() const = 0;
    virtual int rowCount() const = 0;
    virtual void appendCell(QString& out, int row, int column) const = 0;
};

// Keeps the contents and formats a row when the view paints it; the rows painted last are
// kept, since a view asks for each cell of a row, and again on every repaint.
class StringGridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // One reset for the whole content, so thousands of rows arrive at once.
    void setContents(std::unique_ptr<const GridContents> contents);
    const QStringList& header() const { return headerTexts; }
    QString text(int row, int column) const;

private:
    struct CachedRow {
        int row = -1;
        QStringList cells;
    };
    static constexpr std::size_t CachedRows = 128;

    const QStringList& cachedRow(int row) const;

    std::unique_ptr<const GridContents> contents;
    QStringList headerTexts;
    int rows = 0;
    mutable std::array<CachedRow, CachedRows> cache;
};

// The grid holds its texts and sizes from the start; the table view that shows them is made on
// the grid's first show: fifteen of the window's sixteen grids start on hidden pages, and a view
// costs more at start-up than all the rest of a grid.
class TStringGrid : public QWidget {
public:
    TStringGrid(int colCount, int rowCount, QWidget* parent = nullptr);

    int Tag = 0;

    int ColCount() const { return model.columnCount(); }
    int RowCount() const { return model.rowCount() + 1; }
    // Cells(col, row); row 0 is the header.
    QString Cells(int col, int row) const;
    // Header texts and data rows, each row as wide as the header.
    void SetContents(QStringList header, std::vector<QStringList> rows);
    void SetContents(std::unique_ptr<const GridContents> contents);

    // The width of a cell without its grid line. Qt draws the line inside the column, so a
    // column on screen is one line wider.
    int DefaultColWidth() const { return defaultColWidth; }
    void SetDefaultColWidth(int width);
    // Pixels that the last column has beyond the others; SetDefaultColWidth resets it to 0.
    void SetLastColExtra(int pixels);
    int DefaultRowHeight() const { return defaultRowHeight; }
    void SetDefaultRowHeight(int height);
    static constexpr int GridLineWidth = 1;
    // Inside the border, less the vertical scroll bar while it is shown. Qt lays out only the
    // page on view, so a hidden grid works it out from the size that it will have when shown.
    int ClientWidth() const;
    void SetHiddenSize(QSize size) { hiddenSize = size; }
    // Runs when the client width changes: a resize, or the vertical scroll bar coming or going
    // after a fill.
    std::function<void(TStringGrid* Sender)> OnClientWidthChange;

    // The view, from the grid's first show on; null before.
    QTableView* View() const { return view; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeView();
    void applyColWidths();
    void applyRowHeight();
    int frameWidth() const;

    StringGridModel model;
    QTableView* view = nullptr;
    int defaultColWidth = 180;
    int defaultRowHeight = 24;
    int lastColExtra = 0;
    QSize hiddenSize;
};
