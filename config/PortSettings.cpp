/*
 * Builds the port dialog at fixed pixel positions and carries settings between it and the driver.
 * FillFrom has to run before the dialog is used: it keeps the driver's settings in Shown and the
 * ports' device paths in ResolvedPaths. Chosen lays the user's choices over a copy of Shown, and
 * the driver changes only when ApplyTo passes that result on. The device row follows the chosen
 * port; its status is checked at once when the port changes, and after a pause while a path is
 * typed.
 */
#include "PortSettings.h"

#include "DriverBinding.h"

#include "serial/ComDriver.h"
#include "serial/SerialDevices.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int ClientWidth = 320;
constexpr int ClientHeight = 188;
// The device row sits between the frame and the buttons, which move down by it.
constexpr int DeviceRowHeight = 72;

// Takes any typed whole number and brings it within the limits, so that 70000 becomes the
// maximum instead of being refused at the fifth digit.
class BoundedSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    // Empty text is Intermediate so that the field can be cleared before retyping. Digits pass at
    // any length, since valueFromText applies the limits; a letter or a minus sign is refused as
    // it is typed.
    QValidator::State validate(QString& input, int&) const override {
        const QString text = input.trimmed();
        if (text.isEmpty())
            return QValidator::Intermediate;
        return isWholeNumber(text) ? QValidator::Acceptable : QValidator::Invalid;
    }
    int valueFromText(const QString& text) const override {
        bool ok = false;
        const qlonglong number = text.trimmed().toLongLong(&ok);
        if (!ok) // all digits, but too long for any integer
            return isWholeNumber(text.trimmed()) ? maximum() : minimum();
        // Clamped while still 64 bits wide: 5000000000 gives the maximum, where a cast to int
        // first would lose the value. 12 gives the minimum, 50 in this dialog.
        return int(std::clamp<qlonglong>(number, minimum(), maximum()));
    }
    // Qt calls this when editing ends on text that is not Acceptable, which here means a field
    // left empty.
    void fixup(QString& input) const override {
        if (!isWholeNumber(input.trimmed()))
            input = QString::number(minimum());
    }

private:
    // Only the ASCII digits count. The test for empty text is needed because all_of is true for an
    // empty range.
    static bool isWholeNumber(const QString& text) {
        return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
    }
};

// Returns the widget it was given, so that creating, naming and placing fit in one expression. The
// parent passed to the widget's constructor owns it.
template <typename Widget>
Widget* place(Widget* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top,
              int width) {
    return place(new QLabel(text, parent), name, left, top, width, 13);
}

// The six captions were laid out for a narrower font than those of a Linux desktop; in this
// size each fits its place without touching its box.
constexpr int CaptionPixelSize = 9;

void useCaptionFont(QLabel* label) {
    QFont caption = label->font();
    caption.setPixelSize(CaptionPixelSize);
    label->setFont(caption);
}

QComboBox* pickList(QWidget* parent, const char* name, const QStringList& items, int left,
                    int top) {
    auto* box = place(new QComboBox(parent), name, left, top, 81, 21);
    box->addItems(items);
    return box;
}

// Keeps the order of BaudTable, because the row number is used as the baud index.
QStringList baudRates() {
    QStringList rates;
    for (const uint32_t rate : TComDriver::BaudTable)
        rates.append(QString::number(rate));
    return rates;
}

// An index past the last row leaves the box blank: port number 6 with four rows gives -1. Chosen
// then keeps the stored value.
void selectOrNone(QComboBox* box, unsigned index) {
    box->setCurrentIndex(index < unsigned(box->count()) ? int(index) : -1);
}

} // namespace

TPortSettings::TPortSettings(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Настройки порта"));
    setFixedSize(ClientWidth, ClientHeight + DeviceRowHeight);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    Bevel1 = place(new QFrame(this), "Bevel1", 8, 8, 305, 137);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Label1 = label(this, "Label1", QStringLiteral("Com порт:"), 16, 20, 50);
    // In the five lists the row number is the stored value, so "Com 1" is port number 0.
    // Reordering or inserting rows would change what gets saved.
    ComboBox1 = pickList(this, "ComboBox1", {"Com 1", "Com 2", "Com 3", "Com 4"}, 72, 16);
    Label2 = label(this, "Label2", QStringLiteral("Скорость:"), 16, 52, 51);
    ComboBox2 = pickList(this, "ComboBox2", baudRates(), 72, 48);
    Label3 = label(this, "Label3", QStringLiteral("Стоп биты:"), 168, 20, 55);
    // Row 1 is 1.5 bits, so two stop bits are stored as 2.
    ComboBox3 = pickList(
        this, "ComboBox3",
        {QStringLiteral("1 бит"), QStringLiteral("1.5 бита"), QStringLiteral("2 бита")}, 224, 16);
    Label4 = label(this, "Label4", QStringLiteral("Четность:"), 168, 52, 51);
    ComboBox4 = pickList(this, "ComboBox4",
                         {QStringLiteral("Нет"), QStringLiteral("Нечёт"), QStringLiteral("Чет"),
                          QStringLiteral("Маркер"), QStringLiteral("Пробел")},
                         224, 48);
    Label5 = label(this, "Label5", QStringLiteral("Включение передатчика:"), 56, 84, 126);
    ComboBox5 =
        pickList(this, "ComboBox5",
                 {QStringLiteral("Апаратно"), QStringLiteral("Вкл RTS"), QStringLiteral("Выкл RTS"),
                  QStringLiteral("Вкл DTR"), QStringLiteral("Выкл DTR")},
                 192, 80);
    Label6 = label(this, "Label6", QStringLiteral("Задержка (мс):"), 104, 115, 77);
    for (QLabel* caption : {Label1, Label2, Label3, Label4, Label5, Label6})
        useCaptionFont(caption);
    CSpinEdit1 = place(new BoundedSpinBox(this), "CSpinEdit1", 192, 112, 81, 22);
    // The range comes before the value, since a spin box starts with a maximum of 99 and would cut
    // 500 down to it. The upper limit is the largest value the uint16_t in Chosen can hold.
    CSpinEdit1->setRange(50, 65535);
    CSpinEdit1->setValue(500);

    Label7 = label(this, "Label7", QStringLiteral("Устройство:"), 16, 156, 80);
    ComboBox6 = place(new QComboBox(this), "ComboBox6", 100, 152, 213, 21);
    ComboBox6->setEditable(true);
    // Pressing Enter on a typed path must not add it to the list of devices found.
    ComboBox6->setInsertPolicy(QComboBox::NoInsert);
    Label8 = place(new QLabel(this), "Label8", 16, 178, 297, 42);
    Label8->setWordWrap(true);
    Label8->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The top is 156 + 72 = 228 and the bottom 253, inside the window's height of 260.
    OKBtn = place(new QPushButton(QStringLiteral("OK"), this), "OKBtn", 87, 156 + DeviceRowHeight,
                  75, 25);
    OKBtn->setDefault(true);
    CancelBtn = place(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn", 167,
                      156 + DeviceRowHeight, 75, 25);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    QWidget* const tabOrder[] = {OKBtn,     CancelBtn, ComboBox1,  ComboBox2, ComboBox3,
                                 ComboBox4, ComboBox5, CSpinEdit1, ComboBox6};
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    OKBtn->setFocus();

    connect(ComboBox1, &QComboBox::currentIndexChanged, this,
            &TPortSettings::showDeviceOfChosenPort);
    // Each keystroke would check a path on its way, /dev/ttyS1 before /dev/ttyS10.
    TypingPause = new QTimer(this);
    TypingPause->setSingleShot(true);
    TypingPause->setInterval(TypingPauseMs);
    connect(TypingPause, &QTimer::timeout, this,
            [this] { showDeviceStatus(ComboBox6->currentText()); });
    // Each edit restarts the single-shot timer, so the check runs once typing has paused.
    connect(ComboBox6, &QComboBox::editTextChanged, TypingPause, qOverload<>(&QTimer::start));
}

void TPortSettings::FillFrom(const TComDriver& driver) {
    Shown = config::settingsOf(driver);
    ResolvedPaths.clear();
    for (int port = 0; port < ComboBox1->count(); ++port)
        ResolvedPaths[port] = driver.DevicePath(port);
    // The driver's port may lie beyond the four rows; its path is needed all the same, because
    // chosenPort falls back to that number.
    ResolvedPaths[Shown.portNumber] = driver.DevicePath(Shown.portNumber);
    {
        // Refilling the list changes the edit text, which would start the typing timer.
        const QSignalBlocker quiet(ComboBox6);
        ComboBox6->clear();
        ComboBox6->addItems(devices::presentSerialDevices());
    }

    {
        const QSignalBlocker once(ComboBox1); // the device row is checked once, below
        selectOrNone(ComboBox1, Shown.portNumber);
    }
    selectOrNone(ComboBox2, Shown.baudIndex);
    selectOrNone(ComboBox3, Shown.stopBits);
    selectOrNone(ComboBox4, Shown.parity);
    selectOrNone(ComboBox5, Shown.lineControl);
    // The box clamps to its range, so a wait time of 20 is shown, and later returned, as 50.
    CSpinEdit1->setValue(Shown.waitTime);
    showDeviceOfChosenPort();
}

void TPortSettings::ApplyTo(TComDriver& driver) const {
    config::applyTo(Chosen(), driver);
}

// Only the port chosen at the end can have its mapping changed: switching ports replaces the text
// of the device row, and an edit made for the previous port is dropped.
config::Settings TPortSettings::Chosen() const {
    config::Settings chosen = Shown;
    const uint8_t port = chosenPort();
    const QString path = ComboBox6->currentText().trimmed();
    const auto resolved = ResolvedPaths.find(port);
    // A path left as it was shown creates no mapping, so a port that uses the driver's own choice
    // of device stays unmapped. Clearing the text removes the mapping.
    if (path != (resolved != ResolvedPaths.end() ? resolved->second : QString())) {
        if (path.isEmpty())
            chosen.mappings.erase(port);
        else
            chosen.mappings[port] = path;
    }

    // What is typed counts even while the box still has the focus; no number reads as 50.
    CSpinEdit1->interpretText();
    chosen.waitTime = uint16_t(CSpinEdit1->value());
    // A blank box, index -1, leaves the value copied from Shown.
    const auto takeChoice = [](const QComboBox* box, uint8_t& value) {
        if (box->currentIndex() >= 0)
            value = uint8_t(box->currentIndex());
    };
    takeChoice(ComboBox1, chosen.portNumber);
    takeChoice(ComboBox2, chosen.baudIndex);
    takeChoice(ComboBox3, chosen.stopBits);
    takeChoice(ComboBox4, chosen.parity);
    takeChoice(ComboBox5, chosen.lineControl);
    return chosen;
}

uint8_t TPortSettings::chosenPort() const {
    const int index = ComboBox1->currentIndex();
    return index >= 0 ? uint8_t(index) : Shown.portNumber;
}

void TPortSettings::showDeviceOfChosenPort() {
    const auto resolved = ResolvedPaths.find(chosenPort());
    // Before FillFrom there are no paths, and the row stays as it is.
    if (resolved == ResolvedPaths.end())
        return;
    {
        const QSignalBlocker quiet(ComboBox6);
        ComboBox6->setCurrentText(resolved->second);
    }
    // A check still pending from typing would only repeat the one made here.
    TypingPause->stop();
    showDeviceStatus(resolved->second);
}

void TPortSettings::showDeviceStatus(const QString& path) {
    const QString text = devices::deviceStatusText(devices::checkDevice(path.trimmed()));
    Label8->setText(text);
    // The label has a fixed height of 42 pixels; the tooltip gives the whole text when it does not
    // fit.
    Label8->setToolTip(text);
}
