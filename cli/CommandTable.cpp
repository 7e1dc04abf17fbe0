/*
 * Keeps the commands as rows of one constant array and answers from it: the whole array, the row
 * of a name, a list of names for a message, and the reply to a name that has no row. The array
 * lives as long as the program, so the span and the row pointers handed out stay valid and need no
 * owner.
 */
#include "CommandTable.h"

#include "Commands.h"
#include "HelpTexts.h"
#include "Text.h"
#include "text/NearestName.h"

#include <algorithm>

namespace cli {

namespace {

// Row order is visible to users: commandNameList gives the names in this order and puts the last
// row other than help after "or". QT_TRANSLATE_NOOP only marks a text for translation; the row
// keeps the source string.
const Command table[] = {
    {"read", "", QT_TRANSLATE_NOOP("cli", "read devices into archive files"), readCommand,
     helptext::read, helptext::portOptions},
    {"export", "",
     QT_TRANSLATE_NOOP("cli", "write the lists of an archive file as tsv, csv or json"),
     exportCommand, helptext::exportFile, nullptr},
    {"settings", "", QT_TRANSLATE_NOOP("cli", "print the settings block of an archive file"),
     settingsCommand, helptext::settings, nullptr},
    {"scan", "", QT_TRANSLATE_NOOP("cli", "find the devices that answer on a port"), scanCommand,
     helptext::scan, helptext::portOptions},
    {"summary", "",
     QT_TRANSLATE_NOOP("cli",
                       "count and classify what happened on each channel of an archive file"),
     summaryCommand, helptext::summary, nullptr},
    {"plot", "", QT_TRANSLATE_NOOP("cli", "draw the chart of a channel as PNG or SVG"), plotCommand,
     helptext::plot, nullptr},
    {"report", "",
     QT_TRANSLATE_NOOP("cli", "write a PDF with the settings, the summary and the charts"),
     reportCommand, helptext::report, nullptr},
    {"import", "", QT_TRANSLATE_NOOP("cli", "keep archive files in the history of reads"),
     importCommand, helptext::import, helptext::historyDb},
    {"history", "",
     QT_TRANSLATE_NOOP("cli", "a device's kept records, with real years, or the known devices"),
     historyCommand, helptext::history, helptext::historyDb},
    {"collect", "",
     QT_TRANSLATE_NOOP("cli", "read the monitors of the fleet file that are due, into the history"),
     collectCommand, helptext::collect, helptext::historyDb},
    {"help", QT_TRANSLATE_NOOP("cli", " [COMMAND]"),
     QT_TRANSLATE_NOOP("cli", "this text, or the options of a command (also: COMMAND --help)"),
     helpCommand, helptext::help, nullptr},
};

} // namespace

std::span<const Command> commandTable() {
    return table;
}

// The match is exact and case-sensitive, so "Read" finds no row.
const Command* findCommand(const QString& name) {
    const auto found = std::find_if(std::begin(table), std::end(table),
                                    [&](const Command& row) { return name == row.name; });
    return found == std::end(table) ? nullptr : found;
}

QString commandNameList() {
    QStringList names;
    for (const Command& row : table) {
        // Help is recognised by its function, not its name, so renaming the row would not bring it
        // into the list.
        if (row.run != helpCommand)
            names.append(QString::fromUtf8(row.name));
    }
    // Needs at least one row besides help, since takeLast must not be called on an empty list.
    // Taking the last name out first leaves the rest for the commas: "read, export, ..., history
    // or collect".
    const QString last = names.takeLast();
    return Text::tr("%1 or %2").arg(names.join(QStringLiteral(", ")), last);
}

QString unknownCommand(const QString& name) {
    QStringList names{QStringLiteral("--help"), QStringLiteral("--version")};
    for (const Command& row : table)
        names.append(QString::fromUtf8(row.name));
    const QString nearest = text::nearestName(name, names);
    if (nearest.isEmpty())
        return Text::tr("unknown command %1").arg(name);
    // Both values go in with one arg call, so a "%2" typed as part of the name is not taken for a
    // placeholder.
    return Text::tr("unknown command %1; did you mean %2?").arg(name, nearest);
}

} // namespace cli
