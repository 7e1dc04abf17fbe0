#include "StringGrid.h"

#include <QHeaderView>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace {

// Texts given in full: the blank rows of a grid not yet filled.
class FixedTexts final : public GridContents {
public:
    FixedTexts(QStringList header, std::vector<QStringList> rows)
        : headerTexts(std::move(header)), rowTexts(std::move(rows)) {}
    QStringList header() const override { return headerTexts; }
    int rowCount() const override { return static_cast<int>(rowTexts.size()); }
    void appendCell(QString& out, int row, int column) const override {
        out += rowTexts[static_cast<std::size_t>(row)].value(column);
    }

private:
    QStringList headerTexts;
    std::vector<QStringList> rowTexts;
};

} // namespace

int StringGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows;
}

int StringGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(headerTexts.size());
}

QVariant StringGridModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return cachedRow(index.row()).value(index.column());
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return headerTexts.value(section);
}

void StringGridModel::setContents(std::unique_ptr<const GridContents> newContents) {
    beginResetModel();
    contents = std::move(newContents);
    headerTexts = contents->header();
    rows = contents->rowCount();
    for (CachedRow& entry : cache)
        entry = CachedRow{};
    endResetModel();
}

QString StringGridModel::text(int row, int column) const {
    if (row < 0 || row >= rows)
        return {};
    return cachedRow(row).value(column);
}

const QStringList& StringGridModel::cachedRow(int row) const {
    CachedRow& entry = cache[static_cast<std::size_t>(row) % CachedRows];
    if (entry.row != row) {
        entry.row = row;
        entry.cells.clear();
        for (int column = 0; column < headerTexts.size(); ++column) {
            QString cell;
            contents->appendCell(cell, row, column);
            entry.cells.append(std::move(cell));
        }
    }
    return entry.cells;
}

TStringGrid::TStringGrid(int colCount, int rowCount, QWidget* parent) : QTableView(parent) {
    // The form's blank rows go in before the view watches the model: no reset to answer.
    model.setContents(std::make_unique<FixedTexts>(
        QStringList(colCount, QString()),
        std::vector<QStringList>(static_cast<std::size_t>(std::max(rowCount - 1, 0)),
                                 QStringList(colCount, QString()))));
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
    return model.text(row - 1, col);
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
    SetContents(std::make_unique<FixedTexts>(std::move(header), std::move(rows)));
}

void TStringGrid::SetContents(std::unique_ptr<const GridContents> contents) {
    model.setContents(std::move(contents));
    // A reset gives every column the default width: the last one takes its extra again.
    applyColWidths();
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

void TStringGrid::showEvent(QShowEvent* event) {
    // The view watches the model from its first show on: most of the window's grids start on
    // hidden pages, and the watching costs a hidden grid more than the rest of it.
    if (!QTableView::model()) {
        setModel(&model);
        applyColWidths();
    }
    QTableView::showEvent(event);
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
