// Composition of the main window, its creation, resizing, closing and destruction.
#include "MainForm.h"

#include "Application.h"
#include "Icons.h"
#include "MessageList.h"
#include "WindowStyle.h"
#include "config/ConfigFile.h"
#include "config/PortSettings.h"
#include "data/CellText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHash>
#include <QMessageBox>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The size with the frame included; setVisible takes the frame off once it is known.
const QSize OuterSize(599, 476);

// Entry n is TabSheet n + 1. The first five entries are pages of the outer control; those from
// index 5 on hold the grids, list 0 on TabSheet6 and list 15 on TabSheet21. The order must stay in
// step with the names that FormCreate looks up.
constexpr std::array<TTabSheet * TMainForm::*, 21> sheetMembers{
    &TMainForm::TabSheet1,  &TMainForm::TabSheet2,  &TMainForm::TabSheet3,  &TMainForm::TabSheet4,
    &TMainForm::TabSheet5,  &TMainForm::TabSheet6,  &TMainForm::TabSheet7,  &TMainForm::TabSheet8,
    &TMainForm::TabSheet9,  &TMainForm::TabSheet10, &TMainForm::TabSheet11, &TMainForm::TabSheet12,
    &TMainForm::TabSheet13, &TMainForm::TabSheet14, &TMainForm::TabSheet15, &TMainForm::TabSheet16,
    &TMainForm::TabSheet17, &TMainForm::TabSheet18, &TMainForm::TabSheet19, &TMainForm::TabSheet20,
    &TMainForm::TabSheet21};
// Indexed by list number: entry n is StringGrid n + 1.
constexpr std::array<TStringGrid * TMainForm::*, 16> gridMembers{
    &TMainForm::StringGrid1,  &TMainForm::StringGrid2,  &TMainForm::StringGrid3,
    &TMainForm::StringGrid4,  &TMainForm::StringGrid5,  &TMainForm::StringGrid6,
    &TMainForm::StringGrid7,  &TMainForm::StringGrid8,  &TMainForm::StringGrid9,
    &TMainForm::StringGrid10, &TMainForm::StringGrid11, &TMainForm::StringGrid12,
    &TMainForm::StringGrid13, &TMainForm::StringGrid14, &TMainForm::StringGrid15,
    &TMainForm::StringGrid16};

TglPageControl* pageControl(const QString& name) {
    // Made without a parent; the layout that it is later added to gives it one, and with it an
    // owner.
    auto* pages = new TglPageControl;
    pages->setObjectName(name);
    pages->setFocusPolicy(Qt::NoFocus);
    return pages;
}

template <typename Control>
Control* named(const QHash<QString, QObject*>& objects, const QString& name) {
    // Null both for an unknown name and for an object of another type, so FormCreate needs only
    // one test.
    return dynamic_cast<Control*>(objects.value(name));
}

// Makes the child cover the parent completely, by a layout without margins.
void fill(QWidget* parent, QWidget* child) {
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
}

} // namespace

TMainForm::TMainForm(QString configPath, SerialLineFactory lineFactory, QWidget* parent)
    : QMainWindow(parent), Style(new TWindowStyle), ConfigPath(std::move(configPath)),
      LineFactory(std::move(lineFactory)) {
    // setStyle does not take ownership, so the window has to own the style that the toolbar and
    // message box share.
    Style->setParent(this);
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("RO Zidave"));
    // Every control was laid out for an 8-point font at 96 dots per inch: 11 pixels high. The
    // application takes it, so that the port dialog and every box use it too.
    QFont windowFont = QApplication::font();
    // 8 points at 96 dots per inch are 8 * 96 / 72 = 10.67 pixels, rounded to 11. Set in pixels,
    // the size does not change with the screen's resolution.
    windowFont.setPixelSize(11);
    QApplication::setFont(windowFont);
    setFont(windowFont);
    // Needed only while the controls are built: each control keeps its own QIcon, which shares the
    // picture data.
    CommandIcons icons;
    createMenu(icons);
    createToolBar(icons);
    // Must precede createMessageStrip, which puts glPageControl1 into the central widget.
    // bindCommands, further down, connects buttons, menu items, pages and the timer, so it has to
    // follow all of their creation.
    createPages();
    createMessageStrip();
    createDialogs();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    bindCommands();
    // The panel and the outer pages can change size without the window doing so; eventFilter turns
    // their resizes into FormResize.
    PanelForMessage->installEventFilter(this);
    for (int kind = 0; kind < device::KindCount; ++kind)
        (this->*sheetMembers[static_cast<std::size_t>(kind)])->installEventFilter(this);
    resize(OuterSize);
    move(264, 130);
    // Last, because it finds the controls by their object names and so needs them all in place.
    FormCreate(this);
}

TMainForm::~TMainForm() {
    // Stopped before the store goes: a load would fill it.
    HistoryWork.reset();
    // Called while the child controls still exist; the base class deletes them only after this
    // body.
    FormDestroy(this);
}

void TMainForm::createToolBar(CommandIcons& icons) {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setStyle(Style);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    // The 22-pixel buttons with 3 pixels above and 4 below: 3 + 22 + 4 = 29. A change to one of
    // these numbers needs the others changed with it.
    ToolBar1->setFixedHeight(29);
    // The buttons, 22 high, in the middle of the bar's height.
    ToolBar1->setContentsMargins(0, 3, 0, 4);
    ToolBar1->setIconSize(QSize(16, 16));
    // Otherwise a right click would bring up the main window's own menu, from which the toolbar
    // can be hidden.
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(ToolBar1);

    // The image number is an index into CommandIcons, the same one that createMenu uses for the
    // matching item.
    const auto button = [this, &icons](const char* name, int image, const char* hint) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(QLatin1String(name));
        b->setIcon(icons.at(image));
        b->setToolTip(QString::fromUtf8(hint));
        b->setAutoRaise(true);
        b->setFixedSize(23, 22);
        b->setFocusPolicy(Qt::TabFocus);
        ToolBar1->addWidget(b);
        return b;
    };
    // An empty widget instead of a toolbar separator, so that the gap is 8 pixels whatever the
    // style.
    const auto separator = [this](const char* name) {
        auto* s = new QWidget(ToolBar1);
        s->setObjectName(QLatin1String(name));
        s->setFixedWidth(8);
        ToolBar1->addWidget(s);
        return s;
    };
    ToolButton1 = button("ToolButton1", 0, "Новый (очистить)");
    ToolButton2 = button("ToolButton2", 1, "Открыть файл");
    ToolButton3 = button("ToolButton3", 2, "Сохранить");
    ToolButton10 = separator("ToolButton10");
    ToolButton4 = button("ToolButton4", 3, "Нстройки порта");
    ToolButton5 = button("ToolButton5", 4, "Настройки (пока не используется)");
    ToolButton11 = separator("ToolButton11");
    ToolButton6 = button("ToolButton6", 5, "Скачать текущее");
    ToolButton7 = button("ToolButton7", 6, "Скачать все");
    ToolButton12 = separator("ToolButton12");
    ToolButton8 = button("ToolButton8", 7, "О программе");
    ToolButton13 = separator("ToolButton13");
    ToolButton9 = button("ToolButton9", 8, "Выход");
    ToolButton14 = separator("ToolButton14");

    Label1 = new QLabel(QStringLiteral("Адрес:"), ToolBar1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    // 16 pixels as designed clip the colon in the wider fonts of a Linux desktop.
    bold.setPixelSize(15);
    Label1->setFont(bold);
    Label1->setFixedSize(59, 22);
    ToolBar1->addWidget(Label1);

    CSpinEdit1 = new QSpinBox(ToolBar1);
    CSpinEdit1->setObjectName(QStringLiteral("CSpinEdit1"));
    // The address has to fit one byte: N15Click casts this value to uint8_t.
    CSpinEdit1->setRange(1, 255);
    CSpinEdit1->setValue(1);
    CSpinEdit1->setFixedSize(58, 22);
    ToolBar1->addWidget(CSpinEdit1);
}

void TMainForm::createMenu(CommandIcons& icons) {
    oxMenu1 = new QMenuBar(this);
    oxMenu1->setObjectName(QStringLiteral("oxMenu1"));
    setMenuBar(oxMenu1);

    const auto menu = [this](const char* name, const char* caption) {
        QMenu* m = oxMenu1->addMenu(QString::fromUtf8(caption));
        m->setObjectName(QLatin1String(name));
        return m;
    };
    // The item keeps the object name as well as the caption, and an image outside the icon table
    // leaves it without a picture.
    const auto item = [&icons](QMenu* m, const char* name, const char* caption, int image) {
        QAction* a = m->addAction(icons.at(image), QString::fromUtf8(caption));
        a->setObjectName(QLatin1String(name));
        return a;
    };
    N1 = menu("N1", "Файл");
    N2 = item(N1, "N2", "Новый", 0);
    N3 = item(N1, "N3", "Открыть", 1);
    N4 = item(N1, "N4", "Сохранить", 2);
    N15 = item(N1, "N15", "Сохранить в историю", 2);
    N16 = item(N1, "N16", "Открыть из истории…", 1);
    N5 = N1->addSeparator();
    N5->setObjectName(QStringLiteral("N5"));
    N6 = item(N1, "N6", "Выход", 8);
    N7 = menu("N7", "Настройки");
    N8 = item(N7, "N8", "Настройки программы", 4);
    N12 = item(N7, "N12", "Настройки порта", 3);
    N9 = menu("N9", "Действие");
    N10 = item(N9, "N10", "Скачать текущее", 5);
    N11 = item(N9, "N11", "Скачать все", 6);
    // For -1 CommandIcons::at returns a null icon.
    N14 = item(N9, "N14", "Графики", -1);
    // Stands on the bar itself with no menu below it, so a click triggers it directly.
    N13 = oxMenu1->addAction(QStringLiteral("О программе"));
    N13->setObjectName(QStringLiteral("N13"));
}

void TMainForm::createPages() {
    glPageControl1 = pageControl(QStringLiteral("glPageControl1"));
    // Addresses of the members, so that the loop below can set each one by its kind.
    std::array<TglPageControl**, 4> inner{&glPageControl2, &glPageControl3, &glPageControl4,
                                          &glPageControl5};
    const auto sheetAt = [this](int index) {
        return this->*sheetMembers[static_cast<std::size_t>(index)];
    };
    // All sheets are made before any is placed, since both loops below fetch them by index.
    for (int n = 1; n <= int(sheetMembers.size()); ++n) {
        auto* sheet = new TTabSheet;
        sheet->setObjectName(QStringLiteral("TabSheet%1").arg(n));
        this->*sheetMembers[static_cast<std::size_t>(n - 1)] = sheet;
    }
    for (int kind = 0; kind < device::KindCount; ++kind)
        glPageControl1->addTab(sheetAt(kind), cell::kindCaption(kind));
    for (int kind = 0; kind < device::ArchiveKindCount; ++kind) {
        // Kind 0 gets glPageControl2, because number 1 is the outer control; FormCreate counts the
        // same way.
        TglPageControl* pages = pageControl(QStringLiteral("glPageControl%1").arg(kind + 2));
        *inner[static_cast<std::size_t>(kind)] = pages;
        fill(sheetAt(kind), pages);
        for (int channel = 0; channel < ChannelCount; ++channel) {
            // One number ties grid, sheet and data together: list 6 is StringGrid7 on TabSheet12.
            // It must stay below 16, the size of gridMembers.
            const int list = ListIndex(kind, channel);
            auto* grid = new TStringGrid(IsDailyList(list) ? 5 : 3, 5);
            grid->setObjectName(QStringLiteral("StringGrid%1").arg(list + 1));
            this->*gridMembers[static_cast<std::size_t>(list)] = grid;
            TTabSheet* sheet = sheetAt(list + 5);
            fill(sheet, grid);
            pages->addTab(sheet, cell::channelCaption(channel));
        }
    }
}

void TMainForm::createMessageStrip() {
    PanelForMessage = new QFrame;
    PanelForMessage->setObjectName(QStringLiteral("PanelForMessage"));
    PanelForMessage->setFixedHeight(22);

    // The message box and the progress bar lie at the same place in the panel without a layout, so
    // the bar covers the messages when shown and FormResize has to set both widths.
    ForMessage = new QComboBox(PanelForMessage);
    ForMessage->setObjectName(QStringLiteral("ForMessage"));
    ForMessage->setStyle(Style);
    ForMessage->setEditable(false);
    ForMessage->setIconSize(QSize(16, 16));
    ForMessage->setMaxVisibleItems(8);
    ForMessage->setItemDelegate(new MessageItemDelegate(ForMessage));
    ForMessage->setGeometry(0, 0, PanelForMessage->width(), 22);

    glProgress1 = new TglProgress(PanelForMessage);
    glProgress1->setObjectName(QStringLiteral("glProgress1"));
    glProgress1->hide();

    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The stretch of 1 gives spare height to the pages; the message strip keeps its fixed 22
    // pixels.
    column->addWidget(glPageControl1, 1);
    column->addWidget(PanelForMessage);
    setCentralWidget(central);
}

void TMainForm::createDialogs() {
    // A file dialog takes a quarter of start-up to build and most runs never open one.
    ChooseOpenFile = [this] { return chooseFile(openDialog()); };
    ChooseSaveFile = [this] { return chooseFile(saveDialog()); };
}

// Built at the first call and then kept, with the window as its owner. Code that uses OpenDialog1
// directly must allow for it being null until then.
QFileDialog* TMainForm::openDialog() {
    if (!OpenDialog1) {
        OpenDialog1 = fileDialog(QStringLiteral("OpenDialog1"));
        OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
        // A typed name that does not exist goes to the load, which reports it in the message box.
        OpenDialog1->setFileMode(QFileDialog::AnyFile);
    }
    return OpenDialog1;
}

QFileDialog* TMainForm::saveDialog() {
    if (!SaveDialog1) {
        SaveDialog1 = fileDialog(QStringLiteral("SaveDialog1"));
        SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
        SaveDialog1->setFileMode(QFileDialog::AnyFile);
        // The dialog hands back the name of an existing file without a question of its own.
        SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite);
    }
    return SaveDialog1;
}

// Created on first use, like the file dialogs, and reused afterwards.
TPortSettings* TMainForm::portSettings() {
    if (!PortSettings)
        PortSettings = new TPortSettings(this);
    return PortSettings;
}

QFileDialog* TMainForm::fileDialog(const QString& name) {
    auto* dialog = new QFileDialog(this);
    dialog->setObjectName(name);
    dialog->setNameFilter(QStringLiteral("Файлы программы (*.qv)"));
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    // Completes a new name typed without a suffix: "may" comes back as "may.qv".
    dialog->setDefaultSuffix(QStringLiteral("qv"));
    return dialog;
}

QString TMainForm::chooseFile(QFileDialog* dialog) {
    // A cancelled dialog gives an empty string, and value(0) gives the same for an empty
    // selection, so callers have one case to test.
    return dialog->exec() == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString();
}

void TMainForm::bindCommands() {
    using Handler = void (TMainForm::*)(QObject*);
    // A command with both a button and a menu item. Both lead to the same handler, which receives
    // the control that was used.
    struct Binding {
        QToolButton* button;
        QAction* item;
        Handler handler;
    };
    for (const Binding& b : {Binding{ToolButton1, N2, &TMainForm::ToolButton1Click},
                             Binding{ToolButton2, N3, &TMainForm::ToolButton2Click},
                             Binding{ToolButton3, N4, &TMainForm::ToolButton3Click},
                             Binding{ToolButton4, N12, &TMainForm::ToolButton4Click},
                             Binding{ToolButton5, N8, &TMainForm::ToolButton5Click},
                             Binding{ToolButton6, N10, &TMainForm::ToolButton6Click},
                             Binding{ToolButton7, N11, &TMainForm::ToolButton7Click},
                             Binding{ToolButton8, N13, &TMainForm::ToolButton8Click},
                             Binding{ToolButton9, N6, &TMainForm::ToolButton9Click}}) {
        // The binding is captured by value: the list it comes from ends with the loop, while the
        // connection lives on.
        connect(b.button, &QToolButton::clicked, this, [this, b] { (this->*b.handler)(b.button); });
        connect(b.item, &QAction::triggered, this, [this, b] { (this->*b.handler)(b.item); });
    }
    connect(N14, &QAction::triggered, this, [this] { N14Click(N14); });
    connect(N15, &QAction::triggered, this, [this] { N15Click(N15); });
    connect(N16, &QAction::triggered, this, [this] { N16Click(N16); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(Timer1); });
    // Once expired the timer is inactive, and the history code reads isActive as "closing was
    // asked for".
    CloseGrace.setSingleShot(true);
    connect(&CloseGrace, &QTimer::timeout, this, &TMainForm::CloseGraceOver);
    connect(glPageControl1, &TglPageControl::currentChanged, this,
            [this] { glPageControl1Change(glPageControl1); });
    TabSheet5->OnShow = [this](TTabSheet* sheet) { TabSheet5Show(sheet); };
    // Escape and a click on the progress bar both end in CancelRead.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &TMainForm::CancelRead);
    glProgress1->OnClick = [this] { CancelRead(); };
}

void TMainForm::FormCreate(QObject*) {
    // Stays false on each early return below, and FormDestroy then leaves the configuration file
    // alone.
    ConfigRead = false;
    // Created before the configuration is loaded, because config::load fills the store's Com.
    Store = std::make_unique<TQV>(LineFactory);
    Store->OnDone = [this](TComDriver* sender) { ReceiveDone(sender); };
    Store->OnBlockDecoded = [this](uint8_t kind) { showBlockBox(kind); };
    // A completion that throws is shown like a handler that throws; a read that it ended never
    // reaches ReceiveDone, so the window goes back to idle here.
    Store->SetOnClosureFailure([this](const QString& message) {
        TApplication::showException(message);
        // If a read is still going, its timer and the controls are left as they are.
        if (!Busy()) {
            Timer1->stop();
            UpdateControls();
        }
    });

    // Only notes the loss and reports it. The loops go on, so each missing control gets its
    // message before the window is closed.
    const auto missing = [this] {
        ControlMissing = true;
        QMessageBox::information(this, QString(), QStringLiteral("Can't Find Control"));
    };
    // One walk over the window's objects serves every name looked up, the first of a name
    // counting, as a search would find it.
    QHash<QString, QObject*> objects;
    for (QObject* object : findChildren<QObject*>())
        if (!objects.contains(object->objectName()))
            objects.insert(object->objectName(), object);
    for (int i = 0; i < ListCount; ++i) {
        // The sheet of list i is TabSheet i + 6 and its grid StringGrid i + 1, as createPages
        // named them.
        Sheets[static_cast<std::size_t>(i)] =
            named<TTabSheet>(objects, QStringLiteral("TabSheet%1").arg(i + 6));
        Grids[static_cast<std::size_t>(i)] =
            named<TStringGrid>(objects, QStringLiteral("StringGrid%1").arg(i + 1));
        TTabSheet* sheet = Sheets[static_cast<std::size_t>(i)];
        TStringGrid* grid = Grids[static_cast<std::size_t>(i)];
        if (!sheet || !grid) {
            missing();
            // Skips the rest, which would use the missing sheet or grid.
            continue;
        }
        // The tag carries the list number, so one handler can serve all the sheets or grids.
        sheet->Tag = i;
        sheet->OnShow = [this](TTabSheet* shown) { ArchiveSheetShow(shown); };
        grid->Tag = i;
        grid->SetDefaultRowHeight(18);
        grid->OnClientWidthChange = [this](TStringGrid* changed) { FitColumns(changed); };
    }
    for (int j = 0; j < int(Pages.size()); ++j) {
        Pages[static_cast<std::size_t>(j)] =
            named<TglPageControl>(objects, QStringLiteral("glPageControl%1").arg(j + 2));
        if (!Pages[static_cast<std::size_t>(j)])
            missing();
    }
    // Ends before the configuration is read, so nothing is written over it later.
    if (ControlMissing) {
        close();
        return;
    }
    glProgress1->setGeometry(0, 0, glProgress1->width(), PanelForMessage->contentsRect().height());
    QString reason;
    // The other outcomes count as read, and the file is then saved when the window is destroyed.
    if (config::load(ConfigPath, *Store->Com, reason) == config::LoadOutcome::Unreadable) {
        QMessageBox::critical(this, windowTitle(),
                              QStringLiteral("%1: %2\nФайл не прочитан, и при выходе он не будет "
                                             "перезаписан.")
                                  .arg(QDir::toNativeSeparators(ConfigPath), reason));
        return;
    }
    ConfigRead = true;
    AddMessage(QStringLiteral("Программа загружена."), false);
    // Every read would end before its reply could come.
    if (Store->Com->WaitTime == 0)
        AddMessage(
            QStringLiteral("Время ожидания ответа в Config.ini (WaitTime) равно 0 мс: "
                           "ни один ответ не успеет прийти. Задайте его в настройках порта."),
            true);
}

// Called for the window's own resizes and, through eventFilter, for those of the panel and the
// outer pages. It computes everything afresh from current sizes, so repeated calls do no harm.
void TMainForm::FormResize(QObject*) {
    const int width = PanelForMessage->contentsRect().width();
    ForMessage->resize(width, ForMessage->height());
    glProgress1->resize(width, glProgress1->height());

    // Qt lays out only the pages on view; a hidden grid learns the size that it will have.
    const QSize outerPage = glPageControl1->PageSize(glPageControl1->size());
    // Lists are numbered kind by kind, so i / ChannelCount picks the page control: with four
    // channels list 6 belongs to Pages[1]. Entries may be null when a control was not found.
    for (int i = 0; i < ListCount; ++i)
        if (TStringGrid* grid = Grids[static_cast<std::size_t>(i)]) {
            if (const TglPageControl* inner = Pages[static_cast<std::size_t>(i / ChannelCount)])
                grid->SetHiddenSize(inner->PageSize(outerPage));
            // After SetHiddenSize, so that the columns are fitted to the new width and not the old
            // one.
            FitColumns(grid);
        }
}

// The filter is not installed on the window itself, so its own resize is handled here.
void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize(this);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize)
        FormResize(this);
    // The event is only observed: the base class lets it go on to its widget.
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::setVisible(bool visible) {
    // Only the first showing sets the size; a size the user chose later survives hiding and
    // showing again.
    if (visible && !OuterSizeSet) {
        OuterSizeSet = true;
        // The platform window first, for its frame; the window then takes its inner size before
        // its first layout, which would otherwise be done twice.
        create();
        // With a frame of 4 pixels left, right and below and 24 above, the inner size is 599 - 8 =
        // 591 by 476 - 28 = 448.
        const QMargins frame = windowHandle()->frameMargins();
        resize(OuterSize.width() - frame.left() - frame.right(),
               OuterSize.height() - frame.top() - frame.bottom());
    }
    QMainWindow::setVisible(visible);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Closing is allowed unless FormCloseQuery clears the flag; an ignored event leaves the window
    // open.
    bool canClose = true;
    FormCloseQuery(this, canClose);
    if (canClose)
        event->accept();
    else
        event->ignore();
}

// The timer stops first, so that it cannot fire into a store that is gone. The store goes last,
// because saving the configuration still reads its Com.
void TMainForm::FormDestroy(QObject*) {
    Timer1->stop();
    QString reason;
    // ConfigRead is tested first, so a file that was never read is not overwritten with other
    // settings.
    if (ConfigRead && !config::save(ConfigPath, *Store->Com, reason))
        QMessageBox::critical(this, windowTitle(), reason);
    Store.reset();
}
