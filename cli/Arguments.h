#pragma once
// The options and operands of one command: "--name value", "--name=value", flags, operands.

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace cli {

struct OptionSpec {
    QString name; // with its dashes: "--port"
    bool takesValue = true;
    // "--db" alone (the next argument is an option, or there is none) gives an empty value.
    bool valueOptional = false;
};

struct ParsedArguments {
    QStringList operands;
    std::map<QString, QString> values;
    std::set<QString> flags;

    bool hasFlag(const QString& name) const { return flags.contains(name); }
    std::optional<QString> value(const QString& name) const;
};

// nullopt with the reason in error for an unknown option, a missing value, a value given to a
// flag, or an option given twice. "--" ends the options; "-" is an operand.
std::optional<ParsedArguments> parseArguments(const QStringList& arguments,
                                              const std::vector<OptionSpec>& specs, QString& error);

} // namespace cli
