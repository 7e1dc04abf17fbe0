#pragma once
// Names of output files when one command writes several: "{addr}" (or "{list}") in the name
// is replaced, otherwise "-VALUE" goes before the extension ("FILE.qv" -> "FILE-3.qv").

#include <QString>

namespace cli {

// pattern with each placeholder replaced by value; without a placeholder the value is
// inserted before the extension when several names are needed, and pattern is kept as it
// is when not.
QString expandOutputName(const QString& pattern, const QString& placeholder, const QString& value,
                         bool several);

// For device reads: "{addr}" and the decimal address.
QString deviceOutputName(const QString& pattern, int address, bool severalDevices);

} // namespace cli
