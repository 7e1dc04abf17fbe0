#include "TextTable.h"

#include "CsvQuote.h"

namespace cli {

QByteArray tsvText(const std::vector<TextTable>& tables) {
    QString text;
    for (const TextTable& table : tables) {
        if (!text.isEmpty())
            text += u'\n';
        text += table.title + u'\n';
        text += table.header.join(u'\t') + u'\n';
        for (const QStringList& row : table.rows)
            text += row.join(u'\t') + u'\n';
    }
    return text.toUtf8();
}

QByteArray csvText(const TextTable& table, QChar separator) {
    QString text;
    text += csvRecord(table.header, separator) + QStringLiteral("\r\n");
    for (const QStringList& row : table.rows)
        text += csvRecord(row, separator) + QStringLiteral("\r\n");
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace cli
