/*
 * Turns a comma-separated list of addresses and ranges into distinct bytes, and rejects the whole
 * text at its first bad item.
 */
#include "AddressList.h"

#include "Numbers.h"
#include "Text.h"

#include <QStringList>
#include <algorithm>

namespace cli {

std::optional<std::vector<uint8_t>> parseAddressList(const QString& text, QString& error) {
    std::vector<uint8_t> addresses;
    // A repeated address keeps its first place: "7-9,8" gives 7, 8, 9.
    const auto add = [&addresses](int address) {
        const auto value = static_cast<uint8_t>(address);
        if (std::find(addresses.begin(), addresses.end(), value) == addresses.end())
            addresses.push_back(value);
    };
    for (const QString& rawItem : text.split(u',')) {
        const QString item = rawItem.trimmed();
        const qsizetype dash = item.indexOf(u'-');
        const auto first = parseInteger(dash < 0 ? item : item.left(dash), 1, 255);
        const auto last = dash < 0 ? first : parseInteger(item.mid(dash + 1), 1, 255);
        if (!first || !last || *last < *first) {
            error = Text::tr("\"%1\" is not an address 1..255 or a range such as 7-9").arg(item);
            return std::nullopt;
        }
        // The counter is an int so that a range up to 255 ends; a uint8_t would wrap from 255 to 0
        // and the loop would run on.
        for (int address = *first; address <= *last; ++address)
            add(address);
    }
    return addresses;
}

} // namespace cli
