// "Сохранить в историю" and "Открыть из истории…": what the window holds, kept in and
// opened from the history of reads.
#include "MainForm.h"

#include "WindowParts.h"
#include "data/DateTime.h"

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

std::unique_ptr<THistoryAccess> TMainForm::OpenHistory(bool forWriting) {
    QString error;
    std::unique_ptr<THistoryAccess> database = makeHistoryAccess(error);
    if (!database) {
        AddMessage(cannotOpen + QStringLiteral(": ") + error, true);
        return nullptr;
    }
    QString display;
    const history::Status status = database->Open(HistoryLocationText, forWriting, display);
    if (!status.ok()) {
        AddMessage(failureText(cannotOpen, status), true);
        return nullptr;
    }
    if (!HistoryAnnounced) {
        HistoryAnnounced = true;
        AddMessage(QStringLiteral("История: ") + display, false);
    }
    return database;
}

void TMainForm::NoteReadSource(const QString& source, std::optional<TDateTime> readAt) {
    ReadSource = source;
    Store->ReadAt = readAt;
}

void TMainForm::N15Click(QObject*) {
    const std::unique_ptr<THistoryAccess> database = OpenHistory(true);
    if (!database)
        return;
    std::vector<history::DeviceSummary> devices;
    if (const history::Status status = database->ListDevices(devices); !status.ok()) {
        AddMessage(failureText(cannotOpen, status), true);
        return;
    }
    QStringList names;
    for (const history::DeviceSummary& device : devices)
        names << device.name;
    QString name;
    if (ChooseHistoryDevice) {
        name = ChooseHistoryDevice(names, LastHistoryDevice);
    } else {
        TSaveToHistoryDialog dialog(names, LastHistoryDevice, this);
        if (dialog.exec() == QDialog::Accepted)
            name = dialog.DeviceName();
    }
    if (name.isEmpty())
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
    const std::unique_ptr<THistoryAccess> database = OpenHistory(false);
    if (!database)
        return;
    std::vector<history::DeviceSummary> devices;
    if (const history::Status status = database->ListDevices(devices); !status.ok()) {
        AddMessage(failureText(cannotOpen, status), true);
        return;
    }
    std::optional<HistoryChoice> choice;
    if (ChooseHistoryRange) {
        choice = ChooseHistoryRange(std::move(devices));
    } else {
        TOpenFromHistoryDialog dialog(std::move(devices), this);
        if (dialog.exec() == QDialog::Accepted)
            choice = dialog.Choice();
    }
    if (!choice)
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
