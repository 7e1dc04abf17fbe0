// "Сохранить в историю" and "Открыть из истории…": what the window holds, kept in and
// opened from the history of reads.
#include "MainForm.h"

#include "WindowParts.h"
#include "data/DateTime.h"

#include <QEventLoop>

namespace {

// The operator's line for a failure: what could not be done, why in words, then the detail.
QString failureText(const QString& doing, const history::Status& status) {
    // For other status codes why stays empty, and the line reads as doing, a colon and the status
    // message.
    QString why;
    if (status.code == history::Status::Locked)
        why = QStringLiteral("история занята другой программой, повторите позже; ");
    else if (status.code == history::Status::NewerSchema)
        why = QStringLiteral("история записана более новой версией программы; ");
    return doing + QStringLiteral(": ") + why + status.message;
}

const QString cannotOpen = QStringLiteral("Не могу открыть историю");

} // namespace

// Null means that the history cannot be used and that the reason is already in the message box, so
// callers just return.
std::unique_ptr<THistoryAccess> TMainForm::HistoryModule() {
    QString error;
    std::unique_ptr<THistoryAccess> database = makeHistoryAccess(error);
    if (!database)
        AddMessage(cannotOpen + QStringLiteral(": ") + error, true);
    return database;
}

// Parses HistoryLocationText anew at each call. On nullopt the failure has already been shown, as
// with HistoryModule.
std::optional<history::Location> TMainForm::HistoryLocation(THistoryAccess& database) {
    QString error;
    auto location = database.Locate(HistoryLocationText, error);
    if (!location)
        AddMessage(cannotOpen + QStringLiteral(": ") + error, true);
    return location;
}

// While the flag is set further calls add nothing, so each command may call this after every
// successful opening.
void TMainForm::AnnounceHistory(const QString& display) {
    if (HistoryAnnounced)
        return;
    HistoryAnnounced = true;
    AddMessage(QStringLiteral("История: ") + display, false);
}

// Runs the device query and the question side by side. The result is nullopt if the location is
// bad, if the query failed, or if the operator answered before the list came. That is why accepted
// is reported separately: a save under a typed name needs no list.
std::optional<history::DeviceList> TMainForm::ListDevicesWhileAsking(THistoryAccess& database,
                                                                     THistoryDialog& dialog,
                                                                     bool forWriting, bool bySeam,
                                                                     bool& accepted) {
    accepted = false;
    const auto location = HistoryLocation(database);
    if (!location)
        return std::nullopt;
    std::optional<history::DeviceList> list;
    // Waited on only when bySeam is set; with a dialog, the dialog's own loop does the waiting and
    // quit has nothing to end.
    QEventLoop listed;
    // The delivery refers to locals of this call. The loader is declared after them and so is
    // destroyed first, which stops a late delivery from reaching a dead dialog or list.
    const std::unique_ptr<TPendingHistoryWork> loader =
        database.ListDevices(*location, forWriting, [&](history::DeviceList arrived) {
            if (arrived.status.ok())
                dialog.ShowDevices(arrived.value);
            else
                dialog.reject();
            // Moved only here, after ShowDevices has read the value.
            list = std::move(arrived);
            listed.quit();
        });
    // Either way this thread goes on handling events while the list loads.
    if (bySeam)
        listed.exec();
    else
        accepted = dialog.exec() == QDialog::Accepted;
    // The delivery has already rejected the dialog; accepted is cleared too, so that no command
    // goes on after a failed list.
    if (list && !list->status.ok()) {
        AddMessage(failureText(cannotOpen, list->status), true);
        accepted = false;
        return std::nullopt;
    }
    if (list)
        AnnounceHistory(database.Display(*location));
    return list;
}

// Both values become the origin of the next save into the history. Without a time N15Click takes
// the clock, and for an empty source it writes "ro-zidave".
void TMainForm::NoteReadSource(const QString& source, std::optional<TDateTime> readAt) {
    ReadSource = source;
    Store->ReadAt = readAt;
}

void TMainForm::N15Click(QObject*) {
    // HistoryWork holds one job. Starting a second would replace the first and thereby stop it,
    // rolling back an uncommitted write.
    if (RunningHistory != THistoryJob::None)
        return;
    const std::unique_ptr<THistoryAccess> database = HistoryModule();
    if (!database)
        return;
    TSaveToHistoryDialog dialog(LastHistoryDevice, this);
    bool accepted = false;
    const auto list =
        ListDevicesWhileAsking(*database, dialog, true, bool(ChooseHistoryDevice), accepted);
    QString name;
    if (ChooseHistoryDevice) {
        // The seam chooses from the names listed, so unlike the dialog it cannot go on without the
        // list.
        if (!list)
            return;
        QStringList names;
        for (const history::DeviceSummary& device : list->value)
            names << device.name;
        name = ChooseHistoryDevice(names, LastHistoryDevice);
    } else if (accepted) {
        name = dialog.DeviceName();
    }
    // Covers a cancelled dialog as well as a seam that returned no name.
    if (name.isEmpty())
        return;
    // Located again, because ListDevicesWhileAsking keeps its location to itself.
    const auto location = HistoryLocation(*database);
    if (!location)
        return;
    // The spin box is limited to 1 to 255, so the cast to one byte loses nothing.
    const history::ReadOrigin origin{name, static_cast<uint8_t>(CSpinEdit1->value()),
                                     Store->ReadAt.value_or(toTDateTime(Clock())),
                                     ReadSource.isEmpty() ? QStringLiteral("ro-zidave")
                                                          : ReadSource};
    const QString display = database->Display(*location);
    AddMessage(QStringLiteral("Сохранение в историю: %1…").arg(name.trimmed()), false);
    // The delivery copies name and display, because it runs from the window's loop after this
    // method and its locals are gone.
    HistoryWorkStarted(THistoryJob::Write,
                       database->Write(*location, origin, *Store,
                                       [this, name, display](const history::KeptWrite& kept) {
                                           HistoryWritten(name, display, kept);
                                       }));
}

void TMainForm::HistoryWritten(const QString& name, const QString& display,
                               const history::KeptWrite& kept) {
    // Must come before close below: HistoryLetsClose refuses as long as RunningHistory is Write.
    HistoryWorkOver();
    if (HistoryWorkSucceeded(kept.opened, kept.status,
                             QStringLiteral("Не могу сохранить в историю"), display)) {
        LastHistoryDevice = name.trimmed();
        AddMessage(QStringLiteral("Сохранено в историю: %1, новых событий %2.")
                       .arg(LastHistoryDevice)
                       .arg(kept.value.newEvents),
                   false);
    }
    // An active timer means that closing was asked for during the write. It is taken up again now,
    // whether the write succeeded or failed.
    if (CloseGrace.isActive()) {
        CloseGrace.stop();
        close();
    }
}

void TMainForm::N16Click(QObject*) {
    if (RunningHistory != THistoryJob::None)
        return;
    const std::unique_ptr<THistoryAccess> database = HistoryModule();
    if (!database)
        return;
    TOpenFromHistoryDialog dialog(this);
    bool accepted = false;
    auto list =
        ListDevicesWhileAsking(*database, dialog, false, bool(ChooseHistoryRange), accepted);
    std::optional<HistoryChoice> choice;
    // The seam receives the list itself; the dialog already has its own copy from ShowDevices and
    // answers through Choice.
    if (ChooseHistoryRange) {
        if (list)
            choice = ChooseHistoryRange(std::move(list->value));
    } else if (accepted) {
        choice = dialog.Choice();
    }
    if (!choice)
        return;
    const auto location = HistoryLocation(*database);
    if (!location)
        return;
    history::Range range;
    range.from = choice->from;
    range.to = choice->to;
    const QString display = database->Display(*location);
    AddMessage(QStringLiteral("Загрузка из истории: %1…").arg(choice->device), false);
    HistoryWorkStarted(
        THistoryJob::Load,
        database->Load(*location, choice->device, range,
                       [this, choice = *choice, display](history::LoadedHistory loaded) {
                           HistoryLoaded(choice, display, std::move(loaded));
                       }));
}

void TMainForm::HistoryLoaded(const HistoryChoice& choice, const QString& display,
                              history::LoadedHistory loaded) {
    HistoryWorkOver();
    // Checked before the store is touched, so a failed load leaves the window's data as they were.
    if (!HistoryWorkSucceeded(loaded.opened, loaded.status,
                              QStringLiteral("Не могу открыть из истории"), display))
        return;
    history::DeviceHistory& kept = loaded.value;
    Store->Clear();
    Store->Archive = std::move(kept.archive);
    Store->Settings = kept.settings;
    Store->SettingsRead = kept.settingsRead;
    LastHistoryDevice = choice.device;
    // A later save of this data names the history as its source: for device "A1" the origin reads
    // "history: A1", with the moment of loading as its time.
    NoteReadSource(QStringLiteral("history: ") + choice.device, toTDateTime(Clock()));
    AddMessage(QStringLiteral("Загружено из истории: %1, %2 - %3.")
                   .arg(choice.device, Locale.toString(choice.from, QLocale::ShortFormat),
                        Locale.toString(choice.to, QLocale::ShortFormat)),
               false);
    RefreshPage();
}

// Separates a history that did not open from a job that failed in an open one. Only the second
// case announces the history, since only then was it reached.
bool TMainForm::HistoryWorkSucceeded(bool opened, const history::Status& status,
                                     const QString& doing, const QString& display) {
    if (!opened) {
        AddMessage(failureText(cannotOpen, status), true);
        return false;
    }
    AnnounceHistory(display);
    if (!status.ok()) {
        AddMessage(failureText(doing, status), true);
        return false;
    }
    return true;
}

// Deliveries come through this thread's loop, so even very quick work cannot report before the job
// is recorded here. The assignment also destroys the previous, finished work.
void TMainForm::HistoryWorkStarted(THistoryJob job, std::unique_ptr<TPendingHistoryWork> work) {
    RunningHistory = job;
    HistoryWork = std::move(work);
    UpdateControls();
}

// HistoryWork is not reset here, since that would destroy the work while its own delivery is still
// running.
void TMainForm::HistoryWorkOver() {
    // Called by the delivery, the finished work stays until the next one replaces it.
    RunningHistory = THistoryJob::None;
    UpdateControls();
}

void TMainForm::StopHistoryWork() {
    // Dropped first, so that no delivery can follow once the window counts as idle.
    HistoryWork.reset();
    HistoryWorkOver();
}

// Only a load is given up here; a running write goes on.
void TMainForm::CancelHistoryLoad() {
    if (RunningHistory != THistoryJob::Load)
        return;
    StopHistoryWork();
    AddMessage(QStringLiteral("Загрузка из истории прервана."), true);
}

// True lets the window close now. False means that a write is running and that the window will
// close by itself, through HistoryWritten or CloseGraceOver.
bool TMainForm::HistoryLetsClose() {
    switch (RunningHistory) {
    case THistoryJob::None:
        return true;
    case THistoryJob::Load:
        // Nothing is lost: the history keeps what the load would have shown.
        StopHistoryWork();
        return true;
    case THistoryJob::Write:
        break;
    }
    // Asking again to close does not restart the timer: the grace counts from the first request.
    if (!CloseGrace.isActive()) {
        AddMessage(QStringLiteral("Окно закроется после сохранения в историю…"), false);
        CloseGrace.start(WriteGraceMs);
    }
    return false;
}

// Runs when the write has outlasted WriteGraceMs. An early return also gives up the closing: the
// timer is no longer active, so HistoryWritten will not close the window either.
void TMainForm::CloseGraceOver() {
    // A read started meanwhile keeps the window open, and the write may go on.
    if (RunningHistory != THistoryJob::Write || Busy())
        return;
    // A write that still waits for another writer's lock or a far server: its transaction is
    // rolled back, so nothing of it is half kept.
    StopHistoryWork();
    // RunningHistory is None by now, so HistoryLetsClose agrees this time.
    close();
}
