/*
 * Reads days and moments typed on the command line. A pattern checks the form first, then QDate
 * and QTime check the values, so 2023-02-30 fits the form and is still refused. Moments come back
 * in local time.
 */
#include "MomentText.h"
#include "Text.h"

#include <QRegularExpression>

namespace cli {

namespace {

const QRegularExpression dayPattern(QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})$)"));
// Groups 1 to 3 are the date, 4 to 6 the time and 7 the offset. Seconds and offset are optional,
// but an offset needs a time.
const QRegularExpression momentPattern(QStringLiteral(
    R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2}))?(Z|[+-]\d{2}:\d{2})?)?$)"));

std::optional<QDate> dateOf(const QRegularExpressionMatch& match) {
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    return date.isValid() ? std::optional(date) : std::nullopt;
}

// Z, +HH:MM or -HH:MM in seconds east of UTC; nullopt for an offset no zone has.
std::optional<int> offsetSeconds(const QString& text) {
    if (text == u"Z")
        return 0;
    // Fixed positions, which the pattern guarantees: +05:30 gives 5 and 30, hence 19800 seconds.
    const int hours = text.mid(1, 2).toInt();
    const int minutes = text.mid(4, 2).toInt();
    if (hours > 14 || minutes > 59)
        return std::nullopt;
    const int seconds = (hours * 60 + minutes) * 60;
    return text.startsWith(u'-') ? -seconds : seconds;
}

} // namespace

std::optional<QDateTime> parseMoment(const QString& text) {
    const QRegularExpressionMatch match = momentPattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto date = dateOf(match);
    if (!date)
        return std::nullopt;
    // A day alone means its midnight in local time.
    if (!match.hasCaptured(4))
        return QDateTime(*date, QTime(0, 0));
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(),
                     match.hasCaptured(6) ? match.captured(6).toInt() : 0);
    if (!time.isValid())
        return std::nullopt;
    if (!match.hasCaptured(7))
        return QDateTime(*date, time);
    const auto offset = offsetSeconds(match.captured(7));
    if (!offset)
        return std::nullopt;
    // 12:00+02:00 is 10:00 UTC, then shown on the local clock.
    return QDateTime(*date, time, Qt::OffsetFromUTC, *offset).toLocalTime();
}

QString momentForms() {
    return Text::tr("YYYY-MM-DD, YYYY-MM-DDTHH:MM or YYYY-MM-DDTHH:MM:SS in local time, or "
                    "followed by Z or +HH:MM/-HH:MM");
}

std::optional<QDate> parseDay(const QString& text) {
    const QRegularExpressionMatch match = dayPattern.match(text);
    return match.hasMatch() ? dateOf(match) : std::nullopt;
}

} // namespace cli
