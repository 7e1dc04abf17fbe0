/*
 * Quotes single CSV fields where their content requires it, and builds a record by quoting each
 * field before joining them.
 */
#include "CsvQuote.h"

namespace cli {

QString csvField(const QString& text, QChar separator) {
    const bool needsQuotes = text.contains(separator) || text.contains(u'"') ||
                             text.contains(u'\r') || text.contains(u'\n');
    if (!needsQuotes)
        return text;
    QString quoted = text;
    // Doubling must precede the outer quotes, or those would be doubled too: a"b becomes "a""b".
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString csvRecord(const QStringList& fields, QChar separator) {
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& field : fields)
        quoted.append(csvField(field, separator));
    return quoted.join(separator);
}

} // namespace cli
