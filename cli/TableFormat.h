#pragma once
// The output formats of the commands that print tables (export, summary, history), and the
// options that choose them.

#include "Arguments.h"

#include <QChar>
#include <QString>
#include <optional>

namespace cli {

enum class TableFormat { Tsv, Csv, Json };

// --format: tsv (the default), csv or json; nullopt with the reason in error.
std::optional<TableFormat> parseTableFormat(const ParsedArguments& arguments, QString& error);

struct TableStyle {
    TableFormat format;
    QChar separator; // of csv cells
};

// --format as above and --sep: one character, for csv only; ';' without it. nullopt with the
// reason in error.
std::optional<TableStyle> parseTableStyle(const ParsedArguments& arguments, QString& error);

} // namespace cli
