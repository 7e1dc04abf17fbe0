#pragma once
// Config.ini on disk: read into the driver at start, written from it at the end.

#include <QString>

class TComDriver;

namespace config {

// Six settings and a few port mappings; anything larger is not a Config.ini.
constexpr qint64 MaxFileSize = qint64{64} * 1024;

enum class LoadOutcome { NoFile, Loaded, Unreadable };

// Reads the file into the driver. Unreadable leaves the driver as it was and puts the
// system's reason into reason.
[[nodiscard]] LoadOutcome load(const QString& path, TComDriver& driver, QString& reason);
// Writes the driver's values to path; false with the system's reason on failure.
[[nodiscard]] bool save(const QString& path, const TComDriver& driver, QString& reason);

} // namespace config
