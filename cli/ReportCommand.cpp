// zidave-cli report: one PDF with the settings, the summary and the charts of an archive file.
#include "ArchiveInput.h"
#include "ArchiveOperand.h"
#include "CommandOptions.h"
#include "Commands.h"
#include "ExitCode.h"
#include "Output.h"
#include "Text.h"

#include "chart/ReportPdf.h"

#include <QFileInfo>

namespace cli {

namespace {

struct ReportOptions {
    QString archive;
    QString out;
};

std::optional<ReportOptions> parseReportOptions(const ParsedArguments& arguments, QString& error) {
    const auto archive = archiveOperand(arguments, error);
    if (!archive)
        return std::nullopt;
    const auto out = arguments.value(QStringLiteral("--out"));
    if (!out || out->isEmpty()) {
        error = Text::tr("name the report with --out FILE.pdf");
        return std::nullopt;
    }
    return ReportOptions{*archive, *out};
}

} // namespace

int reportCommand(const QStringList& arguments) {
    const QString command = QStringLiteral("report");
    int earlyExit = ExitSuccess;
    const auto options = parseCommandOptions(command, arguments, {{QStringLiteral("--out")}},
                                             parseReportOptions, earlyExit);
    if (!options)
        return earlyExit;
    const auto content = loadArchive(options->archive);
    if (!content)
        return ExitNoInput;
    ReportSource source;
    const QFileInfo file(options->archive);
    source.name = options->archive == u"-" ? QStringLiteral("-") : file.fileName();
    // A file keeps no moment of its read: the time it was written stands in, and says so.
    if (options->archive != u"-" && file.lastModified().isValid())
        source.readAt = file.lastModified();
    source.readAtIsFileTime = true;
    source.madeAt = QDateTime::currentDateTime();
    const QByteArray pdf =
        reportPdf(content->archive, content->settings, source, QLocale::system());
    QString error;
    if (!writeOutput(options->out, pdf, error)) {
        printMessage(error);
        return ExitCannotCreate;
    }
    return ExitSuccess;
}

} // namespace cli
