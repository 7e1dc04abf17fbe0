#include "CommandTable.h"

#include "Commands.h"
#include "HelpTexts.h"
#include "Text.h"

#include <algorithm>

namespace cli {

namespace {

const Command table[] = {
    {"read", "", "read devices into archive files", readCommand, helptext::read,
     helptext::portOptions},
    {"export", "", "write the lists of an archive file as tsv, csv or json", exportCommand,
     helptext::exportFile, nullptr},
    {"settings", "", "print the settings block of an archive file", settingsCommand,
     helptext::settings, nullptr},
    {"scan", "", "find the devices that answer on a port", scanCommand, helptext::scan,
     helptext::portOptions},
    {"summary", "", "count and classify what happened on each channel of an archive file",
     summaryCommand, helptext::summary, nullptr},
    {"plot", "", "draw the chart of a channel as PNG or SVG", plotCommand, helptext::plot, nullptr},
    {"report", "", "write a PDF with the settings, the summary and the charts", reportCommand,
     helptext::report, nullptr},
    {"import", "", "keep archive files in the history of reads", importCommand, helptext::import,
     helptext::historyDb},
    {"history", "", "a device's kept records, with real years, or the known devices",
     historyCommand, helptext::history, helptext::historyDb},
    {"help", " [COMMAND]",
     "this text, or the options of a command (also: zidave-cli COMMAND --help)", helpCommand,
     helptext::help, nullptr},
};

} // namespace

std::span<const Command> commandTable() {
    return table;
}

const Command* findCommand(const QString& name) {
    const auto found = std::find_if(std::begin(table), std::end(table),
                                    [&](const Command& row) { return name == row.name; });
    return found == std::end(table) ? nullptr : found;
}

QString commandNameList() {
    QStringList names;
    for (const Command& row : table) {
        if (row.run != helpCommand)
            names.append(QString::fromUtf8(row.name));
    }
    const QString last = names.takeLast();
    return Text::tr("%1 or %2").arg(names.join(QStringLiteral(", ")), last);
}

} // namespace cli
