#pragma once
// Config.ini: the six port parameters (and the operator's device mappings) kept across runs.

#include <QByteArray>
#include <QString>

class TComDriver;

namespace config {

// Where Config.ini lives: next to the executable when a Config.ini is there or that folder is
// writable, else $XDG_CONFIG_HOME/ro-zidave/Config.ini, else ~/.config/ro-zidave/Config.ini.
QString configFilePath(const QString& executableDir);

enum class LoadOutcome { NoFile, Loaded, Unreadable };

// Reads the file into the driver. Unreadable leaves the driver as it was and puts the
// system's reason into reason.
LoadOutcome load(const QString& path, TComDriver& driver, QString& reason);
// Applies the text of a Config.ini to the driver, as load does.
void apply(const QByteArray& content, TComDriver& driver);

// The file's bytes for the driver's values of this moment.
QByteArray image(const TComDriver& driver);
// Writes image() to path; false with the system's reason on failure.
bool save(const QString& path, const TComDriver& driver, QString& reason);

} // namespace config
