#pragma once
// The style of the whole program: the one Qt chose (or was told to use), drawing what it draws,
// but cheaper where the first frame paid for it. The pictures of the menu bar's and the
// toolbar's extension buttons: Qt reads those with a format lookup that loads every image
// plugin, at start-up since both bars make their button at once; here they are read as the PNGs
// they are, and only once a bar shows its button. Fusion's button bevels, header sections and
// toolbar backgrounds: drawn narrow and stretched (StretchedDrawing.h).

#include <QProxyStyle>

class TApplicationStyle : public QProxyStyle {
public:
    // The style named, as QStyleFactory knows it; by default the desktop's, or the one the
    // command line names.
    explicit TApplicationStyle(const QString& base = QString());

    QIcon standardIcon(StandardPixmap picture, const QStyleOption* option,
                       const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

private:
    bool Stretches;
};
