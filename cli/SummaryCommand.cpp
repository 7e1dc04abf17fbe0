// zidave-cli summary: what happened on each channel of an archive file.
#include "ArchiveInput.h"
#include "ArchiveOperand.h"
#include "CommandOptions.h"
#include "Commands.h"
#include "ExitCode.h"
#include "Output.h"
#include "PlainTable.h"
#include "SummaryJson.h"
#include "TableFormat.h"

#include "data/SummaryText.h"

namespace cli {

namespace {

using Format = TableFormat;

// The defaults are those of a call with nothing but the archive: tab-separated text on standard
// output.
struct SummaryOptions {
    QString archive;
    Format format = Format::Tsv;
    QString out = QStringLiteral("-");
    QChar separator = u';';
};

// The archive operand is checked before the table style, so when both are wrong, error holds the
// text about the archive.
std::optional<SummaryOptions> parseSummaryOptions(const ParsedArguments& arguments,
                                                  QString& error) {
    SummaryOptions options;
    const auto archive = archiveOperand(arguments, error);
    if (!archive)
        return std::nullopt;
    options.archive = *archive;
    const auto style = parseTableStyle(arguments, error);
    if (!style)
        return std::nullopt;
    options.format = style->format;
    options.separator = style->separator;
    options.out = arguments.value(QStringLiteral("--out")).value_or(QStringLiteral("-"));
    return options;
}

} // namespace

// Builds the whole output in memory before it opens anything for writing. An archive that cannot
// be loaded thus ends the command before the output file is touched.
int summaryCommand(const QStringList& arguments) {
    const QString command = QStringLiteral("summary");
    const std::vector<OptionSpec> specs{
        {QStringLiteral("--format")}, {QStringLiteral("--out")}, {QStringLiteral("--sep")}};
    int earlyExit = ExitSuccess;
    const auto options =
        parseCommandOptions(command, arguments, specs, parseSummaryOptions, earlyExit);
    if (!options)
        return earlyExit;
    const auto content = loadArchive(options->archive);
    if (!content)
        return ExitNoInput;
    const QLocale locale = QLocale::system();
    QByteArray bytes;
    // JSON is one document that carries the numbers as well as the texts, so it is built from the
    // archive directly and not from the two text tables below.
    if (options->format == Format::Json) {
        bytes = summaryJson(content->archive, content->settings, options->archive, locale);
    } else {
        // Neither table is const, because their rows are moved out just below to spare a copy; the
        // rows must not be used after that.
        summary::Table summary = summary::allChannels(content->archive, content->settings, locale);
        summary::Table dips = summary::allDipTables(content->archive, content->settings, locale);
        const std::vector<PlainTable> tables{
            {summary::title(), summary.header, std::move(summary.rows)},
            {summary::dipTableTitle(), dips.header, std::move(dips.rows)}};
        // Json was dealt with above, so what is not Tsv here is Csv. The separator goes to csv
        // alone, which loses nothing: parseTableStyle refuses --sep with another format.
        bytes =
            options->format == Format::Tsv ? tsvText(tables) : csvText(tables, options->separator);
    }
    QString error;
    if (!writeOutput(options->out, bytes, error)) {
        printMessage(error);
        return ExitCannotCreate;
    }
    return ExitSuccess;
}

} // namespace cli
