/*
 * Turns tables into TSV or CSV bytes. The forms for several tables join the pieces of single ones,
 * and the byte order mark is added outside csvRecords so that it occurs once.
 */
#include "PlainTable.h"

#include "data/CsvText.h"

namespace cli {

QByteArray tsvText(const PlainTable& table) {
    // An empty title gives no line at all, not a blank one.
    QString text = table.title.isEmpty() ? QString() : table.title + u'\n';
    text += table.header.join(u'\t') + u'\n';
    for (const QStringList& row : table.rows)
        text += row.join(u'\t') + u'\n';
    return text.toUtf8();
}

namespace {

const QByteArray byteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

QString csvRecords(const PlainTable& table, QChar separator) {
    QString text = cell::csvLine(table.header, separator);
    for (const QStringList& row : table.rows)
        text += cell::csvLine(row, separator);
    return text;
}

} // namespace

QByteArray csvText(const PlainTable& table, QChar separator) {
    return byteOrderMark + csvRecords(table, separator).toUtf8();
}

QByteArray tsvText(const std::vector<PlainTable>& tables) {
    QByteArray text;
    // Each piece ends in a line end already, so one more makes the empty line; the first table
    // finds text empty and gets none.
    for (const PlainTable& table : tables)
        text += (text.isEmpty() ? QByteArray() : QByteArrayLiteral("\n")) + tsvText(table);
    return text;
}

QByteArray csvText(const std::vector<PlainTable>& tables, QChar separator) {
    QString text;
    for (const PlainTable& table : tables)
        text +=
            (text.isEmpty() ? QString() : QStringLiteral("\r\n")) + csvRecords(table, separator);
    return byteOrderMark + text.toUtf8();
}

} // namespace cli
