// zidave-render-icon SVG SIZE OUT: draws a picture at one size, at build time, so the sizes never
// drift from the SVG. OUT is a PNG (the icon theme's sizes of the program's icon), or for a name
// ending in .argb the bare pixels, premultiplied ARGB in 32-bit words of this machine's byte
// order (the window's own pictures, which it then shows at start-up without decoding anything).
#include <QCoreApplication>
#include <QFile>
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
        std::fputs("Usage: zidave-render-icon SVG SIZE OUT\n", stderr);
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
    const QString& out = arguments[3];
    bool written = false;
    if (out.endsWith(QStringLiteral(".argb"))) {
        const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QFile file(out);
        written = file.open(QIODevice::WriteOnly) &&
                  file.write(reinterpret_cast<const char*>(pixels.constBits()),
                             pixels.sizeInBytes()) == pixels.sizeInBytes();
    } else {
        written = image.save(out, "PNG");
    }
    if (!written) {
        std::fprintf(stderr, "zidave-render-icon: cannot write %s\n", qPrintable(arguments[3]));
        return 73;
    }
    return 0;
}
