// The sixteen archive grids: filling a grid from its list and fitting its columns.
#include "MainForm.h"

#include "ChartPanel.h"

#include "data/ListTable.h"

#include <QMessageBox>

namespace {

// A list as its grid shows it: the list's table, and one blank row while the list is empty.
class ListContents final : public GridContents {
public:
    explicit ListContents(cell::ListTable table) : table(std::move(table)) {}
    QStringList header() const override { return table.header(); }
    int rowCount() const override { return std::max(static_cast<int>(table.rowCount()), 1); }
    void appendCell(QString& out, int row, int column) const override {
        if (static_cast<std::size_t>(row) < table.rowCount())
            table.appendCell(out, static_cast<std::size_t>(row), column);
    }

private:
    cell::ListTable table;
};

} // namespace

void TMainForm::FitColumns(TStringGrid* Grid) {
    const int cols = Grid->ColCount();
    const int client = Grid->ClientWidth();
    const int width = (client - TStringGrid::GridLineWidth * cols) / cols;
    Grid->SetDefaultColWidth(width);
    // Each column is its width and one grid line; the last one also takes what the division
    // left, so that the columns fill the client area to the pixel.
    Grid->SetLastColExtra(client - cols * (Grid->DefaultColWidth() + TStringGrid::GridLineWidth));
}

void TMainForm::ArchiveSheetShow(QObject* Sender) {
    const auto* sheet = dynamic_cast<const TTabSheet*>(Sender);
    const auto tag = static_cast<uint8_t>(sheet ? sheet->Tag : ListCount);
    if (tag >= ListCount) {
        QMessageBox::information(this, windowTitle(), QStringLiteral("Index Error!!!"));
        return;
    }
    TStringGrid* grid = Grids[tag];
    FitColumns(grid);
    // The grid keeps a copy of the records: the store may change while the grid is painted,
    // between the blocks of a whole-device read.
    grid->SetContents(std::make_unique<ListContents>(
        cell::ListTable::copyOf(Store->Archive, Store->Settings, tag, Locale)));
}

void TMainForm::RefreshPage() {
    if (ChartWindow)
        ChartWindow->Refresh();
    const int index = glPageControl1->currentIndex();
    if (index >= 4)
        TabSheet5Show(TabSheet5);
    else
        ArchiveSheetShow(Pages[static_cast<std::size_t>(index)]->currentWidget());
}
