// The program's style draws the extension buttons of the menu bar and the toolbar with Qt's own
// pictures, without the format lookup that loads every image plugin.
#include "app/ApplicationStyle.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QStyleOption>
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

} // namespace
