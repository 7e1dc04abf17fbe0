#pragma once
// A table of texts that is not an archive list (the summary, the known devices), written as
// export writes its tables.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

namespace cli {

struct PlainTable {
    QString title;
    QStringList header;
    std::vector<QStringList> rows;
};

// UTF-8, tab-separated, LF line ends: the title line (if any), the header and the rows.
QByteArray tsvText(const PlainTable& table);
// A UTF-8 byte order mark, then the header and the rows as RFC 4180 records ending in CR LF;
// the title is left out, so that a spreadsheet takes the header row for column names.
QByteArray csvText(const PlainTable& table, QChar separator);
// Several tables one after the other, an empty line between two; the CSV has one byte order
// mark, at its start.
QByteArray tsvText(const std::vector<PlainTable>& tables);
QByteArray csvText(const std::vector<PlainTable>& tables, QChar separator);

} // namespace cli
