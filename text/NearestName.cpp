/*
 * Picks the listed name closest to a typed word by edit distance, within a limit that depends on
 * the name's length. nearestName() measures the names in turn and keeps the best so far with a tie
 * flag, so two equally near names give an empty answer.
 */
#include "NearestName.h"

#include <algorithm>
#include <vector>

namespace text {

namespace {

// Edits (insert, delete, replace, swap two neighbours) that turn a into b.
qsizetype editDistance(const QString& a, const QString& b) {
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    // d[i][j] is the distance between the first i letters of a and the first j of b.
    std::vector<std::vector<qsizetype>> d(size_t(n + 1), std::vector<qsizetype>(size_t(m + 1)));
    for (qsizetype i = 0; i <= n; ++i)
        d[size_t(i)][0] = i;
    for (qsizetype j = 0; j <= m; ++j)
        d[0][size_t(j)] = j;
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            const qsizetype cost = a[i - 1] == b[j - 1] ? 0 : 1;
            qsizetype best =
                std::min({d[size_t(i - 1)][size_t(j)] + 1, d[size_t(i)][size_t(j - 1)] + 1,
                          d[size_t(i - 1)][size_t(j - 1)] + cost});
            // Swapped neighbours cost one edit: "lsit" to "list" is 1, not 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                best = std::min(best, d[size_t(i - 2)][size_t(j - 2)] + 1);
            d[size_t(i)][size_t(j)] = best;
        }
    }
    return d[size_t(n)][size_t(m)];
}

// Leading dashes do not count: "--list" has four letters, so one slip is allowed.
qsizetype lettersOf(const QString& name) {
    return name.size() - (name.startsWith(QStringLiteral("--")) ? 2 : 0);
}

} // namespace

QString nearestName(const QString& typed, const QStringList& names) {
    QString nearest;
    qsizetype nearestDistance = 0;
    bool tie = false;
    for (const QString& name : names) {
        const qsizetype allowed = lettersOf(name) >= 6 ? 2 : 1;
        qsizetype distance = editDistance(typed, name);
        if (distance > allowed) {
            // A beginning of three letters or more stands for the whole name.
            if (lettersOf(typed) < 3 || !name.startsWith(typed))
                continue;
            // A beginning ranks as the weakest match allowed, so a closer slip wins.
            distance = allowed;
        }
        if (nearest.isEmpty() || distance < nearestDistance) {
            nearest = name;
            nearestDistance = distance;
            tie = false;
        } else if (distance == nearestDistance) {
            tie = true;
        }
    }
    return tie ? QString() : nearest;
}

} // namespace text
