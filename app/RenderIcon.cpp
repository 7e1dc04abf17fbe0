// zidave-render-icon SVG SIZE PNG: draws a picture at one size, at build time, so the PNG sizes
// never drift from the SVG: the icon theme's sizes of the program's icon, and the window's own
// pictures, which it then reads at start-up without parsing or drawing any SVG.
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool sizeValid = false;
    const int size = arguments.size() == 4 ? arguments[2].toInt(&sizeValid) : 0;
    if (!sizeValid || size <= 0) {
        std::fputs("Usage: zidave-render-icon SVG SIZE PNG\n", stderr);
        return 64;
    }
    QSvgRenderer renderer(arguments[1]);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "zidave-render-icon: cannot read %s\n", qPrintable(arguments[1]));
        return 66;
    }
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    if (!image.save(arguments[3], "PNG")) {
        std::fprintf(stderr, "zidave-render-icon: cannot write %s\n", qPrintable(arguments[3]));
        return 73;
    }
    return 0;
}
