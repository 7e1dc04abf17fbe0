#include "StringGrid.h"

#include <QHeaderView>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

int StringGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rowTexts.size());
}

int StringGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(headerTexts.size());
}

QVariant StringGridModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return rowTexts[static_cast<std::size_t>(index.row())].value(index.column());
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return headerTexts.value(section);
}

void StringGridModel::setContents(QStringList header, std::vector<QStringList> rows) {
    beginResetModel();
    headerTexts = std::move(header);
    rowTexts = std::move(rows);
    endResetModel();
}

TStringGrid::TStringGrid(int colCount, int rowCount, QWidget* parent) : QTableView(parent) {
    setModel(&model);
    model.setContents(QStringList(colCount, QString()),
                      std::vector<QStringList>(static_cast<std::size_t>(std::max(rowCount - 1, 0)),
                                               QStringList(colCount, QString())));
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(0);
    SetDefaultRowHeight(defaultRowHeight);
    SetDefaultColWidth(defaultColWidth);
    // A reset gives every section the header's default size again.
    connect(&model, &QAbstractItemModel::modelReset, this, &TStringGrid::applyColWidths);
}

QString TStringGrid::Cells(int col, int row) const {
    if (row == 0)
        return model.header().value(col);
    if (row < 1 || row >= RowCount())
        return {};
    return model.rows()[static_cast<std::size_t>(row - 1)].value(col);
}

int TStringGrid::ClientWidth() const {
    if (isVisible() || hiddenSize.isEmpty())
        return viewport()->width();
    const int frame = 2 * frameWidth();
    const int rowsHeight = (RowCount() - 1) * defaultRowHeight;
    const int viewHeight = hiddenSize.height() - frame - horizontalHeader()->height();
    const int scrollBar = rowsHeight > viewHeight
                              ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this)
                              : 0;
    return hiddenSize.width() - frame - scrollBar;
}

void TStringGrid::SetContents(QStringList header, std::vector<QStringList> rows) {
    model.setContents(std::move(header), std::move(rows));
}

void TStringGrid::SetDefaultColWidth(int width) {
    defaultColWidth = std::max(width, 0);
    lastColExtra = 0;
    applyColWidths();
}

void TStringGrid::SetLastColExtra(int pixels) {
    lastColExtra = std::max(pixels, 0);
    applyColWidths();
}

void TStringGrid::applyColWidths() {
    const int column = defaultColWidth + GridLineWidth;
    horizontalHeader()->setDefaultSectionSize(column);
    for (int col = 0; col < ColCount(); ++col)
        horizontalHeader()->resizeSection(col,
                                          col == ColCount() - 1 ? column + lastColExtra : column);
}

bool TStringGrid::viewportEvent(QEvent* event) {
    const bool handled = QTableView::viewportEvent(event);
    if (event->type() == QEvent::Resize && OnClientWidthChange) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        if (resize->size().width() != resize->oldSize().width())
            OnClientWidthChange(this);
    }
    return handled;
}

void TStringGrid::SetDefaultRowHeight(int height) {
    defaultRowHeight = height;
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(height);
    horizontalHeader()->setFixedHeight(height);
}
