/*
 * Builds the save and open questions so that they can appear before the device list is known, with
 * a loading row in its place. ShowDevices is called later, from the dialog's event loop; it fills
 * the combo box and hides that row. The save dialog accepts a typed name without the list, while
 * the open dialog keeps OK disabled until there is a device to choose. Once a dialog is accepted,
 * DeviceName or Choice gives the answer.
 */
#include "HistoryDialogs.h"

#include "data/DateTime.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

namespace {

QDialogButtonBox* okCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("ОК"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QDateEdit* dateEdit(QWidget* parent) {
    auto* edit = new QDateEdit(parent);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return edit;
}

} // namespace

int titleRoom(const QDialog& dialog) {
    // The title bar holds the title beside the window's icon and three buttons, each about as
    // wide as the bar is high.
    const int bar = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog);
    // With a title 130 pixels wide and a bar 24 high this gives 130 + 4 * 24 = 226.
    return dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) + 4 * bar;
}

THistoryDialog::THistoryDialog(QWidget* parent) : QDialog(parent) {
    // Only created here; each derived dialog puts it into its own layout.
    LoadingLabel = new QLabel(QStringLiteral("Загрузка списка приборов…"), this);
}

TSaveToHistoryDialog::TSaveToHistoryDialog(const QString& proposed, QWidget* parent)
    : THistoryDialog(parent) {
    setWindowTitle(QStringLiteral("Сохранить в историю"));
    DeviceBox = new QComboBox(this);
    DeviceBox->setEditable(true);
    DeviceBox->setCurrentText(proposed);
    DeviceBox->setMinimumContentsLength(24);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Прибор:"), DeviceBox);
    layout->addRow(LoadingLabel);
    QDialogButtonBox* buttons = okCancel(this);
    layout->addRow(buttons);
    // A new name needs no list: the operator may type it and keep the read at once.
    const auto enableOk = [this, buttons] {
        // DeviceName is trimmed, so a name of blanks alone keeps OK disabled.
        buttons->button(QDialogButtonBox::Ok)->setEnabled(!DeviceName().isEmpty());
    };
    connect(DeviceBox, &QComboBox::editTextChanged, this, enableOk);
    // Called once by hand, because the proposed text was set before the signal was connected.
    enableOk();
}

void TSaveToHistoryDialog::ShowDevices(const std::vector<history::DeviceSummary>& devices) {
    // Adding the first item to an empty box selects it and would overwrite what the operator has
    // typed meanwhile, so the text is kept and put back.
    const QString typed = DeviceBox->currentText();
    for (const history::DeviceSummary& device : devices)
        DeviceBox->addItem(device.name);
    DeviceBox->setCurrentText(typed);
    LoadingLabel->hide();
}

QString TSaveToHistoryDialog::DeviceName() const {
    return DeviceBox->currentText().trimmed();
}

TOpenFromHistoryDialog::TOpenFromHistoryDialog(QWidget* parent) : THistoryDialog(parent) {
    setWindowTitle(QStringLiteral("Открыть из истории"));
    DeviceBox = new QComboBox(this);
    FromEdit = dateEdit(this);
    ToEdit = dateEdit(this);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Прибор:"), DeviceBox);
    layout->addRow(QStringLiteral("С:"), FromEdit);
    layout->addRow(QStringLiteral("По:"), ToEdit);
    layout->addRow(LoadingLabel);
    QDialogButtonBox* buttons = okCancel(this);
    OkButton = buttons->button(QDialogButtonBox::Ok);
    OkButton->setEnabled(false);
    layout->addRow(buttons);
    connect(DeviceBox, &QComboBox::currentIndexChanged, this, &TOpenFromHistoryDialog::showSpanOf);
    // The two date rows alone are narrower than the title.
    setMinimumWidth(titleRoom(*this));
}

void TOpenFromHistoryDialog::ShowDevices(const std::vector<history::DeviceSummary>& devices) {
    // Filled before the box: the first item added changes the current index, and showSpanOf then
    // looks the device up in Devices.
    Devices = devices;
    for (const history::DeviceSummary& device : Devices)
        DeviceBox->addItem(device.name);
    showSpanOf(DeviceBox->currentIndex());
    OkButton->setEnabled(!Devices.empty());
    LoadingLabel->hide();
}

void TOpenFromHistoryDialog::showSpanOf(int index) {
    // An empty box has the index -1; the dates then stay as they are.
    if (index < 0 || index >= static_cast<int>(Devices.size()))
        return;
    const history::DeviceSummary& device = Devices[static_cast<std::size_t>(index)];
    const QDate today = QDate::currentDate();
    // Everything kept: a read holds the thirty days before it and events up to it.
    QDate from = device.firstRead ? dateOf(*device.firstRead).addDays(-31) : today;
    // The earlier day wins: a first read on 31 May proposes 30 April, and a first event on 10
    // April moves that to 10 April.
    if (device.firstEvent)
        from = std::min(from, dateOf(*device.firstEvent));
    FromEdit->setDate(from);
    ToEdit->setDate(device.lastRead ? dateOf(*device.lastRead) : today);
}

HistoryChoice TOpenFromHistoryDialog::Choice() const {
    return {DeviceBox->currentText(), FromEdit->date(), ToEdit->date()};
}
