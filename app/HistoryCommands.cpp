// "Сохранить в историю" and "Открыть из истории…": what the window holds, kept in and
// opened from the history of reads.
#include "MainForm.h"

#include "data/DateTime.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryQuery.h"
#include "history/KeptRead.h"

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

bool TMainForm::OpenHistory(history::HistoryDatabase& database, bool forWriting) {
    QString error;
    const auto location = history::parseLocation(HistoryLocationText, error);
    if (!location) {
        AddMessage(cannotOpen + QStringLiteral(": ") + error, true);
        return false;
    }
    const history::Status status =
        database.open(*location, forWriting ? history::HistoryDatabase::Mode::Write
                                            : history::HistoryDatabase::Mode::Read);
    if (!status.ok()) {
        AddMessage(failureText(cannotOpen, status), true);
        return false;
    }
    if (!HistoryAnnounced) {
        HistoryAnnounced = true;
        AddMessage(QStringLiteral("История: ") + location->display(), false);
    }
    return true;
}

void TMainForm::NoteReadSource(const QString& source, std::optional<TDateTime> readAt) {
    ReadSource = source;
    Store->ReadAt = readAt;
}

void TMainForm::N15Click(QObject*) {
    history::HistoryDatabase database;
    if (!OpenHistory(database, true))
        return;
    std::vector<history::DeviceSummary> devices;
    if (const history::Status status = history::listDevices(database, devices); !status.ok()) {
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
    const history::ReadRecord read = history::keptRead(origin, *Store);
    history::WriteSummary summary;
    const history::Status status = history::writeRead(database, read, &summary);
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
    history::HistoryDatabase database;
    if (!OpenHistory(database, false))
        return;
    std::vector<history::DeviceSummary> devices;
    if (const history::Status status = history::listDevices(database, devices); !status.ok()) {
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
    const history::Status status = history::loadDevice(database, choice->device, range, kept);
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
