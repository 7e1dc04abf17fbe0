// The tool's command line on any words (the input split at NUL bytes): the argument parser,
// the port options and the address lists. No crash; a parse either fails with a reason or
// gives what the words said: every value and flag belongs to a known option, operands are in
// order, and an address list holds each address 1..255 at most once.
#include "cli/AddressList.h"
#include "cli/Arguments.h"
#include "cli/PortOptions.h"

#include <QStringList>

#include <cstdlib>
#include <set>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

std::vector<cli::OptionSpec> specs() {
    std::vector<cli::OptionSpec> all = cli::portOptionSpecs();
    all.push_back({QStringLiteral("--address")});
    all.push_back({QStringLiteral("--out")});
    all.push_back({QStringLiteral("--help"), false});
    return all;
}

bool known(const std::vector<cli::OptionSpec>& all, const QString& name, bool takesValue) {
    for (const cli::OptionSpec& option : all)
        if (option.name == name && option.takesValue == takesValue)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList words = text.split(QChar(u'\0'));

    QString error;
    const std::vector<cli::OptionSpec> all = specs();
    const auto parsed = cli::parseArguments(words, all, error);
    if (!parsed) {
        check(!error.isEmpty());
    } else {
        for (const auto& [name, value] : parsed->values)
            check(known(all, name, true));
        for (const QString& flag : parsed->flags)
            check(known(all, flag, false));
        check(parsed->operands.size() <= words.size());
        QString portError;
        const auto port = cli::parsePortOptions(*parsed, portError);
        check(port.has_value() || !portError.isEmpty());
        if (port && port->waitMs)
            check(*port->waitMs >= 1);
    }

    for (const QString& word : words) {
        QString listError;
        const auto addresses = cli::parseAddressList(word, listError);
        if (!addresses) {
            check(!listError.isEmpty());
            continue;
        }
        check(!addresses->empty() && addresses->size() <= 255);
        const std::set<uint8_t> distinct(addresses->begin(), addresses->end());
        check(distinct.size() == addresses->size() && !distinct.contains(0));
    }
    return 0;
}
