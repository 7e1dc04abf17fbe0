#pragma once
// Help texts of the commands and the report of bad usage.

#include <QString>
#include <optional>

namespace cli {

QString generalHelp();
// The help of "read", "export", "settings", "scan", "import", "history" or "help"; nullopt
// for anything else.
std::optional<QString> commandHelp(const QString& command);

// Prints "zidave-cli COMMAND: message" and where to find help on standard error; returns the
// status of bad usage.
int usageError(const QString& command, const QString& message);

// Prints text on standard output; returns success.
int printHelp(const QString& text);

} // namespace cli
