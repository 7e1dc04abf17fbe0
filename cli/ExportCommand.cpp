// zidave-cli export: the lists of an archive file as tsv, csv or json.
#include "ArchiveInput.h"
#include "ArchiveJson.h"
#include "ArchiveTables.h"
#include "Arguments.h"
#include "CommandOptions.h"
#include "Commands.h"
#include "ExitCode.h"
#include "Numbers.h"
#include "Output.h"
#include "OutputName.h"

#include "files/FileTarget.h"

#include <QFile>
#include <numeric>

namespace cli {

namespace {

const QString command = QStringLiteral("export");

enum class Format { Tsv, Csv, Json };

struct ExportOptions {
    QString archive;
    std::vector<int> lists;
    Format format = Format::Tsv;
    std::optional<QString> out;
    QChar separator = u';';
};

std::optional<ExportOptions> parseExportOptions(const ParsedArguments& arguments, QString& error) {
    ExportOptions options;
    if (arguments.operands.size() != 1) {
        error = arguments.operands.isEmpty()
                    ? QStringLiteral("name the archive file FILE.qv")
                    : QStringLiteral("unexpected argument %1").arg(arguments.operands[1]);
        return std::nullopt;
    }
    options.archive = arguments.operands.first();
    const QString list = arguments.value(QStringLiteral("--list")).value_or(QStringLiteral("all"));
    if (list == u"all") {
        options.lists.resize(ListCount);
        std::iota(options.lists.begin(), options.lists.end(), 0);
    } else if (const auto index = parseInteger(list, 0, ListCount - 1)) {
        options.lists = {*index};
    } else {
        error = QStringLiteral("--list %1: expected all or 0..15").arg(list);
        return std::nullopt;
    }
    const QString format =
        arguments.value(QStringLiteral("--format")).value_or(QStringLiteral("tsv"));
    if (format == u"tsv") {
        options.format = Format::Tsv;
    } else if (format == u"csv") {
        options.format = Format::Csv;
    } else if (format == u"json") {
        options.format = Format::Json;
    } else {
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
    options.out = arguments.value(QStringLiteral("--out"));
    if (options.format == Format::Csv && options.lists.size() > 1 && options.out == u"-") {
        error = QStringLiteral("csv of all lists is a file per list; give --list N to write one "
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
    if (base.endsWith(QStringLiteral(".qv"), Qt::CaseInsensitive))
        base.chop(3);
    return base + QStringLiteral("-{list}.csv");
}

int write(const QString& path, const QByteArray& bytes) {
    QString error;
    if (writeOutput(path, bytes, error))
        return ExitSuccess;
    printMessage(error);
    return ExitCannotCreate;
}

int writeCsvFiles(const TQV& store, const ExportOptions& options, const QLocale& locale) {
    if (options.lists.size() == 1)
        return write(
            options.out.value_or(QStringLiteral("-")),
            csvText(archiveTable(store, options.lists.front(), locale), options.separator));
    const QString pattern = csvNamePattern(options);
    // Half a set of tables is worse than none: a failure takes back the files written so far.
    QStringList written;
    for (const int list : options.lists) {
        const QString name =
            expandOutputName(pattern, QStringLiteral("{list}"),
                             QStringLiteral("%1").arg(list, 2, 10, QChar(u'0')), true);
        const files::Target target = files::targetOf(name);
        const int status =
            write(name, csvText(archiveTable(store, list, locale), options.separator));
        if (status != ExitSuccess) {
            for (const QString& file : written)
                QFile::remove(file);
            if (!written.isEmpty())
                printMessage(
                    QStringLiteral("removed the %1 file(s) already written").arg(written.size()));
            return status;
        }
        // A device or a FIFO took the table in place; only files of our own are taken back.
        if (target.kind == files::TargetKind::Missing || target.kind == files::TargetKind::Regular)
            written.append(target.path);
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
    const auto options =
        parseCommandOptions(command, arguments, specs, parseExportOptions, earlyExit);
    if (!options)
        return earlyExit;

    TQV store;
    if (!loadArchive(store, options->archive))
        return ExitNoInput;
    const QLocale locale = QLocale::system();
    switch (options->format) {
    case Format::Tsv: {
        std::vector<TextTable> tables;
        for (const int list : options->lists)
            tables.push_back(archiveTable(store, list, locale));
        return write(options->out.value_or(QStringLiteral("-")), tsvText(tables));
    }
    case Format::Csv:
        return writeCsvFiles(store, *options, locale);
    case Format::Json:
        return write(options->out.value_or(QStringLiteral("-")),
                     archiveJson(store, options->lists, options->archive, locale));
    }
    return ExitSuccess;
}

} // namespace cli
