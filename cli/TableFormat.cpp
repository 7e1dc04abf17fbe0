/*
 * Reads --format and --sep into one style for the commands that print tables. parseTableStyle
 * settles the format first, because whether a separator is allowed depends on it, and the step
 * that fails leaves its reason in error.
 */
#include "TableFormat.h"

#include "Text.h"

namespace cli {

// The names are compared exactly, so "CSV" in capitals is refused.
std::optional<TableFormat> parseTableFormat(const ParsedArguments& arguments, QString& error) {
    const QString format =
        arguments.value(QStringLiteral("--format")).value_or(QStringLiteral("tsv"));
    if (format == u"tsv")
        return TableFormat::Tsv;
    if (format == u"csv")
        return TableFormat::Csv;
    if (format == u"json")
        return TableFormat::Json;
    error = Text::tr("--format %1: expected tsv, csv or json").arg(format);
    return std::nullopt;
}

namespace {

std::optional<QChar> parseCsvSeparator(const ParsedArguments& arguments, TableFormat format,
                                       QString& error) {
    const auto separator = arguments.value(QStringLiteral("--sep"));
    if (!separator)
        return u';';
    // A separator given with tsv or json is an error and not quietly ignored, even when it is the
    // default ';'.
    if (format != TableFormat::Csv) {
        error = Text::tr("--sep is for --format csv");
        return std::nullopt;
    }
    // size() counts UTF-16 units, so this refuses an empty value (0) and also a character outside
    // the basic plane (2), which one QChar cannot hold. A double quote or a line end would clash
    // with the marks that csv itself uses for quoting and for ending records.
    if (separator->size() != 1 || *separator == u"\"" || *separator == u"\r" ||
        *separator == u"\n") {
        error = Text::tr("--sep %1: expected one character other than a double quote or "
                         "a line end")
                    .arg(*separator);
        return std::nullopt;
    }
    return separator->front();
}

} // namespace

std::optional<TableStyle> parseTableStyle(const ParsedArguments& arguments, QString& error) {
    const auto format = parseTableFormat(arguments, error);
    if (!format)
        return std::nullopt;
    const auto separator = parseCsvSeparator(arguments, *format, error);
    if (!separator)
        return std::nullopt;
    return TableStyle{*format, *separator};
}

} // namespace cli
