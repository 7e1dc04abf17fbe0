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
// --sep: one character, for csv only; ';' without it. nullopt with the reason in error.
std::optional<QChar> parseCsvSeparator(const ParsedArguments& arguments, TableFormat format,
                                       QString& error);

} // namespace cli
