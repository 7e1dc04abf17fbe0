// The about box: its text is the program's own; the version goes in its title.
#include "tests/app/ModalCloser.h"
#include "tests/app/WindowFixture.h"

namespace {

TEST_F(WindowTest, TheAboutBoxShowsTheVersionInItsTitle) {
    showWindow();
    ModalCloser closer;
    form->ToolButton8->click();
    ASSERT_EQ(closer.boxes.size(), 1);
    EXPECT_EQ(closer.boxes[0].title, QStringLiteral("RO Zidave " ZIDAVE_VERSION));
    EXPECT_EQ(closer.boxes[0].text, QStringLiteral("Смотри Натройки прогрммы"));
}

} // namespace
