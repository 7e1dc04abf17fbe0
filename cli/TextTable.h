#pragma once
// A table of texts as the tool writes it: a title, a header row and data rows.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace cli {

struct TextTable {
    QString title; // "Выходы за допуск / Канал 2 - 220 В"
    QStringList header;
    std::vector<QStringList> rows;
};

// UTF-8, tab-separated, LF line ends; each table is its title line, its header and its rows,
// and an empty line separates the tables.
QByteArray tsvText(const std::vector<TextTable>& tables);

// A UTF-8 byte order mark, then the header and the rows as RFC 4180 records ending in CR LF.
// The title is left out, so that a spreadsheet takes the header row for column names.
QByteArray csvText(const TextTable& table, QChar separator);

} // namespace cli
