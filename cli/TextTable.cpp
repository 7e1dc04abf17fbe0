/*
 * Writes tables row by row through a ChunkedOutput. Each row is put together in a QString that is
 * used again for the next one, appended as UTF-8, and followed by flushIfFull, so finished rows
 * can leave while the table is still being read. A failed flush stops the writer at once with
 * false; the flush at the end sends what is left and gives the result.
 */
#include "TextTable.h"

#include "data/CsvText.h"

namespace cli {

bool writeTsv(const std::vector<cell::ListTable>& tables, ChunkedOutput& out) {
    QString line;
    bool first = true;
    for (const cell::ListTable& table : tables) {
        // The last row before already ended in LF, so one more makes the empty line between
        // tables. The first table gets none.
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
    // One line buffer for the whole table, as tsv writes it; a cell goes straight into it and
    // is taken out again only in the rare case that it needs quotes.
    QString line;
    QString quoted;
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        line.clear();
        for (int column = 0; column < table.columnCount(); ++column) {
            if (column > 0)
                line += separator;
            // Marks where this cell begins, so that the test for quotes sees the cell alone and
            // not the separators and cells before it.
            const qsizetype start = line.size();
            table.appendCell(line, row, column);
            if (cell::needsCsvQuotes(QStringView(line).sliced(start), separator)) {
                // The cell is copied before the line is cut, since the cut removes it. With the
                // line "a;" and the cell "x;y", start is 2: quoted takes "x;y", the line goes back
                // to "a;", and the field is added again in quotes.
                quoted = line.sliced(start);
                line.truncate(start);
                cell::appendCsvField(line, quoted, separator);
            }
        }
        line += QStringLiteral("\r\n");
        out.appendUtf8(line);
        if (!out.flushIfFull())
            return false;
    }
    // Rows since the last full chunk may still be waiting, so the result is known only after this
    // flush.
    return out.flush();
}

} // namespace cli
