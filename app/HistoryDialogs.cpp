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
    return dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) + 4 * bar;
}

TSaveToHistoryDialog::TSaveToHistoryDialog(const QStringList& knownDevices, const QString& proposed,
                                           QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Сохранить в историю"));
    DeviceBox = new QComboBox(this);
    DeviceBox->setEditable(true);
    DeviceBox->addItems(knownDevices);
    DeviceBox->setCurrentText(proposed);
    DeviceBox->setMinimumContentsLength(24);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Прибор:"), DeviceBox);
    QDialogButtonBox* buttons = okCancel(this);
    layout->addRow(buttons);
    const auto enableOk = [this, buttons] {
        buttons->button(QDialogButtonBox::Ok)->setEnabled(!DeviceName().isEmpty());
    };
    connect(DeviceBox, &QComboBox::editTextChanged, this, enableOk);
    enableOk();
}

QString TSaveToHistoryDialog::DeviceName() const {
    return DeviceBox->currentText().trimmed();
}

TOpenFromHistoryDialog::TOpenFromHistoryDialog(std::vector<history::DeviceSummary> devices,
                                               QWidget* parent)
    : QDialog(parent), Devices(std::move(devices)) {
    setWindowTitle(QStringLiteral("Открыть из истории"));
    DeviceBox = new QComboBox(this);
    for (const history::DeviceSummary& device : Devices)
        DeviceBox->addItem(device.name);
    FromEdit = dateEdit(this);
    ToEdit = dateEdit(this);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Прибор:"), DeviceBox);
    layout->addRow(QStringLiteral("С:"), FromEdit);
    layout->addRow(QStringLiteral("По:"), ToEdit);
    QDialogButtonBox* buttons = okCancel(this);
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!Devices.empty());
    layout->addRow(buttons);
    connect(DeviceBox, &QComboBox::currentIndexChanged, this, &TOpenFromHistoryDialog::showSpanOf);
    showSpanOf(DeviceBox->currentIndex());
    // The two date rows alone are narrower than the title.
    setMinimumWidth(titleRoom(*this));
}

void TOpenFromHistoryDialog::showSpanOf(int index) {
    if (index < 0 || index >= static_cast<int>(Devices.size()))
        return;
    const history::DeviceSummary& device = Devices[static_cast<std::size_t>(index)];
    const QDate today = QDate::currentDate();
    // Everything kept: a read holds the thirty days before it and events up to it.
    QDate from = device.firstRead ? dateOf(*device.firstRead).addDays(-31) : today;
    if (device.firstEvent)
        from = std::min(from, dateOf(*device.firstEvent));
    FromEdit->setDate(from);
    ToEdit->setDate(device.lastRead ? dateOf(*device.lastRead) : today);
}

HistoryChoice TOpenFromHistoryDialog::Choice() const {
    return {DeviceBox->currentText(), FromEdit->date(), ToEdit->date()};
}
