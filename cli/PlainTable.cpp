#include "PlainTable.h"

#include "CsvQuote.h"

namespace cli {

QByteArray tsvText(const PlainTable& table) {
    QString text = table.title.isEmpty() ? QString() : table.title + u'\n';
    text += table.header.join(u'\t') + u'\n';
    for (const QStringList& row : table.rows)
        text += row.join(u'\t') + u'\n';
    return text.toUtf8();
}

QByteArray csvText(const PlainTable& table, QChar separator) {
    QString text = csvRecord(table.header, separator) + QStringLiteral("\r\n");
    for (const QStringList& row : table.rows)
        text += csvRecord(row, separator) + QStringLiteral("\r\n");
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace cli
