#include "TextTable.h"

#include "data/CsvText.h"

namespace cli {

bool writeTsv(const std::vector<cell::ListTable>& tables, ChunkedOutput& out) {
    QString line;
    bool first = true;
    for (const cell::ListTable& table : tables) {
        line = first ? QString() : QStringLiteral("\n");
        first = false;
        line += table.title() + u'\n' + table.header().join(u'\t') + u'\n';
        out.appendUtf8(line);
        for (std::size_t row = 0; row < table.rowCount(); ++row) {
            line.clear();
            for (int column = 0; column < table.columnCount(); ++column) {
                if (column > 0)
                    line += u'\t';
                table.appendCell(line, row, column);
            }
            line += u'\n';
            out.appendUtf8(line);
            if (!out.flushIfFull())
                return false;
        }
    }
    return out.flush();
}

bool writeCsv(const cell::ListTable& table, QChar separator, ChunkedOutput& out) {
    out.appendUtf8(cell::csvHead(table.header(), separator));
    // One line buffer and one cell buffer for the whole table, as tsv writes it.
    QString line;
    QString cellText;
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        line.clear();
        for (int column = 0; column < table.columnCount(); ++column) {
            if (column > 0)
                line += separator;
            cellText.clear();
            table.appendCell(cellText, row, column);
            cell::appendCsvField(line, cellText, separator);
        }
        line += QStringLiteral("\r\n");
        out.appendUtf8(line);
        if (!out.flushIfFull())
            return false;
    }
    return out.flush();
}

} // namespace cli
