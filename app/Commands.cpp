// The operator's commands, the busy state and the end of a read.
#include "MainForm.h"

#include "WindowParts.h"

#include "config/PortSettings.h"
#include "data/CellText.h"
#include "data/DateTime.h"
#include "data/ScopeExit.h"
#include "serial/PortProblem.h"

#include <QFileInfo>
#include <QMessageBox>
#include <cmath>

namespace {

const QString successText = QStringLiteral("Данные приняты успешно. Время приема: ");

} // namespace

bool TMainForm::Busy() const {
    return Store->PortHeld() || Store->Reading();
}

void TMainForm::UpdateControls() {
    const bool idle = !Busy();
    for (QWidget* control : {ToolButton3, ToolButton4, ToolButton5, ToolButton9})
        control->setEnabled(idle);
    // A load from the history replaces the tables when it comes: nothing fills them meanwhile.
    const bool tablesFree = idle && RunningHistory != THistoryJob::Load;
    for (QWidget* control : {ToolButton1, ToolButton2, ToolButton6, ToolButton7})
        control->setEnabled(tablesFree);
    for (QAction* item : {N2, N3, N10, N11})
        item->setEnabled(tablesFree);
    // One history command at a time.
    for (QAction* item : {N15, N16})
        item->setEnabled(RunningHistory == THistoryJob::None);
    for (QMenu* menu : {N1, N7, N9})
        menu->menuAction()->setEnabled(idle);
    glProgress1->setVisible(!idle);
    ForMessage->setVisible(idle);
}

void TMainForm::ToolButton1Click(QObject*) {
    Store->Clear();
    NoteReadSource({}, std::nullopt);
    RefreshPage();
    AddMessage(QStringLiteral("Данные очищены."), false);
}

void TMainForm::ToolButton2Click(QObject*) {
    const QString fileName = ChooseOpenFile();
    if (!fileName.isEmpty())
        OpenArchiveFile(fileName);
}

void TMainForm::OpenArchiveFile(const QString& fileName) {
    if (Store->LoadFromFile(fileName)) {
        NoteReadSource(fileName, toTDateTime(QFileInfo(fileName).lastModified()));
        AddMessage(QStringLiteral("Файл загружен."), false);
    } else {
        AddMessage(QStringLiteral("Не могу открыть файл!!!"), true);
    }
    RefreshPage();
}

void TMainForm::ToolButton3Click(QObject*) {
    const QString fileName = ChooseSaveFile();
    if (fileName.isEmpty())
        return;
    if (Store->SaveToFile(fileName))
        AddMessage(QStringLiteral("Сохранено."), false);
    else
        AddMessage(QStringLiteral("Не могу сохранить в файл!!!"), true);
}

void TMainForm::ToolButton4Click(QObject*) {
    TPortSettings* dialog = portSettings();
    dialog->FillFrom(*Store->Com);
    if (dialog->exec() == QDialog::Accepted)
        dialog->ApplyTo(*Store->Com);
}

void TMainForm::ToolButton5Click(QObject*) {
    QMessageBox::information(this, windowTitle(), QStringLiteral("Ну и не сделал ну ладно"));
}

void TMainForm::ToolButton6Click(QObject*) {
    const auto kind = static_cast<uint8_t>(glPageControl1->currentIndex());
    const auto address = static_cast<uint8_t>(CSpinEdit1->value());
    // The store refuses only while a read of its own runs: that one goes on as it was.
    if (Store->ReadOne(address, kind))
        ReadStarted();
}

void TMainForm::ToolButton7Click(QObject*) {
    if (Store->ReadEverything(static_cast<uint8_t>(CSpinEdit1->value())))
        ReadStarted();
}

// The clock, the progress bar and the message line of a read the store has taken on.
void TMainForm::ReadStarted() {
    StartTime = toTDateTime(Clock());
    glProgress1->SetPercent(0);
    UpdateControls();
    Timer1->start();
    AddMessage(QStringLiteral("Начат прием данных"), false);
}

void TMainForm::ToolButton8Click(QObject*) {
    // The version goes in the title: the text of the box is the program's own.
    QMessageBox::information(this, windowTitle() + QStringLiteral(" " ZIDAVE_VERSION),
                             QStringLiteral("Смотри Натройки прогрммы"));
}

void TMainForm::ToolButton9Click(QObject*) {
    close();
}

void TMainForm::N14Click(QObject*) {
    if (!ChartWindow) {
        QString error;
        ChartWindow = makeChartWindow(*Store, Locale, this, error);
        if (!ChartWindow) {
            AddMessage(error, true);
            return;
        }
        ChartWindow->Source = [this] { return ReadSource; };
    }
    ChartWindow->show();
    ChartWindow->raise();
    ChartWindow->activateWindow();
}

void TMainForm::Timer1Timer(QObject*) {
    glProgress1->SetPercent(Store->Progress());
    UpdateControls();
}

void TMainForm::ReceiveDone(TComDriver*) {
    Timer1->stop();
    // Back to idle however the rest ends.
    ScopeExit idle([this] { UpdateControls(); });
    const double duration = toTDateTime(Clock()) - StartTime;
    switch (Store->ErrorCode) {
    case TComDriver::ResultOk: {
        // Whole seconds of the part beyond whole days, from the difference rounded to the
        // millisecond: two day fractions apart by 65 s may differ by a hair less.
        const long long ms = std::max(std::llround(duration * double(MsPerDay)) % MsPerDay, 0LL);
        const long long wholeSeconds = ms / 1000;
        NoteReadSource(Store->DevicePath(), toTDateTime(Clock()));
        AddMessage(successText +
                       cell::timeText(double(wholeSeconds * 1000) / double(MsPerDay), Locale),
                   false);
        break;
    }
    case TComDriver::ResultPortError:
        AddMessage(QStringLiteral("Не могу открыть порт!!!"), true);
        // Which device, why, and what fixes it, in the words of the tool.
        AddMessage(devices::portOpenProblem(*Store->Com), true);
        break;
    case TComDriver::ResultWrongData:
        AddMessage(QStringLiteral("Приняты не правильные данные!!!"), true);
        break;
    case TComDriver::ResultAborted:
        AddMessage(QStringLiteral("Прием был прерван пользователем!!!"), true);
        break;
    default:
        AddMessage(QStringLiteral("Не известный код ошибки!!!"), true);
        break;
    }
    RefreshPage();
}

void TMainForm::glPageControl1Change(QObject*) {
    RefreshPage();
}

void TMainForm::FormCloseQuery(QObject*, bool& CanClose) {
    CanClose = !Busy() && HistoryLetsClose();
}

void TMainForm::CancelRead() {
    if (Busy())
        Store->Abort();
    else
        CancelHistoryLoad();
}

void TMainForm::showBlockBox(uint8_t kind) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Proba"), QString::number(kind),
                    QMessageBox::Ok);
    box.exec();
}
