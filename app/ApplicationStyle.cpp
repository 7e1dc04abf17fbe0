#include "ApplicationStyle.h"

#include "Icons.h"

#include <QApplication>
#include <QStyleOption>
#include <QWidget>
#include <array>

TApplicationStyle::TApplicationStyle(const QString& base) : QProxyStyle(base) {}

QIcon TApplicationStyle::standardIcon(StandardPixmap picture, const QStyleOption* option,
                                      const QWidget* widget) const {
    const Qt::LayoutDirection direction = option   ? option->direction
                                          : widget ? widget->layoutDirection()
                                                   : QGuiApplication::layoutDirection();
    // Qt's own pictures of the two buttons, at its three sizes.
    QString stem;
    std::array<int, 3> sizes{};
    if (picture == SP_ToolBarHorizontalExtensionButton) {
        stem = direction == Qt::RightToLeft ? QStringLiteral("toolbar-ext-h-rtl-")
                                            : QStringLiteral("toolbar-ext-h-");
        sizes = {8, 16, 32};
    } else if (picture == SP_ToolBarVerticalExtensionButton) {
        stem = QStringLiteral("toolbar-ext-v-");
        sizes = {5, 10, 20};
    } else {
        return QProxyStyle::standardIcon(picture, option, widget);
    }
    QIcon icon;
    for (const int size : sizes) {
        const QPixmap pixmap =
            readPng(QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1%2.png")
                        .arg(stem)
                        .arg(size));
        // A Qt that keeps them elsewhere draws them its own way.
        if (pixmap.isNull())
            return QProxyStyle::standardIcon(picture, option, widget);
        icon.addPixmap(pixmap);
    }
    return icon;
}
