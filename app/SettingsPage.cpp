// The device settings page: its labels at their places and their texts from the store.
#include "MainForm.h"

#include "data/CellText.h"
#include "data/SettingsTable.h"

namespace {

// The page was laid out for a narrower font than those of a Linux desktop. The line above the
// boxes and the value labels take this size, so that their widest texts ("Период архивации:",
// a grouped "65 535,00") fit places that cannot grow without moving their neighbours.
constexpr int CompactPixelSize = 9;

void useCompactFont(QLabel* label) {
    QFont compact = label->font();
    compact.setPixelSize(CompactPixelSize);
    label->setFont(compact);
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, QRect geometry,
              Qt::Alignment alignment) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    l->setAlignment(alignment | Qt::AlignVCenter);
    return l;
}

} // namespace

void TMainForm::createSettingsPage(QWidget* sheet) {
    Bevel1 = new QFrame(sheet);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(0, 0, 321, 25);

    Label2 = label(sheet, "Label2", cell::deviceAddressCaption(), {8, 8, 79, 13}, Qt::AlignLeft);
    Label3 = label(sheet, "Label3", "1", {88, 8, 26, 13}, Qt::AlignHCenter);
    Label4 = label(sheet, "Label4", cell::archivePeriodCaption(), {160, 8, 97, 13}, Qt::AlignLeft);
    Label5 = label(sheet, "Label5", "1", {264, 8, 18, 13}, Qt::AlignHCenter);
    Label6 = label(sheet, "Label6", cell::secondsUnit(), {288, 8, 21, 13}, Qt::AlignLeft);
    for (QLabel* l : {Label2, Label3, Label4, Label5, Label6})
        useCompactFont(l);

    std::array<QGroupBox**, ChannelCount> boxes{&GroupBox1, &GroupBox2, &GroupBox3, &GroupBox4};
    // Caption and value label of each line, channel by channel.
    std::array<std::array<QLabel**, 8>, ChannelCount> lines{{
        {&Label7, &Label8, &Label9, &Label10, &Label11, &Label12, &Label13, &Label14},
        {&Label15, &Label16, &Label17, &Label18, &Label19, &Label20, &Label21, &Label22},
        {&Label23, &Label24, &Label25, &Label26, &Label27, &Label28, &Label29, &Label30},
        {&Label31, &Label32, &Label33, &Label34, &Label35, &Label36, &Label37, &Label38},
    }};
    const QStringList captions = cell::channelLineCaptions();
    const QStringList placeholders{"90", "130", "1,1", "500"};
    for (int channel = 0; channel < ChannelCount; ++channel) {
        const auto c = static_cast<std::size_t>(channel);
        auto* box = new QGroupBox(cell::channelCaption(channel), sheet);
        box->setObjectName(QStringLiteral("GroupBox%1").arg(channel + 1));
        box->setGeometry(channel % 2 ? 168 : 0, channel < 2 ? 32 : 128, 153, 89);
        *boxes[c] = box;
        for (int line = 0; line < 4; ++line) {
            const int top = 16 + 16 * line;
            const int first = 7 + 8 * channel + 2 * line;
            // Right-aligned captions end at 105; the zero level caption is shorter and starts
            // further right, the setpoint captions start a little further left than designed,
            // where their texts need it.
            constexpr std::array<int, 4> captionLeft{7, 4, 8, 16};
            const QRect captionPlace(captionLeft[static_cast<std::size_t>(line)], top,
                                     105 - captionLeft[static_cast<std::size_t>(line)], 13);
            const auto l = static_cast<std::size_t>(line);
            *lines[c][2 * l] = label(box, QStringLiteral("Label%1").arg(first), captions[line],
                                     captionPlace, Qt::AlignRight);
            // Value labels are 46 wide, not 41, for the widest coefficients.
            QLabel* value = label(box, QStringLiteral("Label%1").arg(first + 1), placeholders[line],
                                  {104, top, 46, 13}, Qt::AlignHCenter);
            useCompactFont(value);
            *lines[c][2 * l + 1] = value;
        }
    }
}

void TMainForm::TabSheet5Show(QObject*) {
    // The page's controls are made on its first show: most runs never show it.
    if (!Bevel1) {
        createSettingsPage(TabSheet5);
        for (QWidget* control : TabSheet5->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            control->show();
    }
    const cell::SettingsTable table(Store->Settings, Locale);
    Label3->setText(table.deviceAddress());
    Label5->setText(table.archivePeriod());
    const std::array<std::array<QLabel*, 4>, ChannelCount> values{{
        {Label8, Label10, Label12, Label14},
        {Label16, Label18, Label20, Label22},
        {Label24, Label26, Label28, Label30},
        {Label32, Label34, Label36, Label38},
    }};
    for (int channel = 0; channel < table.rowCount(); ++channel) {
        const QStringList texts = table.row(channel);
        for (int line = 0; line < 4; ++line)
            values[static_cast<std::size_t>(channel)][static_cast<std::size_t>(line)]->setText(
                texts[line]);
    }
}
