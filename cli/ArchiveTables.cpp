#include "ArchiveTables.h"

#include "data/CellText.h"

namespace cli {

QString listTitle(int listIndex) {
    return cell::kindCaption(listIndex / ChannelCount) + QStringLiteral(" / ") +
           cell::channelCaption(listIndex % ChannelCount);
}

TextTable archiveTable(const TQV& store, int listIndex, const QLocale& locale) {
    const float coefficient =
        store.Settings.Coefficient[static_cast<std::size_t>(listIndex % ChannelCount)];
    TextTable table;
    table.title = listTitle(listIndex);
    if (IsDailyList(listIndex)) {
        table.header = cell::dailyHeader();
        for (const TExtArch& record :
             store.Archive.Daily[static_cast<std::size_t>(listIndex - EventListCount)])
            table.rows.push_back(cell::dailyRow(record, coefficient, locale));
    } else {
        table.header = cell::eventHeader();
        for (const TIntArch& record : store.Archive.Events[static_cast<std::size_t>(listIndex)])
            table.rows.push_back(cell::eventRow(record, coefficient, locale));
    }
    return table;
}

} // namespace cli
