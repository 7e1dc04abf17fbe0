/*
 * Takes a date or time format apart into a list of parts, then writes values by walking that list.
 * The constructor reads the format from left to right, joins literal text into shared parts and
 * asks Qt for month names and morning and afternoon texts once. A token it does not model clears
 * Fast and stops the reading, which leaves the list incomplete, so append may be used only when
 * fast() is true. The meaning of "h" is settled last, when the whole format is known.
 */
#include "DateTimePattern.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <array>

namespace cell {

namespace {

// The number of equal characters from at on: 4 for the "yyyy" of "yyyy-MM" at 0.
qsizetype runLength(const QString& format, qsizetype at) {
    qsizetype end = at;
    while (end < format.size() && format[end] == format[at])
        ++end;
    return end - at;
}

// The literal that starts with the quote at i, into text; the index after it. 'text' is
// literal; '' is one quote, inside quotes as well.
qsizetype quotedText(const QString& format, qsizetype i, QString& text) {
    text.clear();
    if (i + 1 < format.size() && format[i + 1] == u'\'') {
        text = QStringLiteral("'");
        return i + 2;
    }
    // Past the opening quote. 'o''clock' gives o'clock: the doubled quote adds one and the reading
    // goes on, the single one ends it.
    ++i;
    while (i < format.size()) {
        if (format[i] == u'\'') {
            if (i + 1 < format.size() && format[i + 1] == u'\'') {
                text += u'\'';
                i += 2;
                continue;
            }
            return i + 1;
        }
        text += format[i++];
    }
    // No closing quote: everything up to the end of the format is literal.
    return i;
}

} // namespace

DateTimePattern::DateTimePattern(const QString& format, const QLocale& locale) {
    const QString zero = locale.zeroDigit();
    // Digits are written as Zero plus 0 to 9 in one UTF-16 unit, which a zero digit of two units
    // does not allow.
    if (zero.size() != 1)
        Fast = false;
    else
        Zero = zero.front().unicode();

    bool hasAmPm = false;
    QString text;
    qsizetype i = 0;
    while (Fast && i < format.size()) {
        const QChar c = format[i];
        if (c == u'\'') {
            i = quotedText(format, i, text);
            addText(text);
            continue;
        }
        if (!(c >= u'a' && c <= u'z') && !(c >= u'A' && c <= u'Z')) {
            addText(QString(c));
            ++i;
            continue;
        }
        const qsizetype run = runLength(format, i);
        const bool two = run >= 2;
        Field field = Field::Text;
        // A longer run of H, h, m or s is taken in pieces: "HHH" is a two-digit hour followed by a
        // plain one.
        qsizetype used = two ? 2 : 1;
        switch (c.unicode()) {
        case u'd':
            field = two ? Field::Day2 : Field::Day;
            Fast = run <= 2;
            break;
        case u'M':
            // Names take the whole run. Five or more M fall through to the numeric case below,
            // which clears Fast.
            if (run == 3 || run == 4) {
                addMonthNames(QString(run, u'M'), locale);
                i += run;
                continue;
            }
            field = two ? Field::Month2 : Field::Month;
            Fast = run <= 2;
            break;
        case u'y':
            // "yyy" is taken as "yy", and the single y left over clears Fast on the next turn.
            field = run >= 4 ? Field::Year4 : Field::Year2;
            used = run >= 4 ? 4 : 2;
            Fast = run >= 2;
            break;
        case u'H':
        case u'h':
            field = two ? Field::Hour24_2 : Field::Hour24;
            break;
        case u'm':
            field = two ? Field::Minute2 : Field::Minute;
            break;
        case u's':
            field = two ? Field::Second2 : Field::Second;
            break;
        case u'A':
        case u'a': {
            // One or two characters: the P belongs to the token only when it follows directly.
            used =
                i + 1 < format.size() && (format[i + 1] == u'P' || format[i + 1] == u'p') ? 2 : 1;
            addAmPm(format.mid(i, used), locale);
            hasAmPm = true;
            i += used;
            continue;
        }
        default:
            Fast = false;
            break;
        }
        // H and h share a case above; here h becomes a 12-hour field for the time being.
        if (c == u'h')
            Parts.push_back(
                {field == Field::Hour24_2 ? Field::Hour12_2 : Field::Hour12, {}, {}, {}});
        else
            Parts.push_back({field, {}, {}, {}});
        i += used;
    }
    // Only now, as the morning or afternoon token may come after the hour, as in "h:mm AP".
    if (!hasAmPm)
        useTheDaysHours();
}

// Qt's own text of each month for this token, as any pattern gets it.
void DateTimePattern::addMonthNames(const QString& token, const QLocale& locale) {
    std::vector<QString> names;
    // Any day and year would do, since the token shows only the month; the 15th exists in each.
    for (int month = 1; month <= 12; ++month)
        names.push_back(locale.toString(QDate(2001, month, 15), token));
    Parts.push_back({Field::MonthName, {}, {}, std::move(names)});
}

// Qt writes the texts of the token itself, in the case that it asks for.
void DateTimePattern::addAmPm(const QString& token, const QLocale& locale) {
    // Midnight and noon stand for the two halves of the day, matching the test for hours below 12
    // in append.
    Parts.push_back({Field::AmPm,
                     locale.toString(QTime(0, 0), token),
                     locale.toString(QTime(12, 0), token),
                     {}});
}

// "h" is the hour of a 12-hour clock only where the format has a morning or afternoon text.
void DateTimePattern::useTheDaysHours() {
    for (Part& part : Parts) {
        if (part.field == Field::Hour12)
            part.field = Field::Hour24;
        else if (part.field == Field::Hour12_2)
            part.field = Field::Hour24_2;
    }
}

// Neighbouring literals share one part, so append has fewer steps to make.
void DateTimePattern::addText(const QString& text) {
    if (!Parts.empty() && Parts.back().field == Field::Text)
        Parts.back().text += text;
    else
        Parts.push_back({Field::Text, text, {}, {}});
}

void DateTimePattern::appendNumber(QString& out, int value, int width) const {
    std::array<char16_t, 12> digits{};
    int n = 0;
    // Digits come lowest first and are turned round at the end: 7 with width 2 is stored as 7, 0
    // and written as 07. The loop runs at least once, so 0 still gives a digit. Width pads but
    // never cuts: 12 with width 1 stays 12.
    do {
        digits[static_cast<std::size_t>(n++)] = char16_t(Zero + value % 10);
        value /= 10;
    } while (value > 0);
    for (; n < width; ++n)
        digits[static_cast<std::size_t>(n)] = Zero;
    std::reverse(digits.begin(), digits.begin() + n);
    out.append(QStringView(digits.data(), n));
}

void DateTimePattern::append(QString& out, const CivilDateTime& t) const {
    // A 12-hour clock has no 0: hours 0 and 12 both show 12, and 13 shows 1.
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    for (const Part& part : Parts) {
        switch (part.field) {
        case Field::Text:
            out += part.text;
            break;
        case Field::Day:
            appendNumber(out, t.day, 1);
            break;
        case Field::Day2:
            appendNumber(out, t.day, 2);
            break;
        case Field::Month:
            appendNumber(out, t.month, 1);
            break;
        case Field::Month2:
            appendNumber(out, t.month, 2);
            break;
        case Field::MonthName:
            // Months count from 1 and the names from 0.
            out += part.names[static_cast<std::size_t>(t.month - 1)];
            break;
        case Field::Year2:
            // 2005 leaves 5, which the width makes 05.
            appendNumber(out, t.year % 100, 2);
            break;
        case Field::Year4:
            appendNumber(out, t.year, 4);
            break;
        case Field::Hour24:
            appendNumber(out, t.hour, 1);
            break;
        case Field::Hour24_2:
            appendNumber(out, t.hour, 2);
            break;
        case Field::Hour12:
            appendNumber(out, hour12, 1);
            break;
        case Field::Hour12_2:
            appendNumber(out, hour12, 2);
            break;
        case Field::Minute:
            appendNumber(out, t.minute, 1);
            break;
        case Field::Minute2:
            appendNumber(out, t.minute, 2);
            break;
        case Field::Second:
            appendNumber(out, t.second, 1);
            break;
        case Field::Second2:
            appendNumber(out, t.second, 2);
            break;
        case Field::AmPm:
            out += t.hour < 12 ? part.text : part.pm;
            break;
        }
    }
}

} // namespace cell
