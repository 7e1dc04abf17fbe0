/*
 * Turns the two optional date texts of a request into a checked Period and writes one back as a
 * query. The end is settled first, since the default start is counted back from it.
 */
#include "Period.h"

namespace web {

namespace {

std::optional<QDate> parseDay(const std::string& text) {
    // Exactly ten characters, so the fixed read of 10 below stays inside the text.
    if (text.size() != 10)
        return std::nullopt;
    const QDate day = QDate::fromString(QString::fromLatin1(text.data(), 10), Qt::ISODate);
    if (!day.isValid())
        return std::nullopt;
    return day;
}

} // namespace

QString Period::query() const {
    return QStringLiteral("from=%1&to=%2")
        .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate));
}

std::optional<Period> parsePeriod(const std::string& from, const std::string& to, QDate today,
                                  QString& error) {
    Period period;
    if (to.empty())
        period.to = today;
    else if (const auto day = parseDay(to))
        period.to = *day;
    else {
        error = QStringLiteral("«по» должно быть датой ГГГГ-ММ-ДД");
        return std::nullopt;
    }
    // Both ends count, hence the 1: with 30 days, an end on the 30th starts on the 1st.
    if (from.empty())
        period.from = period.to.addDays(1 - Period::DefaultDays);
    else if (const auto day = parseDay(from))
        period.from = *day;
    else {
        error = QStringLiteral("«с» должно быть датой ГГГГ-ММ-ДД");
        return std::nullopt;
    }
    // A reversed period has days() of zero or less and would pass the length test below.
    if (period.from > period.to) {
        error = QStringLiteral("начало периода позже его конца");
        return std::nullopt;
    }
    if (period.days() > Period::MaxDays) {
        error = QStringLiteral("период длиннее %1 дней").arg(Period::MaxDays);
        return std::nullopt;
    }
    return period;
}

} // namespace web
