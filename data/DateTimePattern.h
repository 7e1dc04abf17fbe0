#pragma once
// A date or time format of the locale ("dd.MM.yyyy", "h:mm:ss AP") taken apart once, so that a
// cell writes its fields' digits straight into the text instead of Qt parsing the format again
// for every cell. Month names (MMM, MMMM) are the texts Qt writes for each month, taken once.
// Formats with parts it does not model (names of days, time zones, milliseconds, digits
// outside the basic plane) are not fast(): callers format those with Qt.

#include "DateTime.h"

#include <QLocale>
#include <QString>
#include <vector>

namespace cell {

class DateTimePattern {
public:
    DateTimePattern(const QString& format, const QLocale& locale);

    bool fast() const { return Fast; }
    // Only when fast().
    void append(QString& out, const CivilDateTime& value) const;

private:
    enum class Field : uint8_t {
        Text,
        Day,
        Day2,
        Month,
        Month2,
        MonthName, // the texts in Part::names
        Year2,
        Year4,
        Hour24,
        Hour24_2,
        Hour12,
        Hour12_2,
        Minute,
        Minute2,
        Second,
        Second2,
        AmPm,
    };
    struct Part {
        Field field;
        QString text;               // Text; the morning text of AmPm
        QString pm;                 // the afternoon text of AmPm
        std::vector<QString> names; // MonthName: January first
    };

    void appendNumber(QString& out, int value, int width) const;
    void addText(const QString& text);
    void addMonthNames(const QString& token, const QLocale& locale);
    void addAmPm(const QString& token, const QLocale& locale);
    void useTheDaysHours();

    std::vector<Part> Parts;
    char16_t Zero = u'0';
    bool Fast = true;
};

} // namespace cell
