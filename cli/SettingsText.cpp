/*
 * Flattens the cells of cell::SettingsTable into lines of text: the two values of the whole device
 * first, then a block for each table row with its title and one indented line per column.
 */
#include "SettingsText.h"

#include "data/CellText.h"
#include "data/SettingsTable.h"

namespace cli {

QString settingsText(const TSettingsBlock& settings, const QLocale& locale) {
    const cell::SettingsTable table(settings, locale);
    QString text = cell::deviceAddressCaption() + u' ' + table.deviceAddress() + u'\n' +
                   cell::archivePeriodCaption() + u' ' + table.archivePeriod() + u' ' +
                   cell::secondsUnit() + u'\n';
    const QStringList captions = table.header();
    for (int channel = 0; channel < table.rowCount(); ++channel) {
        text += u'\n' + table.rowTitle(channel) + u'\n';
        const QStringList values = table.row(channel);
        // Captions and values are matched by position, so a row must hold at least as many values
        // as the header has captions.
        for (qsizetype line = 0; line < captions.size(); ++line)
            text += QStringLiteral("  ") + captions[line] + u' ' + values[line] + u'\n';
    }
    return text;
}

} // namespace cli
