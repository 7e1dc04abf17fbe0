/*
 * Shows a header and rows of texts through a QTableView that is made on the first show.
 * SetContents hands the texts to the model, which resets itself and then fetches rows on demand
 * into a small cache. Widths and heights live in the grid's own fields; the apply methods copy
 * them to the view once it exists, so they can be set before the first show as well as after it.
 * ClientWidth likewise answers without a visible view, by calculation.
 */
#include "StringGrid.h"

#include <QHeaderView>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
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
        // A row shorter than the header gives empty cells at its end, but the row number itself
        // must be in range.
        out += rowTexts[static_cast<std::size_t>(row)].value(column);
    }

private:
    QStringList headerTexts;
    std::vector<QStringList> rowTexts;
};

// The header row is a row of the grid, as high as the others and as wide as the columns it was
// given: Qt's measure of a section's text, in a bold face loaded for that alone, decides
// nothing here.
class GridHeader final : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override {
        return {sectionSize(logicalIndex), height()};
    }
};

} // namespace

int StringGridModel::rowCount(const QModelIndex& parent) const {
    // Only the root has rows: a valid parent is a cell, and a table's cells have no children.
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
    // The new contents must not be null, since they are asked for their header and row count at
    // once. The old contents are destroyed here.
    contents = std::move(newContents);
    headerTexts = contents->header();
    rows = contents->rowCount();
    // Cache entries are known by row number alone, so an old row 5 would otherwise pass for the
    // new row 5.
    for (CachedRow& entry : cache)
        entry = CachedRow{};
    endResetModel();
}

QString StringGridModel::text(int row, int column) const {
    // Only the row needs a test here, because value() gives an empty string for a column out of
    // range.
    if (row < 0 || row >= rows)
        return {};
    return cachedRow(row).value(column);
}

const QStringList& StringGridModel::cachedRow(int row) const {
    // Each row has one possible slot: row 130 goes to slot 2 and displaces row 2. The returned
    // reference therefore holds its texts only until a row with the same remainder is fetched or
    // the contents change, so callers take their cell out at once.
    CachedRow& entry = cache[static_cast<std::size_t>(row) % CachedRows];
    // Unused slots hold row -1, so row 0 is not mistaken for a cached one.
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

// rowCount includes the header: 5 makes four blank data rows, and 0 or 1 makes none.
TStringGrid::TStringGrid(int colCount, int rowCount, QWidget* parent) : QWidget(parent) {
    // The form's blank rows go in before the view watches the model: no reset to answer.
    model.setContents(std::make_unique<FixedTexts>(
        QStringList(colCount, QString()),
        std::vector<QStringList>(static_cast<std::size_t>(std::max(rowCount - 1, 0)),
                                 QStringList(colCount, QString()))));
    // Its place in the order of the Tab key is the grid's; the view takes the focus.
    setFocusPolicy(Qt::StrongFocus);
    // A reset gives every section the header's default size again.
    connect(&model, &QAbstractItemModel::modelReset, this, &TStringGrid::applyColWidths);
}

void TStringGrid::makeView() {
    view = new QTableView(this);
    view->setHorizontalHeader(new GridHeader(Qt::Horizontal, view));
    view->setGeometry(rect());
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setSectionsMovable(false);
    view->horizontalHeader()->setHighlightSections(false);
    // Lifts the style's lower limit, so that a column of width 0 can shrink to its grid line
    // alone.
    view->horizontalHeader()->setMinimumSectionSize(0);
    // The model comes before the widths: resizeSection ignores a section that does not exist, and
    // the columns exist only once the model is set.
    view->setModel(&model);
    applyRowHeight();
    applyColWidths();
    // The viewport is watched rather than the view, because a scroll bar coming or going changes
    // the viewport's width while the view keeps its size.
    view->viewport()->installEventFilter(this);
    setFocusProxy(view);
    // The grid already counts as visible during its show event, and a child added to a visible
    // parent stays hidden until it is shown explicitly.
    view->show();
}

QString TStringGrid::Cells(int col, int row) const {
    // Grid row 3 is the model's row 2. A row or column out of range gives an empty string.
    if (row == 0)
        return model.header().value(col);
    return model.text(row - 1, col);
}

int TStringGrid::frameWidth() const {
    if (view)
        return view->frameWidth();
    // Without a view, the style is asked for the width of a styled panel's frame, the kind a table
    // view has.
    QStyleOptionFrame option;
    option.initFrom(this);
    option.frameShape = QFrame::StyledPanel;
    return style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
}

int TStringGrid::ClientWidth() const {
    // A view on a hidden page may still have an outdated layout, so its viewport is asked only
    // while visible.
    if (view && view->isVisible())
        return view->viewport()->width();
    const QSize size = hiddenSize.isEmpty() ? this->size() : hiddenSize;
    const int frame = 2 * frameWidth();
    const int rowsHeight = (RowCount() - 1) * defaultRowHeight;
    // The header is one row high.
    const int viewHeight = size.height() - frame - defaultRowHeight;
    // With a hidden size of 400 by 200, a frame of 1 and rows of 24, the rows have 200 - 2 - 24 =
    // 174 pixels. Seven data rows take 168 and fit, giving a width of 398; eight take 192, so the
    // scroll bar's width is subtracted too.
    const int scrollBar = rowsHeight > viewHeight
                              ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this)
                              : 0;
    return size.width() - frame - scrollBar;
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
    // A caller that wants an extra must set it after the default width, not before.
    lastColExtra = 0;
    applyColWidths();
}

void TStringGrid::SetLastColExtra(int pixels) {
    lastColExtra = std::max(pixels, 0);
    applyColWidths();
}

void TStringGrid::applyColWidths() {
    // Nothing is lost by returning here: the values stay in the fields, and makeView applies them.
    if (!view)
        return;
    QHeaderView* header = view->horizontalHeader();
    const int column = defaultColWidth + GridLineWidth;
    header->setDefaultSectionSize(column);
    // With the default width of 180 and an extra of 5, the last column gets 186 pixels and the
    // others 181.
    for (int col = 0; col < ColCount(); ++col)
        header->resizeSection(col, col == ColCount() - 1 ? column + lastColExtra : column);
}

void TStringGrid::showEvent(QShowEvent* event) {
    if (!view)
        makeView();
    QWidget::showEvent(event);
}

void TStringGrid::resizeEvent(QResizeEvent* event) {
    // Before the first show there is nothing to resize; makeView takes the size the grid has by
    // then.
    if (view)
        view->setGeometry(rect());
    QWidget::resizeEvent(event);
}

bool TStringGrid::eventFilter(QObject* watched, QEvent* event) {
    if (view && watched == view->viewport() && event->type() == QEvent::Resize &&
        OnClientWidthChange) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        // A change of height alone is not reported. The callback runs before the viewport handles
        // the event, which is then passed on, not consumed.
        if (resize->size().width() != resize->oldSize().width())
            OnClientWidthChange(this);
    }
    return QWidget::eventFilter(watched, event);
}

void TStringGrid::SetDefaultRowHeight(int height) {
    defaultRowHeight = height;
    applyRowHeight();
}

void TStringGrid::applyRowHeight() {
    if (!view)
        return;
    view->verticalHeader()->setMinimumSectionSize(0);
    view->verticalHeader()->setDefaultSectionSize(defaultRowHeight);
    // ClientWidth subtracts one row height for the header, so the two heights must stay equal.
    view->horizontalHeader()->setFixedHeight(defaultRowHeight);
}
