// Every text of the window, the settings page and the port dialog fits the widget that shows
// it, measured after the window is shown, in the font that each widget really uses.
#include "WindowFixture.h"
#include "config/PortSettings.h"
#include "serial/SerialDevices.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOption>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <map>

namespace {

// One text in one widget: the room that the widget gives it and what the text takes.
struct Place {
    QString widget;
    QString text;
    // Pixels of width in some places and of height in others. A text fits while needs <= room, so
    // an exact match passes.
    int needs = 0;
    int room = 0;
    std::string describe() const {
        return (widget + " \"" + text + "\": needs " + QString::number(needs) + " px, has " +
                QString::number(room))
            .toStdString();
    }
};

int advance(const QWidget* widget, const QString& text) {
    return widget->fontMetrics().horizontalAdvance(text);
}

QString nameOf(const QWidget* widget) {
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// The text is passed separately, so one label can be measured with texts that it does not hold at
// the moment. An empty text adds no place.
void addLabel(std::vector<Place>& places, const QLabel* label, const QString& text) {
    if (text.isEmpty())
        return;
    const QRect room = label->contentsRect();
    if (label->wordWrap()) {
        // A wrapped text needs lines, not width.
        QLabel probe(text);
        // The probe has no parent to inherit a font from. Without the label's font it would break
        // the lines elsewhere and give a wrong height.
        probe.setFont(label->font());
        probe.setWordWrap(true);
        places.push_back(
            {nameOf(label) + " (lines)", text, probe.heightForWidth(room.width()), room.height()});
        return;
    }
    // An unwrapped label is checked for width and for height: a line that is narrow enough can
    // still be cut off at the bottom.
    places.push_back({nameOf(label), text, advance(label, text), room.width()});
    places.push_back(
        {nameOf(label) + " (height)", text, label->fontMetrics().height(), room.height()});
}

// Measures every item and not just the current one, because each can become the text on view. A
// box without items adds nothing.
void addComboItems(std::vector<Place>& places, const QComboBox* combo) {
    QStyleOptionComboBox option;
    // initFrom copies only what all widgets share, so editable and frame are set separately; the
    // style may use both to place the edit field.
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, combo);
    for (int i = 0; i < combo->count(); ++i) {
        // The closed box draws an item's icon and a gap of 4 before its text.
        const int icon = combo->itemIcon(i).isNull() ? 0 : combo->iconSize().width() + 4;
        // With an icon 16 px wide and a text of 50 px, icon is 20 and the item needs 70 px.
        places.push_back({nameOf(combo), combo->itemText(i),
                          advance(combo, combo->itemText(i)) + icon, field.width()});
    }
}

void addButton(std::vector<Place>& places, const QAbstractButton* button) {
    if (button->text().isEmpty())
        return;
    // The whole width is the room for a button whose size hint, margins included, is the need. For
    // a push button it is narrowed to the contents rectangle, because there the bare text is
    // compared.
    int room = button->width();
    if (const auto* push = qobject_cast<const QPushButton*>(button)) {
        QStyleOptionButton option;
        option.initFrom(push);
        option.text = push->text();
        room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push).width();
        places.push_back({nameOf(button), button->text(), advance(button, button->text()), room});
        return;
    }
    // A tool button needs its text and its margins.
    places.push_back({nameOf(button), button->text(), button->sizeHint().width(), room});
}

void addGroupBox(std::vector<Place>& places, const QGroupBox* box) {
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = box->alignment();
    const QRect label =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // Both numbers are x positions counted from the box's left edge, not widths. With the label at
    // 8 and a title of 60 px, needs is 68; a label rectangle 60 px wide has right() 67, the last
    // pixel inside it, and the + 1 makes the room 68. The box's width caps a label that reaches
    // beyond it.
    places.push_back({nameOf(box), box->title(), label.left() + advance(box, box->title()),
                      std::min(label.right() + 1, box->width())});
}

// The caller gives the widest value, since the number held now may be shorter. It is measured in
// the inner line edit but reported under the spin box's name.
void addSpinBox(std::vector<Place>& places, const QSpinBox* spin, int widest) {
    const auto* edit = spin->findChild<QLineEdit*>();
    const QString text = QString::number(widest);
    // A line edit keeps 2 px on either side of its text.
    places.push_back({nameOf(spin), text, advance(edit, text), edit->contentsRect().width() - 4});
}

template <typename Widget> QList<Widget*> inWindow(const QWidget* root) {
    // The search goes down all levels and also finds widgets inside dialogs that root owns. Those
    // have another window() and drop out, so each window is measured by itself.
    QList<Widget*> widgets = root->findChildren<Widget*>();
    // Qt's own file dialogs lay themselves out when they open.
    widgets.removeIf([root](const Widget* w) { return w->window() != root->window(); });
    return widgets;
}

// Labels, buttons, combo boxes and group boxes of root's window; value labels are measured
// with the texts listed in values instead of the text they hold.
std::vector<Place> placesBelow(const QWidget* root,
                               const std::map<const QLabel*, QStringList>& values = {}) {
    std::vector<Place> places;
    for (const QLabel* label : inWindow<QLabel>(root)) {
        const auto listed = values.find(label);
        if (listed == values.end())
            addLabel(places, label, label->text());
        else
            for (const QString& text : listed->second)
                addLabel(places, label, text);
    }
    for (const QAbstractButton* button : inWindow<QAbstractButton>(root))
        addButton(places, button);
    // An editable combo box shows its text in a line edit, where the item drawing that
    // addComboItems reckons with does not apply.
    for (const QComboBox* combo : inWindow<QComboBox>(root))
        if (!combo->isEditable())
            addComboItems(places, combo);
    for (const QGroupBox* box : inWindow<QGroupBox>(root))
        addGroupBox(places, box);
    return places;
}

// Without the check for an empty list the loop would pass with nothing compared. EXPECT_LE goes on
// after a failure, so one run names every text that does not fit.
void expectEveryTextFits(const std::vector<Place>& places) {
    ASSERT_FALSE(places.empty());
    for (const Place& place : places)
        EXPECT_LE(place.needs, place.room) << place.describe();
}

class WindowTexts : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        form->Locale = QLocale(QLocale::Russian, QLocale::Russia);
        showWindow();
    }
};

TEST_F(WindowTexts, EveryTextOfTheWindowAndTheSettingsPageFits) {
    // The widest texts each value label can get, and the store's defaults.
    std::map<const QLabel*, QStringList> values;
    TSettingsBlock& settings = form->Store->Settings;
    // Each round writes to the live store, has RefreshPage put the values into the labels, and
    // saves the texts before the next round replaces them. In the second round the tab is already
    // current, so the refresh cannot be left to the tab change.
    for (const auto& fill : std::vector<std::function<void()>>{
             [&] { settings = TSettingsBlock(); },
             [&] {
                 settings.DeviceAddress = 255;
                 settings.ArchivePeriod = 255;
                 settings.LowSetpoint = {255, 255, 255, 255};
                 settings.HighSetpoint = {255, 255, 255, 255};
                 settings.Coefficient = {1234.5f, 65535.0f, 99999.99f, 0.0f};
                 settings.ZeroLevel = {65535, 65535, 65535, 65535};
             }}) {
        fill();
        form->glPageControl1->setCurrentIndex(4);
        form->RefreshPage();
        for (QLabel* label : form->TabSheet5->findChildren<QLabel*>())
            values[label] << label->text();
    }
    // The measuring below needs this page on view, because widgets of a page that was never shown
    // may lack their final geometry.
    ASSERT_TRUE(form->TabSheet5->isVisible());

    // Every line that the program adds, with the widest stamp.
    now = QDateTime(QDate(2000, 12, 25), QTime(23, 58, 58));
    for (const char* line : {"Программа загружена.", "Данные очищены.", "Файл загружен.",
                             "Не могу открыть файл!!!", "Сохранено.", "Не могу сохранить в файл!!!",
                             "Начат прием данных", "Данные приняты успешно. Время приема: 23:59:59",
                             "Не могу открыть порт!!!", "Приняты не правильные данные!!!",
                             "Прием был прерван пользователем!!!", "Не известный код ошибки!!!"})
        form->AddMessage(QString::fromUtf8(line), true);

    std::vector<Place> places = placesBelow(form.get(), values);
    addSpinBox(places, form->CSpinEdit1, 255);
    expectEveryTextFits(places);
}

TEST_F(WindowTexts, EveryTextOfThePortDialogFits) {
    TPortSettings* dialog = form->portSettings();
    dialog->FillFrom(*form->Store->Com);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_EQ(dialog->font(), form->font()) << "one font for the whole program";

    using devices::DeviceState;
    std::map<const QLabel*, QStringList> values;
    // Label8 keeps its own text: these are only listed in values and measured against its size.
    // NoPermission comes twice with different fields, because the text is made from the whole
    // check and not from the state alone.
    for (const devices::DeviceCheck& check :
         {devices::DeviceCheck{DeviceState::Ready, {}, {}},
          devices::DeviceCheck{DeviceState::NotFound, {}, {}},
          devices::DeviceCheck{DeviceState::NoPermission, "dialout", {}, true},
          devices::DeviceCheck{DeviceState::NoPermission, "root", {}, false, "root"},
          devices::DeviceCheck{DeviceState::NotSerial, {}, {}},
          devices::DeviceCheck{DeviceState::InUse, {}, {}},
          devices::DeviceCheck{DeviceState::Unusable, {}, "Input/output error"}})
        values[dialog->Label8] << devices::deviceStatusText(check);
    std::vector<Place> places = placesBelow(dialog, values);
    addSpinBox(places, dialog->CSpinEdit1, 65535);
    expectEveryTextFits(places);
    dialog->hide();
}

} // namespace
