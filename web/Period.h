#pragma once
// The period of a monitor's page and of the API: two days, both included, from the query's
// "from" and "to" (YYYY-MM-DD). Bounded, so no request asks for years of records at once.

#include <QDate>
#include <QString>
#include <optional>

namespace web {

struct Period {
    static constexpr int DefaultDays = 30;
    static constexpr int MaxDays = 366;

    QDate from;
    QDate to;

    int days() const { return static_cast<int>(from.daysTo(to)) + 1; }
    // "?from=...&to=..." of this period, for links.
    QString query() const;
};

// Empty texts take the defaults: to is today, from DefaultDays before it. nullopt with the
// reason for a malformed day, from after to, or more than MaxDays.
std::optional<Period> parsePeriod(const std::string& from, const std::string& to, QDate today,
                                  QString& error);

} // namespace web
