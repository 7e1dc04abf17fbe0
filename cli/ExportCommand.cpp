// zidave-cli export: the lists of an archive file as tsv, csv or json.
#include "ArchiveInput.h"
#include "ArchiveJson.h"
#include "ArchiveOperand.h"
#include "ArchiveTables.h"
#include "Arguments.h"
#include "ChunkedOutput.h"
#include "CommandOptions.h"
#include "Commands.h"
#include "ExitCode.h"
#include "ExportDestination.h"
#include "Numbers.h"
#include "Output.h"
#include "OutputName.h"
#include "TableFormat.h"
#include "Text.h"
#include "TextTable.h"

#include "files/FileTarget.h"

#include <QFile>
#include <functional>
#include <numeric>

namespace cli {

namespace {

const QString command = QStringLiteral("export");

using Format = TableFormat;

// What parseExportOptions makes of the arguments. out stays empty when --out is not given, because
// the default depends on the format: standard output, or a name derived from the archive when csv
// writes several lists.
struct ExportOptions {
    QString archive;
    std::vector<int> lists;
    Format format = Format::Tsv;
    std::optional<QString> out;
    QChar separator = u';';
};

// Stops at the first bad argument with its message in error; parseCommandOptions then reports that
// as bad usage, before the archive is opened.
std::optional<ExportOptions> parseExportOptions(const ParsedArguments& arguments, QString& error) {
    ExportOptions options;
    const auto archive = archiveOperand(arguments, error);
    if (!archive)
        return std::nullopt;
    options.archive = *archive;
    // A missing --list means the same as "all".
    const QString list = arguments.value(QStringLiteral("--list")).value_or(QStringLiteral("all"));
    if (list == u"all") {
        options.lists.resize(ListCount);
        // Fills in the indexes 0, 1, 2 and so on up to ListCount - 1.
        std::iota(options.lists.begin(), options.lists.end(), 0);
    } else if (const auto index = parseInteger(list, 0, ListCount - 1)) {
        options.lists = {*index};
    } else {
        error = Text::tr("--list %1: expected all or 0..15").arg(list);
        return std::nullopt;
    }
    const auto style = parseTableStyle(arguments, error);
    if (!style)
        return std::nullopt;
    options.format = style->format;
    options.separator = style->separator;
    options.out = arguments.value(QStringLiteral("--out"));
    // Only an explicit "-" is refused here. Without --out, csv of several lists goes to files
    // named after the archive, and a single list may go to standard output.
    if (options.format == Format::Csv && options.lists.size() > 1 && options.out == u"-") {
        error = Text::tr("csv of all lists is a file per list; give --list N to write one "
                         "list to standard output");
        return std::nullopt;
    }
    return options;
}

// FILE-{list}.csv beside FILE.qv.
QString csvNamePattern(const ExportOptions& options) {
    if (options.out)
        return *options.out;
    QString base = options.archive;
    // "dump.qv" and "dump.QV" both give "dump-{list}.csv"; a name with another ending keeps it, so
    // "dump.bin" gives "dump.bin-{list}.csv". The folder part stays, which puts the tables beside
    // the archive.
    if (base.endsWith(QStringLiteral(".qv"), Qt::CaseInsensitive))
        base.chop(3);
    return base + QStringLiteral("-{list}.csv");
}

// One table goes straight to its destination; several go to one file each, in the order of tables.
// Returns the first failing status of streamTo, or ExitSuccess.
int writeCsvFiles(const std::vector<cell::ListTable>& tables, const ExportOptions& options) {
    // Makes the writer that streamTo expects. It holds the table and the options by reference,
    // which is enough because streamTo calls it before returning.
    const auto csv = [&options](const cell::ListTable& table) {
        return [&options, &table](ChunkedOutput& out) {
            return writeCsv(table, options.separator, out);
        };
    };
    // A single list takes --out as a plain path, without expanding "{list}" in it.
    if (tables.size() == 1)
        return streamTo(options.out.value_or(QStringLiteral("-")), csv(tables.front()));
    const QString pattern = csvNamePattern(options);
    // Half a set of tables is worse than none: a failure takes back the files written so far.
    QStringList written;
    for (const cell::ListTable& table : tables) {
        // The list number is padded to two digits, so list 3 of "dump-{list}.csv" goes to
        // "dump-03.csv" and the files sort in list order.
        const QString name =
            expandOutputName(pattern, QStringLiteral("{list}"),
                             QStringLiteral("%1").arg(table.listIndex(), 2, 10, QChar(u'0')), true);
        // Looked up before streamTo writes: afterwards a target that had been missing would exist.
        const files::Target target = files::targetOf(name);
        const int status = streamTo(name, csv(table));
        if (status != ExitSuccess) {
            // The file that just failed is not in written; streamTo has already dealt with it.
            for (const QString& file : written)
                QFile::remove(file);
            if (!written.isEmpty())
                printMessage(Text::tr("removed the %n file(s) already written", nullptr,
                                      int(written.size())));
            return status;
        }
        // A device or a FIFO took the table in place; only files of our own are taken back.
        if (target.kind == files::TargetKind::Missing || target.kind == files::TargetKind::Regular)
            written.append(target.path);
        printMessage(Text::tr("wrote %1: %2").arg(name, table.title()));
    }
    return ExitSuccess;
}

} // namespace

int exportCommand(const QStringList& arguments) {
    const std::vector<OptionSpec> specs{{QStringLiteral("--list")},
                                        {QStringLiteral("--format")},
                                        {QStringLiteral("--out")},
                                        {QStringLiteral("--sep")}};
    int earlyExit = ExitSuccess;
    // An empty result covers both help and bad usage; earlyExit tells them apart and is the status
    // to return.
    const auto options =
        parseCommandOptions(command, arguments, specs, parseExportOptions, earlyExit);
    if (!options)
        return earlyExit;

    auto content = loadArchive(options->archive);
    if (!content)
        return ExitNoInput;
    const std::vector<cell::ListTable> tables =
        archiveTables(*content, options->lists, QLocale::system());
    const QString out = options->out.value_or(QStringLiteral("-"));
    switch (options->format) {
    case Format::Tsv:
        return streamTo(out, [&tables](ChunkedOutput& o) { return writeTsv(tables, o); });
    case Format::Csv:
        return writeCsvFiles(tables, *options);
    case Format::Json:
        // The JSON writer also gets the settings block and the archive's name, which the tsv and
        // csv writers do not.
        return streamTo(out, [&](ChunkedOutput& o) {
            return writeJson(tables, content->settings, options->archive, o);
        });
    }
    return ExitSuccess;
}

} // namespace cli
