#include "Icons.h"

#include <array>

// The resources live in a static library, so they are registered by hand, outside any
// namespace as the resource compiler's symbol is global.
static void registerIcons() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

QIcon fromResource(const char* name) {
    registerIcons();
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
}

} // namespace

QIcon commandIcon(int image) {
    static constexpr std::array<const char*, 9> names{
        "new", "open", "save", "tools", "gears", "square", "play", "question", "door"};
    if (image < 0 || image >= static_cast<int>(names.size()))
        return {};
    QIcon icon = fromResource(names[static_cast<std::size_t>(image)]);
    // The play triangle turns red when disabled; the others grey out by themselves.
    if (image == 6) {
        registerIcons();
        icon.addFile(QStringLiteral(":/icons/play-disabled.svg"), {}, QIcon::Disabled);
    }
    return icon;
}

QIcon messageIcon(int image) {
    return fromResource(image == 1 ? "stop" : "info");
}
