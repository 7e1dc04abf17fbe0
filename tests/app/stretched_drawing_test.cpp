// What the program's style draws narrow and stretches (button bevels, header sections, toolbar
// backgrounds) is what Fusion draws at the full width.
#include "app/ApplicationStyle.h"
#include "app/PageControl.h"
#include "app/StretchedDrawing.h"
#include "tests/support/NamedCases.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using named::PrintTo;

// Chooses, for one case, the option type made by optionFor, the widget given by widgetFor and the
// style call made by draw. A new kind of drawing needs an entry in all three.
enum class Drawn { Bevel, HeaderSection, ToolBar };

// One picture to compare. The size becomes the option's rect, and picture adds its margins to it.
// The meaning of kind depends on drawn, and 0 is simply passed on as that enum's zero value.
struct DrawingCase {
    const char* name;
    Drawn drawn;
    QSize size;
    QStyle::State state;
    // A bevel's features, a section's position or a toolbar line's position.
    int kind = 0;
};

// Shared, which deletes it as the type it was made: QStyleOption's destructor is not virtual.
std::shared_ptr<QStyleOption> optionFor(const DrawingCase& c) {
    std::shared_ptr<QStyleOption> option;
    switch (c.drawn) {
    case Drawn::Bevel: {
        auto button = std::make_shared<QStyleOptionButton>();
        // A bevel's kind is a set of flags, so several features could be combined in one case. The
        // header and toolbar branches below take a single position instead.
        button->features = QStyleOptionButton::ButtonFeatures(c.kind);
        option = std::move(button);
        break;
    }
    case Drawn::HeaderSection: {
        auto header = std::make_shared<QStyleOptionHeaderV2>();
        header->orientation = Qt::Horizontal;
        header->position = QStyleOptionHeader::SectionPosition(c.kind);
        option = std::move(header);
        break;
    }
    case Drawn::ToolBar: {
        auto bar = std::make_shared<QStyleOptionToolBar>();
        bar->toolBarArea = Qt::TopToolBarArea;
        bar->positionOfLine = QStyleOptionToolBar::ToolBarPosition(c.kind);
        option = std::move(bar);
        break;
    }
    }
    // The state, rect and palette belong to the base option, so they are set once here for each
    // kind.
    option->state = c.state;
    // Placed off the picture's corner, as a button in a row is.
    option->rect = QRect(QPoint(3, 2), c.size);
    option->palette = QApplication::palette();
    return option;
}

// Fusion draws a toolbar's background only for a toolbar of a main window.
QWidget* widgetFor(const DrawingCase& c) {
    // Local statics are built on the first call, when the application object that widgets need
    // already exists. The window owns the bar, so nothing here deletes it.
    static QMainWindow window;
    static QToolBar* bar = window.addToolBar(QStringLiteral("bar"));
    return c.drawn == Drawn::ToolBar ? bar : nullptr;
}

// The single way from a case to a style call. Fusion, the program's style and the narrow copy all
// go through it, so two pictures can differ only by the style or the option passed in.
void draw(const QStyle& style, const DrawingCase& c, const QStyleOption& option,
          QPainter& painter) {
    if (c.drawn == Drawn::Bevel)
        style.drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, widgetFor(c));
    else
        style.drawControl(c.drawn == Drawn::ToolBar ? QStyle::CE_ToolBar : QStyle::CE_HeaderSection,
                          &option, &painter, widgetFor(c));
}

// Paints on a white image that is larger than the case. With the rect placed at (3, 2), the extra
// 6 by 4 pixels leave 3 on the left and right and 2 above and below: an 18 by 22 bevel gets a 24
// by 26 image. Anything painted outside the rect therefore shows up in the comparison too.
QImage picture(const DrawingCase& c, const std::function<void(QPainter&)>& paint) {
    QImage picture(c.size + QSize(6, 4), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Filling it first makes the untouched ones equal in each
    // picture and equal to the blank image of the test.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    paint(painter);
    return picture;
}

class StretchedDrawing : public testing::TestWithParam<DrawingCase> {};

TEST_P(StretchedDrawing, IsWhatFusionDrawsAtTheFullWidth) {
    const DrawingCase& c = GetParam();
    // Plain Fusion is the reference. The factory returns null for a style it does not have, so the
    // pointer is checked before it is used.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
    ASSERT_TRUE(fusion);
    const TApplicationStyle ours(QStringLiteral("fusion"));
    // One option serves all three drawings, so state, palette and position cannot differ between
    // them.
    const std::shared_ptr<QStyleOption> option = optionFor(c);
    const QImage theirs =
        picture(c, [&](QPainter& painter) { draw(*fusion, c, *option, painter); });
    EXPECT_EQ(picture(c, [&](QPainter& painter) { draw(ours, c, *option, painter); }), theirs);
    // Two empty pictures would be equal as well. Comparing the reference with a blank image shows
    // that the case really draws something.
    QImage blank(theirs.size(), theirs.format());
    blank.fill(Qt::white);
    EXPECT_NE(theirs, blank) << "nothing drawn to compare";
    // The narrow copy is what the style is asked for.
    std::vector<int> widths;
    // Calls drawStretched directly, with plain Fusion painting the narrow copy. This tests the
    // stretching by itself and shows that it took place, which the comparison with the program's
    // style above cannot tell.
    const QImage stretched = picture(c, [&](QPainter& painter) {
        EXPECT_TRUE(drawStretched(*option, painter,
                                  [&](const QStyleOption& narrow, QPainter& narrowPainter) {
                                      widths.push_back(narrow.rect.width());
                                      draw(*fusion, c, narrow, narrowPainter);
                                  }));
    });
    EXPECT_EQ(stretched, theirs);
    // Exactly one narrow copy must be asked for. The check is an ASSERT because the next line
    // reads the first width.
    ASSERT_EQ(widths.size(), 1U);
    EXPECT_LT(widths[0], c.size.width());
}

constexpr QStyle::State Raised = QStyle::State_Enabled | QStyle::State_Raised;
// Toolbars are drawn with the horizontal flag, to go with the top area set in optionFor.
constexpr QStyle::State Across = QStyle::State_Enabled | QStyle::State_Horizontal;

// The widths run from 18, one more than the 17 that the limits test below expects to be refused at
// the same height, up to 599. The other cases vary state, height, features and position, since
// each of them can change what Fusion paints.
INSTANTIATE_TEST_SUITE_P(
    Cases, StretchedDrawing,
    testing::Values(
        DrawingCase{"BevelJustWiderThanItsEnds", Drawn::Bevel, {18, 22}, Raised},
        DrawingCase{"RaisedPageButton", Drawn::Bevel, {97, 22}, Raised},
        DrawingCase{"CheckedPageButton",
                    Drawn::Bevel,
                    {143, 22},
                    QStyle::State_Enabled | QStyle::State_On | QStyle::State_Sunken},
        DrawingCase{
            "BevelUnderTheMouse", Drawn::Bevel, {120, 25}, Raised | QStyle::State_MouseOver},
        DrawingCase{"DisabledBevel", Drawn::Bevel, {80, 22}, QStyle::State_Raised},
        DrawingCase{"DefaultPushButtonWithFocus",
                    Drawn::Bevel,
                    {250, 30},
                    Raised | QStyle::State_HasFocus,
                    QStyleOptionButton::DefaultButton},
        DrawingCase{"TallBevel", Drawn::Bevel, {60, 64}, Raised},
        DrawingCase{"FirstHeaderSection",
                    Drawn::HeaderSection,
                    {195, 18},
                    QStyle::State_Enabled,
                    QStyleOptionHeader::Beginning},
        DrawingCase{"LastHeaderSection",
                    Drawn::HeaderSection,
                    {196, 18},
                    QStyle::State_Enabled,
                    QStyleOptionHeader::End},
        DrawingCase{"OnlyHeaderSection",
                    Drawn::HeaderSection,
                    {590, 18},
                    QStyle::State_Enabled,
                    QStyleOptionHeader::OnlyOneSection},
        DrawingCase{
            "ToolBarOnItsOwnLine", Drawn::ToolBar, {599, 30}, Across, QStyleOptionToolBar::OnlyOne},
        DrawingCase{"FirstOfTwoToolBarLines",
                    Drawn::ToolBar,
                    {599, 30},
                    Across,
                    QStyleOptionToolBar::Beginning}),
    named::CaseName{});

// When drawStretched returns false it must not have called its painter callback, because the
// caller then draws the whole picture itself. The flag is never reset, so the last check covers
// both refusals.
TEST(StretchedDrawingLimits, LeavesANarrowOrScaledPictureToTheStyle) {
    QImage picture(40, 30, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    QStyleOptionButton option;
    bool drawn = false;
    const auto noteDrawn = [&](const QStyleOption&, QPainter&) { drawn = true; };
    option.rect = QRect(0, 0, 17, 22);
    EXPECT_FALSE(drawStretched(option, painter, noteDrawn));
    // A width of 30 is above the 18 that is stretched in the cases above, so the refusal that
    // follows comes from the painter's scale and not from the width.
    option.rect = QRect(0, 0, 30, 22);
    painter.scale(2, 2);
    EXPECT_FALSE(drawStretched(option, painter, noteDrawn));
    EXPECT_FALSE(drawn);
}

// What the operator sees: a main window's toolbar, a row of page buttons with one pressed, a
// table's header, a default push button and a drop-down list, as Fusion itself draws them.
TEST(StretchedDrawingOnScreen, AWindowLooksAsUnderFusion) {
    // setStyle changes the whole application and deletes the style set before, so the name is kept
    // and the style is created anew at the end.
    const QString base = QApplication::style()->name();
    // Builds a new window on each call, so its widgets are set up under the style in force at that
    // moment. Content and size are the same both times, which leaves the style as the intended
    // difference.
    const auto grabbed = [] {
        QMainWindow window;
        window.addToolBar(QStringLiteral("bar"))->addAction(QStringLiteral("Открыть"));
        auto* central = new QWidget;
        auto* column = new QVBoxLayout(central);
        auto* pages = new TglPageControl;
        for (const char* caption : {"Напряжения провалов", "Выходы за допуск", "Настройки"})
            pages->addTab(new QLabel, QString::fromUtf8(caption));
        column->addWidget(pages);
        // A view does not own its model, so the model stays on the stack, while the widgets belong
        // to the window through its layout.
        QStandardItemModel model(2, 3);
        auto* table = new QTableView;
        table->setModel(&model);
        column->addWidget(table);
        auto* push = new QPushButton(QStringLiteral("Сохранить"));
        push->setDefault(true);
        column->addWidget(push);
        auto* messages = new QComboBox;
        messages->addItem(QStringLiteral("Данные приняты успешно."));
        column->addWidget(messages);
        window.setCentralWidget(central);
        window.resize(500, 300);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return window.grab().toImage();
    };
    QApplication::setStyle(new TApplicationStyle(QStringLiteral("fusion")));
    const QImage ours = grabbed();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion")));
    const QImage theirs = grabbed();
    // Put back before the comparison, so later tests in the same binary run under the style they
    // started with.
    QApplication::setStyle(QStyleFactory::create(base));
    EXPECT_EQ(ours, theirs);
    QImage blank(theirs.size(), theirs.format());
    // Filled with the corner pixel's colour, so a grab that shows one flat colour fails here.
    blank.fill(theirs.pixel(0, 0));
    EXPECT_NE(theirs, blank);
}

} // namespace
