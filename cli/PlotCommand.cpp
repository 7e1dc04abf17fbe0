// zidave-cli plot: the chart of a channel as PNG or SVG, as the window draws it.
#include "ArchiveInput.h"
#include "ArchiveOperand.h"
#include "CommandOptions.h"
#include "Commands.h"
#include "ExitCode.h"
#include "Numbers.h"
#include "Output.h"
#include "Text.h"

#include "chart/ChannelChart.h"
#include "chart/ChartPicture.h"

#include <QFileInfo>
#include <tuple>

namespace cli {

namespace {

// Upper limit in pixels for both sides; the lower limits differ.
constexpr int largestSide = 10000;

// Values that have passed the checks. A side not given keeps its default, so --width 800 alone
// gives 800 x 700.
struct PlotOptions {
    QString archive;
    int channel = 0;
    QString out;
    PictureFormat format = PictureFormat::Png;
    QSize size{1200, 700};
};

// Stops at the first wrong option, so error holds one reason.
std::optional<PlotOptions> parsePlotOptions(const ParsedArguments& arguments, QString& error) {
    PlotOptions options;
    const auto archive = archiveOperand(arguments, error);
    if (!archive)
        return std::nullopt;
    options.archive = *archive;
    const auto channel = arguments.value(QStringLiteral("--channel"));
    // number is empty both for a missing option and for a bad value; channel tells which of the
    // two messages fits.
    const auto number = channel ? parseInteger(*channel, 1, ChannelCount) : std::nullopt;
    if (!number) {
        error = channel ? Text::tr("--channel %1: expected 1..4").arg(*channel)
                        : Text::tr("name the channel with --channel 1..4");
        return std::nullopt;
    }
    // The command line counts channels from 1 and the chart from 0: --channel 3 is stored as 2.
    options.channel = *number - 1;
    const auto out = arguments.value(QStringLiteral("--out"));
    // The picture format follows from the output name alone, so a name without a known ending is
    // refused before the archive is loaded.
    const auto format = out ? pictureFormat(*out) : std::nullopt;
    if (!format) {
        error = out ? Text::tr("--out %1: expected a name ending in .png or .svg").arg(*out)
                    : Text::tr("name the picture with --out FILE.png or FILE.svg");
        return std::nullopt;
    }
    options.out = *out;
    options.format = *format;
    // Below 400 x 300 the legend and the axis labels no longer fit whole.
    for (const auto& [name, side, smallest] :
         {std::tuple{QStringLiteral("--width"), &options.size.rwidth(), 400},
          std::tuple{QStringLiteral("--height"), &options.size.rheight(), 300}})
        if (const auto text = arguments.value(name)) {
            // side points into options.size through rwidth() or rheight(), so storing the value
            // changes the option itself. A width of 399 is refused, a height of 300 accepted.
            const auto value = parseInteger(*text, smallest, largestSide);
            if (!value) {
                error = Text::tr("%1 %2: expected %3..%4 pixels")
                            .arg(name, *text)
                            .arg(smallest)
                            .arg(largestSide);
                return std::nullopt;
            }
            *side = *value;
        }
    return options;
}

} // namespace

int plotCommand(const QStringList& arguments) {
    const QString command = QStringLiteral("plot");
    const std::vector<OptionSpec> specs{{QStringLiteral("--channel")},
                                        {QStringLiteral("--out")},
                                        {QStringLiteral("--width")},
                                        {QStringLiteral("--height")}};
    // Holds the status to return when parseCommandOptions gives no options.
    int earlyExit = ExitSuccess;
    const auto options =
        parseCommandOptions(command, arguments, specs, parsePlotOptions, earlyExit);
    if (!options)
        return earlyExit;
    const auto content = loadArchive(options->archive);
    if (!content)
        return ExitNoInput;
    ChannelChart chart(content->archive, content->settings, options->channel, QLocale::system());
    // An archive given as "-" has no file name, so the source stays empty; otherwise the folder is
    // dropped, and data/a.qv is shown as a.qv.
    chart.SetSource(options->archive == u"-" ? QString() : QFileInfo(options->archive).fileName());
    QString error;
    // The picture is drawn in memory first and handed over as one block of bytes.
    if (!writeOutput(options->out, chartPicture(chart, options->size, options->format), error)) {
        printMessage(error);
        return ExitCannotCreate;
    }
    return ExitSuccess;
}

} // namespace cli
