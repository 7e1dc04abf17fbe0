#pragma once
// The name that a mistyped command or option was most likely meant to be.

#include <QString>
#include <QStringList>

namespace text {

// The one name of names within a typing slip of typed (a letter left out, added, changed or two
// swapped; two such slips for names of six letters or more), or that typed begins; empty when
// there is none, or two fit equally well.
QString nearestName(const QString& typed, const QStringList& names);

} // namespace text
