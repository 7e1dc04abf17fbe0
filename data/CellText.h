#pragma once
// The texts that the window shows for records and settings, in the operator's regional
// formats, one cell or one record at a time. The tables of ListTable.h and SettingsTable.h,
// which the window's grids and settings page and the command-line export show, write exactly
// these texts, so a cell reads the same wherever it appears.

#include "Records.h"

#include <QLocale>
#include <QString>
#include <QStringList>

namespace cell {

// Archive tab caption of a kind 0..4 ("Напряжения провалов" ... "Настройки").
QString kindCaption(int kind);
// "Канал 1 - ~220 В" ... "Канал 4 - 27 В".
QString channelCaption(int channel);

QStringList eventHeader(); // "Дата и время", "Тип события", "Напряжение"
QStringList dailyHeader(); // "Дата", "Время минимума", "Минимум", "Время максимума", "Максимум"
QString eventName(uint8_t event);

// The long time format of the locale without its time-zone part.
QString longTimeFormat(const QLocale& locale);
// Short date, a blank, long time; the date alone when the time is exactly midnight.
QString dateTimeText(TDateTime value, const QLocale& locale);
QString dateText(TDateTime value, const QLocale& locale);
QString timeText(double dayFraction, const QLocale& locale);
// raw * coefficient, one decimal, grouped.
QString valueText(uint16_t raw, float coefficient, const QLocale& locale);
// Two decimals, grouped.
QString coefficientText(float coefficient, const QLocale& locale);

QStringList eventRow(const TIntArch& record, float coefficient, const QLocale& locale);
QStringList dailyRow(const TExtArch& record, float coefficient, const QLocale& locale);

// Captions of the settings page.
QString deviceAddressCaption(); // "Адрес прибора:"
QString archivePeriodCaption(); // "Период архивации:"
QString secondsUnit();          // "сек."
QStringList
channelLineCaptions(); // "Нижняя уставка:", "Верхняя уставка:", "Коэфициент:", "Уровень нуля:"
// The four value texts of a channel's lines, in the order of channelLineCaptions().
QStringList channelLineValues(const TSettingsBlock& settings, int channel, const QLocale& locale);

} // namespace cell
