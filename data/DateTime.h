#pragma once
// Conversions between TDateTime (days since 30 December 1899) and Qt's date and time types.

#include "Records.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <optional>

inline constexpr long long MsPerDay = 86'400'000;

// The date of the value (whole days) and the time of day (fraction, to the millisecond).
QDate dateOf(TDateTime value);
QTime timeOf(TDateTime value);
TDateTime encodeDate(QDate date);
TDateTime encodeDateTime(QDate date, QTime time);
TDateTime toTDateTime(const QDateTime& local);

// The calendar fields of a value, as dateOf and timeOf give them, without building Qt's types:
// empty where dateOf gives an invalid date. Years count as QDate counts them, with no year 0.
struct CivilDateTime {
    int year, month, day;
    int hour, minute, second, millisecond;
};
std::optional<CivilDateTime> civilOf(TDateTime value);
