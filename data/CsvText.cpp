#include "CsvText.h"

namespace cell {

QString csvField(const QString& text, QChar separator) {
    QString field;
    appendCsvField(field, text, separator);
    return field;
}

void appendCsvField(QString& out, QStringView text, QChar separator) {
    const bool needsQuotes = text.contains(separator) || text.contains(u'"') ||
                             text.contains(u'\r') || text.contains(u'\n');
    if (!needsQuotes) {
        out += text;
        return;
    }
    out += u'"';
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
    return quoted.join(separator);
}

QString csvHead(const QStringList& header, QChar separator) {
    return QChar(0xFEFF) + csvLine(header, separator);
}

QString csvLine(const QStringList& fields, QChar separator) {
    return csvRecord(fields, separator) + QStringLiteral("\r\n");
}

} // namespace cell
