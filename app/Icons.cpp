#include "Icons.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QResource>
#include <cstring>

QPixmap readPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

namespace {

// The build draws each picture at 16 and 32 pixels as bare premultiplied pixels, kept
// uncompressed among the resources: shown from there, with nothing to decode.
void addPictures(QIcon& icon, const char* name, QIcon::Mode mode) {
    for (const int size : {16, 32}) {
        const QResource pixels(
            QStringLiteral(":/icons/%1-%2.argb").arg(QLatin1String(name)).arg(size));
        if (pixels.compressionAlgorithm() != QResource::NoCompression ||
            pixels.size() != qint64(size) * size * 4)
            continue;
        // Copied, since a resource's bytes need not lie on the 32-bit bounds an image wants.
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        std::memcpy(image.bits(), pixels.data(), std::size_t(pixels.size()));
        icon.addPixmap(QPixmap::fromImage(std::move(image)), mode);
    }
}

QIcon picture(const char* name) {
    QIcon icon;
    addPictures(icon, name, QIcon::Normal);
    return icon;
}

} // namespace

QIcon CommandIcons::at(int image) {
    static constexpr std::array<const char*, 9> names{
        "new", "open", "save", "tools", "gears", "square", "play", "question", "door"};
    if (image < 0 || image >= static_cast<int>(names.size()))
        return {};
    QIcon& icon = read[static_cast<std::size_t>(image)];
    if (icon.isNull()) {
        icon = picture(names[static_cast<std::size_t>(image)]);
        // The play triangle turns red when disabled; the others grey out by themselves.
        if (image == 6)
            addPictures(icon, "play-disabled", QIcon::Disabled);
    }
    return icon;
}

QIcon messageIcon(int image) {
    return picture(image == 1 ? "stop" : "info");
}
