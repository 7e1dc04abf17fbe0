// "Сохранить в историю" and "Открыть из истории…": what the window holds, kept in and
// opened from the history of reads.
#include "MainForm.h"

#include "WindowParts.h"
#include "data/DateTime.h"

#include <QEventLoop>

namespace {

// The operator's line for a failure: what could not be done, why in words, then the detail.
QString failureText(const QString& doing, const history::Status& status) {
    QString why;
    if (status.code == history::Status::Locked)
        why = QStringLiteral("история занята другой программой, повторите позже; ");
    else if (status.code == history::Status::NewerSchema)
        why = QStringLiteral("история записана более новой версией программы; ");
    return doing + QStringLiteral(": ") + why + status.message;
}

const QString cannotOpen = QStringLiteral("Не могу открыть историю");

} // namespace

std::unique_ptr<THistoryAccess> TMainForm::HistoryModule() {
    QString error;
    std::unique_ptr<THistoryAccess> database = makeHistoryAccess(error);
    if (!database)
        AddMessage(cannotOpen + QStringLiteral(": ") + error, true);
    return database;
}

std::optional<history::Location> TMainForm::HistoryLocation(THistoryAccess& database) {
    QString error;
    auto location = database.Locate(HistoryLocationText, error);
    if (!location)
        AddMessage(cannotOpen + QStringLiteral(": ") + error, true);
    return location;
}

void TMainForm::AnnounceHistory(THistoryAccess& database, const history::Location& location) {
    if (HistoryAnnounced)
        return;
    HistoryAnnounced = true;
    AddMessage(QStringLiteral("История: ") + database.Display(location), false);
}

bool TMainForm::OpenHistory(THistoryAccess& database, bool forWriting) {
    const auto location = HistoryLocation(database);
    if (!location)
        return false;
    const history::Status status = database.Open(*location, forWriting);
    if (!status.ok()) {
        AddMessage(failureText(cannotOpen, status), true);
        return false;
    }
    AnnounceHistory(database, *location);
    return true;
}

std::optional<history::DeviceList> TMainForm::ListDevicesWhileAsking(THistoryAccess& database,
                                                                     THistoryDialog& dialog,
                                                                     bool forWriting, bool bySeam,
                                                                     bool& accepted) {
    accepted = false;
    const auto location = HistoryLocation(database);
    if (!location)
        return std::nullopt;
    std::optional<history::DeviceList> list;
    QEventLoop listed;
    const std::unique_ptr<TPendingDeviceList> loader =
        database.ListDevices(*location, forWriting, [&](history::DeviceList arrived) {
            if (arrived.status.ok())
                dialog.ShowDevices(arrived.devices);
            else
                dialog.reject();
            list = std::move(arrived);
            listed.quit();
        });
    // Either way this thread goes on handling events while the list loads.
    if (bySeam)
        listed.exec();
    else
        accepted = dialog.exec() == QDialog::Accepted;
    if (list && !list->status.ok()) {
        AddMessage(failureText(cannotOpen, list->status), true);
        accepted = false;
        return std::nullopt;
    }
    if (list)
        AnnounceHistory(database, *location);
    return list;
}

void TMainForm::NoteReadSource(const QString& source, std::optional<TDateTime> readAt) {
    ReadSource = source;
    Store->ReadAt = readAt;
}

void TMainForm::N15Click(QObject*) {
    const std::unique_ptr<THistoryAccess> database = HistoryModule();
    if (!database)
        return;
    TSaveToHistoryDialog dialog(LastHistoryDevice, this);
    bool accepted = false;
    const auto list =
        ListDevicesWhileAsking(*database, dialog, true, bool(ChooseHistoryDevice), accepted);
    QString name;
    if (ChooseHistoryDevice) {
        if (!list)
            return;
        QStringList names;
        for (const history::DeviceSummary& device : list->devices)
            names << device.name;
        name = ChooseHistoryDevice(names, LastHistoryDevice);
    } else if (accepted) {
        name = dialog.DeviceName();
    }
    if (name.isEmpty())
        return;
    if (!OpenHistory(*database, true))
        return;
    const history::ReadOrigin origin{name, static_cast<uint8_t>(CSpinEdit1->value()),
                                     Store->ReadAt.value_or(toTDateTime(Clock())),
                                     ReadSource.isEmpty() ? QStringLiteral("ro-zidave")
                                                          : ReadSource};
    history::WriteSummary summary;
    const history::Status status = database->Write(origin, *Store, summary);
    if (!status.ok()) {
        AddMessage(failureText(QStringLiteral("Не могу сохранить в историю"), status), true);
        return;
    }
    LastHistoryDevice = name.trimmed();
    AddMessage(QStringLiteral("Сохранено в историю: %1, новых событий %2.")
                   .arg(LastHistoryDevice)
                   .arg(summary.newEvents),
               false);
}

void TMainForm::N16Click(QObject*) {
    const std::unique_ptr<THistoryAccess> database = HistoryModule();
    if (!database)
        return;
    TOpenFromHistoryDialog dialog(this);
    bool accepted = false;
    auto list =
        ListDevicesWhileAsking(*database, dialog, false, bool(ChooseHistoryRange), accepted);
    std::optional<HistoryChoice> choice;
    if (ChooseHistoryRange) {
        if (list)
            choice = ChooseHistoryRange(std::move(list->devices));
    } else if (accepted) {
        choice = dialog.Choice();
    }
    if (!choice)
        return;
    if (!OpenHistory(*database, false))
        return;
    history::Range range;
    range.from = choice->from;
    range.to = choice->to;
    history::DeviceHistory kept;
    const history::Status status = database->Load(choice->device, range, kept);
    if (!status.ok()) {
        AddMessage(failureText(QStringLiteral("Не могу открыть из истории"), status), true);
        return;
    }
    Store->Clear();
    Store->Archive = std::move(kept.archive);
    Store->Settings = kept.settings;
    Store->SettingsRead = kept.settingsRead;
    LastHistoryDevice = choice->device;
    NoteReadSource(QStringLiteral("history: ") + choice->device, toTDateTime(Clock()));
    AddMessage(QStringLiteral("Загружено из истории: %1, %2 - %3.")
                   .arg(choice->device, Locale.toString(choice->from, QLocale::ShortFormat),
                        Locale.toString(choice->to, QLocale::ShortFormat)),
               false);
    RefreshPage();
}
