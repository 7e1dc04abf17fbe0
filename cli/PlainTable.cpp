#include "PlainTable.h"

#include "data/CsvText.h"

namespace cli {

QByteArray tsvText(const PlainTable& table) {
    QString text = table.title + u'\n' + table.header.join(u'\t') + u'\n';
    for (const QStringList& row : table.rows)
        text += row.join(u'\t') + u'\n';
    return text.toUtf8();
}

QByteArray csvText(const PlainTable& table, QChar separator) {
    QString text = cell::csvHead(table.header, separator);
    for (const QStringList& row : table.rows)
        text += cell::csvLine(row, separator);
    return text.toUtf8();
}

} // namespace cli
