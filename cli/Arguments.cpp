/*
 * Sorts a command's arguments into operands, flags and options with values, in one pass from left
 * to right against the command's option specs. The first argument that does not fit ends the pass
 * with a message and no result, so callers never see a half-parsed set.
 */
#include "Arguments.h"

#include "Text.h"
#include "text/NearestName.h"

#include <algorithm>

namespace cli {

namespace {

// --help is added by hand because the specs passed in need not list it, yet it should be offered
// as a suggestion.
QString unknownOption(const QString& name, const std::vector<OptionSpec>& specs) {
    QStringList names{QStringLiteral("--help")};
    for (const OptionSpec& option : specs)
        names.append(option.name);
    const QString nearest = text::nearestName(name, names);
    if (nearest.isEmpty())
        return Text::tr("unknown option %1").arg(name);
    return Text::tr("unknown option %1; did you mean %2?").arg(name, nearest);
}

} // namespace

std::optional<QString> ParsedArguments::value(const QString& name) const {
    const auto found = values.find(name);
    if (found == values.end())
        return std::nullopt;
    return found->second;
}

std::optional<ParsedArguments>
parseArguments(const QStringList& arguments, const std::vector<OptionSpec>& specs, QString& error) {
    ParsedArguments parsed;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Tested before the specs are consulted, so after "--" even an argument with a leading
        // dash is an operand.
        if (optionsEnded || !argument.startsWith(u'-') || argument == u"-") {
            parsed.operands.append(argument);
            continue;
        }
        if (argument == u"--") {
            optionsEnded = true;
            continue;
        }
        // Only the first equals sign separates, so "--name=a=b" has the value "a=b", and "--name="
        // has an empty one.
        const qsizetype equals = argument.indexOf(u'=');
        const QString name = equals < 0 ? argument : argument.left(equals);
        const auto option = std::find_if(specs.begin(), specs.end(),
                                         [&name](const OptionSpec& s) { return s.name == name; });
        if (option == specs.end()) {
            error = unknownOption(name, specs);
            return std::nullopt;
        }
        // Flags and values are kept apart, so both are searched for a repetition.
        if (parsed.values.contains(name) || parsed.flags.contains(name)) {
            error = Text::tr("%1 is given twice").arg(name);
            return std::nullopt;
        }
        if (!option->takesValue) {
            if (equals >= 0) {
                error = Text::tr("%1 takes no value").arg(name);
                return std::nullopt;
            }
            parsed.flags.insert(name);
            continue;
        }
        if (equals >= 0) {
            parsed.values[name] = argument.mid(equals + 1);
        } else if (option->valueOptional &&
                   (i + 1 == arguments.size() ||
                    (arguments[i + 1].startsWith(u'-') && arguments[i + 1] != u"-"))) {
            // Stored as empty rather than left out, so value() can tell an option given alone from
            // one not given.
            parsed.values[name] = QString();
        } else if (i + 1 < arguments.size()) {
            // A required value is taken whatever it looks like, even with a leading dash; the
            // increment keeps the loop from reading it again as an argument.
            parsed.values[name] = arguments[++i];
        } else {
            error = Text::tr("%1 needs a value").arg(name);
            return std::nullopt;
        }
    }
    return parsed;
}

} // namespace cli
