#pragma once
// The peak resident memory of zidave-cli run as a child with arguments, as a script runs it.

#include <QStringList>

namespace bench {

// In KiB; -1 when the tool failed or could not run. The child runs under ru_RU.UTF-8.
long toolPeakKiB(const QString& program, const QStringList& arguments);

} // namespace bench
