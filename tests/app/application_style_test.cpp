// The program's style draws the extension buttons of the menu bar and the toolbar with Qt's own
// pictures, without the format lookup that loads every image plugin.
#include "app/ApplicationStyle.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TEST(ApplicationStyle, DrawsTheExtensionButtonsAsQtDoesInEitherDirection) {
    const QString base = QApplication::style()->name();
    TApplicationStyle style(base);
    QProxyStyle qt(base);
    for (const auto picture :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton})
        for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            SCOPED_TRACE(testing::Message() << picture << " " << direction);
            QStyleOption option;
            option.direction = direction;
            const QIcon ours = style.standardIcon(picture, &option, nullptr);
            const QIcon theirs = qt.standardIcon(picture, &option, nullptr);
            ASSERT_FALSE(theirs.availableSizes().isEmpty());
            ASSERT_EQ(ours.availableSizes(), theirs.availableSizes());
            for (const QSize size : theirs.availableSizes())
                EXPECT_EQ(ours.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32),
                          theirs.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32))
                    << size.width() << "x" << size.height();
        }
}

// What the operator sees: a toolbar too narrow for its buttons shows its extension button, and
// the program's style draws it as Qt's own does, though it reads the picture only then.
TEST(ApplicationStyle, DrawsTheExtensionButtonOfANarrowToolbarAsQtDoes) {
    const QString base = QApplication::style()->name();
    const auto extensionButton = [] {
        QToolBar bar;
        for (int n = 0; n < 8; ++n)
            bar.addAction(QStringLiteral("Команда %1").arg(n));
        bar.resize(80, 30);
        bar.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&bar));
        auto* button = bar.findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        EXPECT_TRUE(button && button->isVisible());
        return button ? button->grab().toImage() : QImage();
    };
    QApplication::setStyle(new TApplicationStyle(base));
    const QImage ours = extensionButton();
    QApplication::setStyle(QStyleFactory::create(base));
    const QImage theirs = extensionButton();
    ASSERT_FALSE(theirs.isNull());
    EXPECT_EQ(ours, theirs);
    QImage blank(theirs.size(), theirs.format());
    blank.fill(theirs.pixel(0, 0));
    EXPECT_NE(theirs, blank) << "the button shows no picture";
}

} // namespace
