#pragma once
// The lists of an archive as text tables, written record by record.

#include "ChunkedOutput.h"

#include "data/ListTable.h"

#include <QChar>
#include <vector>

namespace cli {

// UTF-8, tab-separated, LF line ends; each table is its title line, its header and its rows,
// and an empty line separates the tables. False once the output has failed.
bool writeTsv(const std::vector<cell::ListTable>& tables, ChunkedOutput& out);

// A UTF-8 byte order mark, then the header and the rows as RFC 4180 records ending in CR LF.
// The title is left out, so that a spreadsheet takes the header row for column names.
bool writeCsv(const cell::ListTable& table, QChar separator, ChunkedOutput& out);

} // namespace cli
