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
    const QByteArray pdf =
        reportPdf(content->archive, content->settings, QFileInfo(options->archive).fileName(),
                  QDateTime::currentDateTime(), QLocale::system());
    QString error;
    if (!writeOutput(options->out, pdf, error)) {
        printMessage(error);
        return ExitCannotCreate;
    }
    return ExitSuccess;
}

} // namespace cli
