/*
 * Builds csv text in layers: a field is quoted where needed, fields are joined into a record, and
 * a record gets its line end. A file is csvHead once, then csvLine for each record.
 */
#include "CsvText.h"

#include <algorithm>

namespace cell {

QString csvField(const QString& text, QChar separator) {
    QString field;
    appendCsvField(field, text, separator);
    return field;
}

bool needsCsvQuotes(QStringView text, QChar separator) {
    // One pass over the field, not one for each character that calls for quotes.
    return std::any_of(text.begin(), text.end(), [separator](QChar c) {
        return c == separator || c == u'"' || c == u'\r' || c == u'\n';
    });
}

void appendCsvField(QString& out, QStringView text, QChar separator) {
    if (!needsCsvQuotes(text, separator)) {
        out += text;
        return;
    }
    out += u'"';
    // Only quotes are doubled; separators and line breaks stand as they are inside the outer
    // quotes: a"b becomes "a""b".
    for (const QChar c : text) {
        if (c == u'"')
            out += u'"';
        out += c;
    }
    out += u'"';
}

QString csvRecord(const QStringList& fields, QChar separator) {
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& field : fields)
        quoted.append(csvField(field, separator));
    // Joined after quoting, so the separators between fields stay bare.
    return quoted.join(separator);
}

QString csvHead(const QStringList& header, QChar separator) {
    return QChar(0xFEFF) + csvLine(header, separator);
}

QString csvLine(const QStringList& fields, QChar separator) {
    return csvRecord(fields, separator) + QStringLiteral("\r\n");
}

} // namespace cell
