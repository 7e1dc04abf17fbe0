#pragma once
// The style of the whole program: the one Qt chose (or was told to use), but for the pictures
// of the menu bar's and the toolbar's extension buttons. Qt reads those with a format lookup
// that loads every image plugin, at start-up since both bars make their button at once; here
// they are read as the PNGs they are, and only once a bar shows its button.

#include <QProxyStyle>

class TApplicationStyle : public QProxyStyle {
public:
    // The style named, as QStyleFactory knows it.
    explicit TApplicationStyle(const QString& base);

    QIcon standardIcon(StandardPixmap picture, const QStyleOption* option,
                       const QWidget* widget) const override;
};
