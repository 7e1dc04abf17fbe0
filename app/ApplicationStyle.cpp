/*
 * Answers a few of the style's requests itself and leaves the rest to QProxyStyle. An extension
 * button's icon is an engine that at first knows just the picture, the direction and a fallback
 * style, and reads its pixmaps when it is first asked about them. Button panels, header sections
 * and horizontal toolbars are offered to drawStretched with a callback that draws a narrow copy
 * through the base style. When drawStretched returns false, the ordinary drawing follows.
 */
#include "ApplicationStyle.h"

#include "Icons.h"
#include "StretchedDrawing.h"

#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>
#include <array>
#include <optional>

namespace {

// Qt's own pictures of an extension button, at its three sizes, read on the first request for
// one: the bars make their buttons at start-up, but most runs never show one.
class ExtensionPictures : public QIconEngine {
public:
    ExtensionPictures(QStyle::StandardPixmap picture, Qt::LayoutDirection direction,
                      QStyle* fallback)
        : Picture(picture), Direction(direction), Fallback(fallback) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    // Asking this reads the pictures too, since until then it is not known whether there are any.
    bool isNull() override { return icon().isNull(); }
    // A copy made after the reading carries the icon along; one made before it does its own
    // reading.
    QIconEngine* clone() const override { return new ExtensionPictures(*this); }

private:
    // The optional marks what has not been read yet, so an icon that came out empty is kept as
    // well and the reading is not tried again.
    const QIcon& icon() {
        if (!Pictures)
            Pictures = readPictures();
        return *Pictures;
    }

    // The file name is the stem and the size: a horizontal button in a right-to-left layout takes
    // toolbar-ext-h-rtl-8.png, then 16 and 32. The vertical button has one set for both
    // directions.
    QIcon readPictures() const {
        QString stem;
        std::array<int, 3> sizes{};
        if (Picture == QStyle::SP_ToolBarHorizontalExtensionButton) {
            stem = Direction == Qt::RightToLeft ? QStringLiteral("toolbar-ext-h-rtl-")
                                                : QStringLiteral("toolbar-ext-h-");
            sizes = {8, 16, 32};
        } else {
            stem = QStringLiteral("toolbar-ext-v-");
            sizes = {5, 10, 20};
        }
        QIcon pictures;
        for (const int size : sizes) {
            const QPixmap pixmap =
                readPng(QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1%2.png")
                            .arg(stem)
                            .arg(size));
            // One size that cannot be read gives up the whole set, so that the icon does not mix
            // found sizes with gaps.
            if (pixmap.isNull())
                return drawnByQt();
            pictures.addPixmap(pixmap);
        }
        return pictures;
    }

    // A Qt that keeps them elsewhere draws them its own way.
    QIcon drawnByQt() const {
        // An icon may outlive the style it came from; the QPointer is null by then and the icon
        // stays empty.
        if (!Fallback)
            return {};
        QStyleOption option;
        // No widget is passed on, so the direction reaches the style through the option.
        option.direction = Direction;
        return Fallback->standardIcon(Picture, &option, nullptr);
    }

    QStyle::StandardPixmap Picture;
    Qt::LayoutDirection Direction;
    QPointer<QStyle> Fallback;
    std::optional<QIcon> Pictures;
};

// Fusion draws these the same in every column but for their ends.
bool uniformAcross(QStyle::ControlElement element, const QStyleOption& option) {
    // A toolbar standing upright has its gradient across.
    return element == QStyle::CE_HeaderSection ||
           (element == QStyle::CE_ToolBar && (option.state & QStyle::State_Horizontal));
}

} // namespace

TApplicationStyle::TApplicationStyle(const QString& base)
    : QProxyStyle(base),
      // Another style's pictures may change along their width.
      Stretches(baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0) {}

QIcon TApplicationStyle::standardIcon(StandardPixmap picture, const QStyleOption* option,
                                      const QWidget* widget) const {
    if (picture != SP_ToolBarHorizontalExtensionButton &&
        picture != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(picture, option, widget);
    // The option describes the very thing being drawn, so it goes before the widget, and the
    // application's direction serves when neither is given.
    const Qt::LayoutDirection direction = option   ? option->direction
                                          : widget ? widget->layoutDirection()
                                                   : QGuiApplication::layoutDirection();
    // The fallback is the base style and not this one, whose standardIcon would answer with
    // another such engine and so go round without end when the files are not found. The QIcon owns
    // the engine.
    return QIcon(new ExtensionPictures(picture, direction, baseStyle()));
}

void TApplicationStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                      QPainter* painter, const QWidget* widget) const {
    // The option and the painter are tested before they are dereferenced for drawStretched. The
    // callback calls the base style directly: through this method the narrow copy would be
    // stretched in its turn.
    if (element == PE_PanelButtonCommand && Stretches && option && painter &&
        drawStretched(*option, *painter, [&](const QStyleOption& narrow, QPainter& narrowPainter) {
            baseStyle()->drawPrimitive(element, &narrow, &narrowPainter, widget);
        }))
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void TApplicationStyle::drawControl(ControlElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const {
    // The null tests stand before uniformAcross because it takes the option by reference and reads
    // its state. An upright toolbar fails there and is drawn in full.
    if (Stretches && option && painter && uniformAcross(element, *option) &&
        drawStretched(*option, *painter, [&](const QStyleOption& narrow, QPainter& narrowPainter) {
            baseStyle()->drawControl(element, &narrow, &narrowPainter, widget);
        }))
        return;
    QProxyStyle::drawControl(element, option, painter, widget);
}
