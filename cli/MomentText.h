#pragma once
// Moments and days given on the command line, parsed strictly: a text that is not exactly one
// of the accepted forms is refused, never read as some other moment.

#include <QDateTime>
#include <optional>

namespace cli {

// YYYY-MM-DD, YYYY-MM-DDTHH:MM or YYYY-MM-DDTHH:MM:SS (a space may stand for the T), local time,
// or with Z or +HH:MM / -HH:MM after the time, converted to local time. nullopt for anything
// else.
std::optional<QDateTime> parseMoment(const QString& text);
// The accepted forms, for a message.
QString momentForms();

// YYYY-MM-DD and nothing else.
std::optional<QDate> parseDay(const QString& text);

} // namespace cli
