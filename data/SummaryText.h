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
// How the dips are timed and classed, and why the classes are indicative.
QString dipClassNote();

// The four channels side by side: a header row of "Показатель" and the channel captions,
// then one row per caption.
struct Table {
    QStringList header;
    std::vector<QStringList> rows;
};
Table allChannels(const TArchive& archive, const TSettingsBlock& settings, const QLocale& locale);

// The dips of a channel by residual voltage (rows, shallow to deep, then "Всего") and duration
// (columns, short to long, then "Всего"): "Остаточное напряжение", "менее 1 с", ...
QString dipTableTitle(); // "Провалы по остаточному напряжению и длительности"
Table dipTable(const ChannelSummary& summary, const QLocale& locale);
// The four channels' tables one under the other, the channel caption in a first column.
Table allDipTables(const TArchive& archive, const TSettingsBlock& settings, const QLocale& locale);

// A date and its time of day, also at midnight: "14.03.2026 00:00:00".
QString momentText(TDateTime value, const QLocale& locale);
// A dip's duration: "12 с", "менее 1 с", "без «Вход в допуск»".
QString dipDurationText(const DipPeriod& dip, const QLocale& locale);

// Whole seconds as hours:minutes:seconds, hours unbounded: "0:07:12", "51:00:00".
QString durationText(double days);
// One decimal and a percent sign: "86,0 %".
QString percentText(double percent, const QLocale& locale);

} // namespace summary
