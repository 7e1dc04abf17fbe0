#pragma once
// Tables as csv: RFC 4180 quoting, a UTF-8 byte order mark first and CR LF after each record,
// so that a spreadsheet opens the file cleanly.

#include <QString>
#include <QStringList>

namespace cell {

// The field as it stands, or in double quotes with its quotes doubled when it holds the
// separator, a double quote, CR or LF.
QString csvField(const QString& text, QChar separator);
// Whether the field holds the separator, a double quote, CR or LF.
bool needsCsvQuotes(QStringView text, QChar separator);
// The same, added to out: a writer of many records builds each line in one buffer.
void appendCsvField(QString& out, QStringView text, QChar separator);
// The fields of one record joined by the separator, without the line end.
QString csvRecord(const QStringList& fields, QChar separator);

// The start of a file: the byte order mark (U+FEFF) and the header record with its line end.
QString csvHead(const QStringList& header, QChar separator);
// One record with its line end.
QString csvLine(const QStringList& fields, QChar separator);

} // namespace cell
