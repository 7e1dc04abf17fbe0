#pragma once
// The summary of a channel as the window, the tool and the report show it: one caption and
// one value text per line, in the operator's regional formats.

#include "ChannelSummary.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <vector>

namespace summary {

QString title(); // "Сводка"
// "Провалов", "Выходов за допуск", ..., then one line per dip class.
QStringList captions();
// The value texts of a channel, in the order of captions(); "—" where there is nothing.
QStringList values(const ChannelSummary& summary, const TSettingsBlock& settings,
                   const QLocale& locale);
// Why the dip classes are indicative.
QString dipClassNote();

// The four channels side by side: a header row of "Показатель" and the channel captions,
// then one row per caption.
struct Table {
    QStringList header;
    std::vector<QStringList> rows;
};
Table allChannels(const TArchive& archive, const TSettingsBlock& settings, const QLocale& locale);

// Whole seconds as hours:minutes:seconds, hours unbounded: "0:07:12", "51:00:00".
QString durationText(double days);
// One decimal and a percent sign: "86,0 %".
QString percentText(double percent, const QLocale& locale);

} // namespace summary
