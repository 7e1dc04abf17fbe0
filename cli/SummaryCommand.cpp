// zidave-cli summary: what happened on each channel of an archive file.
#include "ArchiveInput.h"
#include "ArchiveOperand.h"
#include "CommandOptions.h"
#include "Commands.h"
#include "ExitCode.h"
#include "Output.h"
#include "PlainTable.h"
#include "SummaryJson.h"

#include "data/SummaryText.h"

namespace cli {

namespace {

enum class Format { Tsv, Csv, Json };

struct SummaryOptions {
    QString archive;
    Format format = Format::Tsv;
    QString out = QStringLiteral("-");
    QChar separator = u';';
};

std::optional<SummaryOptions> parseSummaryOptions(const ParsedArguments& arguments,
                                                  QString& error) {
    SummaryOptions options;
    const auto archive = archiveOperand(arguments, error);
    if (!archive)
        return std::nullopt;
    options.archive = *archive;
    const QString format =
        arguments.value(QStringLiteral("--format")).value_or(QStringLiteral("tsv"));
    if (format == u"tsv")
        options.format = Format::Tsv;
    else if (format == u"csv")
        options.format = Format::Csv;
    else if (format == u"json")
        options.format = Format::Json;
    else {
        error = QStringLiteral("--format %1: expected tsv, csv or json").arg(format);
        return std::nullopt;
    }
    if (const auto separator = arguments.value(QStringLiteral("--sep"))) {
        if (options.format != Format::Csv) {
            error = QStringLiteral("--sep is for --format csv");
            return std::nullopt;
        }
        if (separator->size() != 1 || *separator == u"\"" || *separator == u"\r" ||
            *separator == u"\n") {
            error = QStringLiteral("--sep %1: expected one character other than a double quote "
                                   "or a line end")
                        .arg(*separator);
            return std::nullopt;
        }
        options.separator = separator->front();
    }
    options.out = arguments.value(QStringLiteral("--out")).value_or(QStringLiteral("-"));
    return options;
}

} // namespace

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
    if (options->format == Format::Json) {
        bytes = summaryJson(content->archive, content->settings, options->archive, locale);
    } else {
        summary::Table summary = summary::allChannels(content->archive, content->settings, locale);
        const PlainTable table{summary::title(), summary.header, std::move(summary.rows)};
        bytes =
            options->format == Format::Tsv ? tsvText(table) : csvText(table, options->separator);
    }
    QString error;
    if (!writeOutput(options->out, bytes, error)) {
        printMessage(error);
        return ExitCannotCreate;
    }
    return ExitSuccess;
}

} // namespace cli
