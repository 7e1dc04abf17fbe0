/*
 * Reads a whole number strictly, so signs, separators and overflow give nullopt.
 */
#include "Numbers.h"

namespace cli {

std::optional<int> parseInteger(const QString& text, int low, int high) {
    const QString digits = text.trimmed();
    // Nine digits cannot overflow an int; leading zeros count towards them.
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int value = digits.toInt();
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace cli
