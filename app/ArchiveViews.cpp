// The sixteen archive grids: filling a grid from its list and fitting its columns.
#include "MainForm.h"

#include "data/CellText.h"

#include <QMessageBox>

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
    const float coefficient = Store->Settings.Coefficient[tag & 3];
    TStringGrid* grid = Grids[tag];
    FitColumns(grid);

    std::vector<QStringList> rows;
    QStringList header;
    if (IsDailyList(tag)) {
        header = cell::dailyHeader();
        const auto& list = Store->Archive.Daily[static_cast<std::size_t>(tag - EventListCount)];
        rows.reserve(list.size());
        for (const TExtArch& record : list)
            rows.push_back(cell::dailyRow(record, coefficient, Locale));
    } else {
        header = cell::eventHeader();
        const auto& list = Store->Archive.Events[tag];
        rows.reserve(list.size());
        for (const TIntArch& record : list)
            rows.push_back(cell::eventRow(record, coefficient, Locale));
    }
    if (rows.empty())
        rows.emplace_back(header.size(), QString());
    grid->SetContents(std::move(header), std::move(rows));
}

void TMainForm::RefreshPage() {
    const int index = glPageControl1->currentIndex();
    if (index >= 4)
        TabSheet5Show(TabSheet5);
    else
        ArchiveSheetShow(Pages[static_cast<std::size_t>(index)]->currentWidget());
}
