#pragma once
// Where Config.ini lives, for the window and the tool alike.

#include <QString>

namespace config {

// Next to the executable when a Config.ini is there or that folder is writable, else
// $XDG_CONFIG_HOME/ro-zidave/Config.ini, else ~/.config/ro-zidave/Config.ini. The installed
// programs (in the build's install bindir) always use the second place.
QString configFilePath(const QString& executableDir);

} // namespace config
