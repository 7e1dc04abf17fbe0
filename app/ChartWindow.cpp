/*
 * Shows one channel of the store as a chart, a summary table and a dip table, and saves the chart
 * as a picture. A change of tab, a Refresh or a showing of the window leads to rebuild, which
 * reads the store and replaces all three. SaveChart works on the chart that rebuild last gave to
 * the view, so the window must have been shown once before it or SuggestedSaveName is called.
 */
#include "ChartWindow.h"

#include "chart/ChartPicture.h"
#include "data/CellText.h"
#include "data/ChannelSummary.h"
#include "data/SummaryText.h"
#include "files/FileOutput.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QVBoxLayout>

// The Qt::Window flag gives a window of its own although it has a parent, which still owns and
// deletes it. The store is held by reference and must outlive the window.
TChartWindow::TChartWindow(const TQV& store, const QLocale& locale, QWidget* parent)
    : TChartPanel(parent, Qt::Window), Store(store), Locale(locale) {
    setObjectName(QStringLiteral("ChartWindow"));
    setWindowTitle(QStringLiteral("Графики"));
    // The main window's closing ends the program, whether or not this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);

    ChannelTabs = new QTabBar;
    ChannelTabs->setObjectName(QStringLiteral("ChannelTabs"));
    ChannelTabs->setExpanding(false);
    for (int channel = 0; channel < ChannelCount; ++channel)
        ChannelTabs->addTab(cell::channelCaption(channel));
    SaveButton = new QPushButton(QStringLiteral("Сохранить график"));
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    View = new TChartView;

    SummaryTitle = new QLabel(summary::title());
    QFont bold = SummaryTitle->font();
    bold.setBold(true);
    SummaryTitle->setFont(bold);
    // The rows are fixed here, one for each caption; rebuild fills them and does not change their
    // number.
    SummaryTable = new QTableWidget(static_cast<int>(summary::captions().size()), 2);
    SummaryTable->setObjectName(QStringLiteral("SummaryTable"));
    SummaryTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SummaryTable->horizontalHeader()->hide();
    SummaryTable->verticalHeader()->hide();
    SummaryTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    SummaryTable->horizontalHeader()->setStretchLastSection(true);
    SummaryTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    DipTableTitle = new QLabel(summary::dipTableTitle());
    DipTableTitle->setFont(bold);
    DipTable = new QTableWidget;
    DipTable->setObjectName(QStringLiteral("DipTable"));
    DipTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DipTable->verticalHeader()->hide();
    DipTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DipTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    DipClassNote = new QLabel(summary::dipClassNote());
    SaveMessage = new QLabel;
    SaveMessage->setObjectName(QStringLiteral("SaveMessage"));
    DipClassNote->setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->addWidget(ChannelTabs, 1);
    top->addWidget(SaveMessage);
    top->addWidget(SaveButton);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(View, 3);
    auto* tables = new QGridLayout;
    tables->addWidget(SummaryTitle, 0, 0);
    tables->addWidget(SummaryTable, 1, 0);
    tables->addWidget(DipTableTitle, 0, 1);
    tables->addWidget(DipTable, 1, 1);
    tables->setColumnStretch(0, 1);
    tables->setColumnStretch(1, 1);
    column->addLayout(tables, 2);
    column->addWidget(DipClassNote);
    resize(1000, 760);

    // With the SVG filter chosen, a typed "graph" becomes "graph.svg", while "graph.png" keeps its
    // own extension. A cancelled dialog must stay empty: an extension added to it would look like
    // a chosen name.
    ChooseSaveFile = [this](const QString& suggested) {
        const QString svgFilter = QStringLiteral("SVG (*.svg)");
        QString filter;
        QString name =
            QFileDialog::getSaveFileName(this, SaveButton->text(), suggested,
                                         QStringLiteral("PNG (*.png);;") + svgFilter, &filter);
        // A name typed without an extension takes the chosen filter's.
        if (!name.isEmpty() && !pictureFormat(name))
            name += filter == svgFilter ? QStringLiteral(".svg") : QStringLiteral(".png");
        return name;
    };
    // Connected after the tabs are in, because the first tab added becomes current and would
    // already send the signal.
    connect(ChannelTabs, &QTabBar::currentChanged, this, [this] { Refresh(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveChart(); });
}

void TChartWindow::showEvent(QShowEvent* event) {
    TChartPanel::showEvent(event);
    // A spontaneous event comes from the window system, as when a minimised window is restored,
    // and the contents are kept. A showing by the program rebuilds them, which makes up for what
    // Refresh skipped while the window was hidden.
    if (!event->spontaneous())
        rebuild();
}

void TChartWindow::Refresh() {
    if (isVisible())
        rebuild();
}

void TChartWindow::rebuild() {
    // QTabBar gives -1 when no tab is current; the first channel is taken then.
    const int channel = std::max(ChannelTabs->currentIndex(), 0);
    // SetChart deletes the chart before it, so a pointer got from View->Chart() holds only until
    // the next rebuild.
    View->SetChart(new ChannelChart(Store.Archive, Store.Settings, channel, Locale, Store.ReadAt));
    const QStringList captions = summary::captions();
    const ChannelSummary channelSummary =
        summarizeChannel(Store.Archive, Store.Settings, channel, Store.ReadAt);
    // The values are matched to the captions by position, so both lists must have the same length
    // and order.
    const QStringList values = summary::values(channelSummary, Store.Settings, Locale);
    for (int line = 0; line < captions.size(); ++line) {
        // The table owns its items and deletes the one it had in the cell, so repeated rebuilds do
        // not pile them up.
        SummaryTable->setItem(line, 0, new QTableWidgetItem(captions[line]));
        SummaryTable->setItem(line, 1, new QTableWidgetItem(values[line]));
    }
    const summary::Table dips = summary::dipTable(channelSummary, Locale);
    // This table's size comes with the data and is set before the filling, since an item needs an
    // existing cell to go to.
    DipTable->setColumnCount(static_cast<int>(dips.header.size()));
    DipTable->setRowCount(static_cast<int>(dips.rows.size()));
    DipTable->setHorizontalHeaderLabels(dips.header);
    for (std::size_t row = 0; row < dips.rows.size(); ++row)
        for (qsizetype column = 0; column < dips.rows[row].size(); ++column)
            DipTable->setItem(static_cast<int>(row), static_cast<int>(column),
                              new QTableWidgetItem(dips.rows[row][column]));
}

// For site.qv, channel index 1 and a range within one day, the name is "site-канал2-", the day in
// ISO form and ".png"; a longer range gives its first and last day joined by "_". A source that is
// no .qv file, or none at all, gives "zidave-" and the device address as the stem.
QString TChartWindow::SuggestedSaveName() const {
    const QString source = Source ? Source() : QString();
    const QFileInfo file(source);
    const bool isArchive = file.suffix().compare(QStringLiteral("qv"), Qt::CaseInsensitive) == 0;
    QString stem = isArchive ? file.completeBaseName()
                             : QStringLiteral("zidave-%1").arg(Store.Settings.DeviceAddress);
    const ChannelChart* chart = View->Chart();
    // The axis counts milliseconds since the epoch, and the day is that of local time.
    const auto day = [](double ms) {
        return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms)).date().toString(Qt::ISODate);
    };
    const QString from = day(chart->TimeAxis()->min());
    const QString to = day(chart->TimeAxis()->max());
    const QString name = QStringLiteral("%1-канал%2-%3")
                             .arg(stem)
                             .arg(chart->Channel() + 1)
                             .arg(from == to ? from : from + u'_' + to);
    // An archive's folder is used only until something has been saved; with neither at hand, as
    // after reading a device, the home folder is offered.
    QString folder = LastSaveFolder;
    if (folder.isEmpty() && isArchive)
        folder = file.absolutePath();
    if (folder.isEmpty())
        folder = QDir::homePath();
    return QDir(folder).filePath(name + QStringLiteral(".png"));
}

void TChartWindow::SaveChart() {
    QString fileName = ChooseSaveFile(SuggestedSaveName());
    if (fileName.isEmpty())
        return;
    // ChooseSaveFile can be replaced and may return a name without a known extension, but the
    // format is dereferenced below and must be there.
    if (!pictureFormat(fileName))
        fileName += QStringLiteral(".png");
    // Taken after the dialog has closed: events are handled while it is open, and a rebuild among
    // them deletes the chart that was on view before.
    ChannelChart& chart = *View->Chart();
    const QString source = Source ? QFileInfo(Source()).fileName() : QString();
    // The picture names what it shows; the window's title stays short.
    chart.SetSource(source.isEmpty() ? QStringLiteral("RO Zidave") : source);
    // The picture is made at the size of the view's viewport, so its proportions follow the
    // window.
    const QByteArray bytes =
        chartPicture(chart, View->viewport()->size(), *pictureFormat(fileName));
    // Cleared before the writing, so that the chart on screen loses the source whether or not the
    // file can be written.
    chart.SetSource(QString());
    QString reason;
    if (!files::writeFile(fileName, bytes, reason)) {
        SaveMessage->setText(QStringLiteral("Не могу сохранить в файл!!!"));
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Не могу сохранить в файл!!!"));
        return;
    }
    // Reached only after a successful save, so a folder that failed is not offered next time.
    LastSaveFolder = QFileInfo(fileName).absolutePath();
    SaveMessage->setText(QStringLiteral("График сохранён: ") + fileName);
}
