#pragma once
// TMainForm: the one window of the program. Its controls keep the names under which the
// handlers know them; the handlers live in files by purpose (composition, message box,
// commands, archive views, settings page, the history's commands).

#include "HistoryAccess.h"
#include "HistoryDialogs.h"
#include "PageControl.h"
#include "ProgressBar.h"
#include "StringGrid.h"
#include "TabSheet.h"
#include "data/QV.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <array>
#include <functional>
#include <memory>

class CommandIcons;
class TChartPanel;
class TPortSettings;
class TWindowStyle;

// The history work under way, one at a time.
enum class THistoryJob { None, Write, Load };

class TMainForm : public QMainWindow {
public:
    // Item data of a message line, besides its text and icon.
    static constexpr int ImageIndexRole = Qt::UserRole;
    static constexpr int IndentRole = Qt::UserRole + 1;
    static constexpr int MaxMessages = 15;

    // configPath is the Config.ini read at start-up and written at exit; lineFactory goes to
    // the store's driver, empty means the real serial port.
    explicit TMainForm(QString configPath, SerialLineFactory lineFactory = {},
                       QWidget* parent = nullptr);
    ~TMainForm() override;

    QToolBar* ToolBar1;
    QToolButton* ToolButton1;
    QToolButton* ToolButton2;
    QToolButton* ToolButton3;
    QToolButton* ToolButton4;
    QToolButton* ToolButton5;
    QToolButton* ToolButton6;
    QToolButton* ToolButton7;
    QToolButton* ToolButton8;
    QToolButton* ToolButton9;
    QWidget* ToolButton10;
    QWidget* ToolButton11;
    QWidget* ToolButton12;
    QWidget* ToolButton13;
    QWidget* ToolButton14;
    QLabel* Label1;
    QSpinBox* CSpinEdit1;

    QMenuBar* oxMenu1;
    QMenu* N1;
    QAction* N2;
    QAction* N3;
    QAction* N4;
    QAction* N5;
    QAction* N6;
    QMenu* N7;
    QAction* N8;
    QAction* N12;
    QMenu* N9;
    QAction* N10;
    QAction* N11;
    QAction* N14;
    QAction* N13;
    QAction* N15; // "Сохранить в историю"
    QAction* N16; // "Открыть из истории…"

    TglPageControl* glPageControl1;
    TglPageControl* glPageControl2;
    TglPageControl* glPageControl3;
    TglPageControl* glPageControl4;
    TglPageControl* glPageControl5;
    TTabSheet* TabSheet1;
    TTabSheet* TabSheet2;
    TTabSheet* TabSheet3;
    TTabSheet* TabSheet4;
    TTabSheet* TabSheet5;
    TTabSheet* TabSheet6;
    TTabSheet* TabSheet7;
    TTabSheet* TabSheet8;
    TTabSheet* TabSheet9;
    TTabSheet* TabSheet10;
    TTabSheet* TabSheet11;
    TTabSheet* TabSheet12;
    TTabSheet* TabSheet13;
    TTabSheet* TabSheet14;
    TTabSheet* TabSheet15;
    TTabSheet* TabSheet16;
    TTabSheet* TabSheet17;
    TTabSheet* TabSheet18;
    TTabSheet* TabSheet19;
    TTabSheet* TabSheet20;
    TTabSheet* TabSheet21;
    TStringGrid* StringGrid1;
    TStringGrid* StringGrid2;
    TStringGrid* StringGrid3;
    TStringGrid* StringGrid4;
    TStringGrid* StringGrid5;
    TStringGrid* StringGrid6;
    TStringGrid* StringGrid7;
    TStringGrid* StringGrid8;
    TStringGrid* StringGrid9;
    TStringGrid* StringGrid10;
    TStringGrid* StringGrid11;
    TStringGrid* StringGrid12;
    TStringGrid* StringGrid13;
    TStringGrid* StringGrid14;
    TStringGrid* StringGrid15;
    TStringGrid* StringGrid16;

    // The settings page, made on its first show.
    QFrame* Bevel1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* Label19 = nullptr;
    QLabel* Label20 = nullptr;
    QLabel* Label21 = nullptr;
    QLabel* Label22 = nullptr;
    QLabel* Label23 = nullptr;
    QLabel* Label24 = nullptr;
    QLabel* Label25 = nullptr;
    QLabel* Label26 = nullptr;
    QLabel* Label27 = nullptr;
    QLabel* Label28 = nullptr;
    QLabel* Label29 = nullptr;
    QLabel* Label30 = nullptr;
    QLabel* Label31 = nullptr;
    QLabel* Label32 = nullptr;
    QLabel* Label33 = nullptr;
    QLabel* Label34 = nullptr;
    QLabel* Label35 = nullptr;
    QLabel* Label36 = nullptr;
    QLabel* Label37 = nullptr;
    QLabel* Label38 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QGroupBox* GroupBox4 = nullptr;

    QFrame* PanelForMessage;
    QComboBox* ForMessage;
    TglProgress* glProgress1;
    QTimer* Timer1;
    // Made on first use, by openDialog() and saveDialog().
    QFileDialog* OpenDialog1 = nullptr;
    QFileDialog* SaveDialog1 = nullptr;
    QFileDialog* openDialog();
    QFileDialog* saveDialog();

    std::array<TStringGrid*, ListCount> Grids{};
    std::array<TTabSheet*, ListCount> Sheets{};
    std::array<TglPageControl*, 4> Pages{};
    std::unique_ptr<TQV> Store;
    TDateTime StartTime = 0;
    // Made on first use, by portSettings(): most runs never open it.
    TPortSettings* PortSettings = nullptr;
    TPortSettings* portSettings();
    // Made by the first "Графики"; refreshed with the page on view.
    TChartPanel* ChartWindow = nullptr;
    // Set by FormCreate when a sheet, grid or page control is missing; the window then closes
    // and the program ends without showing it.
    bool ControlMissing = false;
    // Set once Config.ini was read or found missing at start-up. Only then is it written at exit:
    // a file that could not be read keeps the operator's settings.
    bool ConfigRead = false;

    // Seams for tests; the defaults are the system's clock, regional formats and dialogs.
    std::function<QDateTime()> Clock = [] { return QDateTime::currentDateTime(); };
    QLocale Locale = QLocale::system();
    // The chosen path, or empty when the operator cancels.
    std::function<QString()> ChooseOpenFile;
    std::function<QString()> ChooseSaveFile;
    // The history: empty is the default (ZIDAVE_HISTORY_DB, or the file in XDG_DATA_HOME).
    QString HistoryLocationText;
    // The device's name among the known ones, or empty when the operator cancels; unset, the
    // history dialogs ask.
    std::function<QString(const QStringList& known, const QString& proposed)> ChooseHistoryDevice;
    std::function<std::optional<HistoryChoice>(std::vector<history::DeviceSummary>)>
        ChooseHistoryRange;

    void FormCreate(QObject* Sender);
    void FormResize(QObject* Sender);
    void FormCloseQuery(QObject* Sender, bool& CanClose);
    void FormDestroy(QObject* Sender);

    void AddMessage(const QString& Text, bool IsError);

    void ToolButton1Click(QObject* Sender);
    void ToolButton2Click(QObject* Sender);
    // What "Открыть" does with the chosen file; also the file named on the command line.
    void OpenArchiveFile(const QString& fileName);
    void ToolButton3Click(QObject* Sender);
    void ToolButton4Click(QObject* Sender);
    void ToolButton5Click(QObject* Sender);
    void ToolButton6Click(QObject* Sender);
    void ToolButton7Click(QObject* Sender);
    void ToolButton8Click(QObject* Sender);
    void ToolButton9Click(QObject* Sender);
    void N14Click(QObject* Sender);
    void Timer1Timer(QObject* Sender);
    void glPageControl1Change(QObject* Sender);
    void UpdateControls();
    void ReadStarted();
    void ReceiveDone(TComDriver* Sender);
    // True from the start of a read until its ReceiveDone, also between the blocks of a
    // whole-device read, when the port is closed.
    bool Busy() const;
    // Esc or a click on the progress bar: ends the running transaction with result 3; with no
    // read running, Esc gives up a load from the history.
    void CancelRead();

    void ArchiveSheetShow(QObject* Sender);
    void RefreshPage();
    void FitColumns(TStringGrid* Grid);

    void TabSheet5Show(QObject* Sender);

    void N15Click(QObject* Sender);
    void N16Click(QObject* Sender);
    // A write or a load of the history under way on its thread.
    THistoryJob HistoryJob() const { return RunningHistory; }
    // How long closing waits for a write under way before it gives the write up.
    int WriteGraceMs = 3000;
    // Where and when what the store holds was read, for the history.
    void NoteReadSource(const QString& source, std::optional<TDateTime> readAt);
    // The designed size is the outer one; the platform tells the frame at the first show.
    void setVisible(bool visible) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The strip and the outer pages get their sizes from the layout, on first show only after
    // the window's own resize: FormResize runs again then.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Before every control, so that it outlives them all.
    TWindowStyle* Style;
    bool OuterSizeSet = false;
    QString ConfigPath;
    SerialLineFactory LineFactory;

    void createToolBar(CommandIcons& icons);
    void createMenu(CommandIcons& icons);
    void createPages();
    void createSettingsPage(QWidget* sheet);
    void createMessageStrip();
    void createDialogs();
    QFileDialog* fileDialog(const QString& name);
    QString chooseFile(QFileDialog* dialog);
    void bindCommands();
    void showBlockBox(uint8_t kind);
    // The history's module, or the reason in the message line.
    std::unique_ptr<THistoryAccess> HistoryModule();
    // The history's location, or the reason in the message line.
    std::optional<history::Location> HistoryLocation(THistoryAccess& database);
    // Names the history in the message line the first time it opens.
    void AnnounceHistory(const QString& display);
    // Shows the dialog (or, with a test's seam in its place, waits in an event loop) while the
    // history's devices are listed off this thread. The list, when it came; a history that
    // could not be listed closes the dialog and is reported. accepted: the operator's answer.
    std::optional<history::DeviceList> ListDevicesWhileAsking(THistoryAccess& database,
                                                              THistoryDialog& dialog,
                                                              bool forWriting, bool bySeam,
                                                              bool& accepted);
    // The outcome of "Сохранить в историю" and "Открыть из истории…", on this thread.
    void HistoryWritten(const QString& name, const QString& display,
                        const history::KeptWrite& kept);
    void HistoryLoaded(const HistoryChoice& choice, const QString& display,
                       history::LoadedHistory loaded);
    // Reports a history that could not be opened, or else names it the first time and
    // reports work on it that failed (doing: what could not be done). True when all went well.
    bool HistoryWorkSucceeded(bool opened, const history::Status& status, const QString& doing,
                              const QString& display);
    void HistoryWorkStarted(THistoryJob job, std::unique_ptr<TPendingHistoryWork> work);
    void HistoryWorkOver();
    // Gives up a load from the history that runs, and says so; the tables stay as they are.
    void CancelHistoryLoad();
    // Whether the window may close now as far as the history goes; a write under way is given
    // a moment to land first.
    bool HistoryLetsClose();
    // The work is given up: nothing is delivered.
    void StopHistoryWork();
    // Closing has waited long enough for a write.
    void CloseGraceOver();
    THistoryJob RunningHistory = THistoryJob::None;
    std::unique_ptr<TPendingHistoryWork> HistoryWork;
    QTimer CloseGrace; // runs while closing waits for a write
    bool HistoryAnnounced = false;
    QString LastHistoryDevice;
    QString ReadSource;
};
