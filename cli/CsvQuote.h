#pragma once
// RFC 4180 quoting of CSV fields.

#include <QString>
#include <QStringList>

namespace cli {

// The field as it stands, or in double quotes with its quotes doubled when it holds the
// separator, a double quote, CR or LF.
QString csvField(const QString& text, QChar separator);
// The fields of one record joined by the separator, without the line end.
QString csvRecord(const QStringList& fields, QChar separator);

} // namespace cli
