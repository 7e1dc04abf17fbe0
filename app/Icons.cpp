#include "Icons.h"

#include <QImageReader>
#include <QPixmap>

QPixmap readPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

namespace {

// The build draws each picture as PNG at 16 and 32 pixels.
void addPictures(QIcon& icon, const char* name, QIcon::Mode mode) {
    for (const int size : {16, 32})
        icon.addPixmap(
            readPng(QStringLiteral(":/icons/%1-%2.png").arg(QLatin1String(name)).arg(size)), mode);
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
