#pragma once
// What every command does first: its arguments parsed, its help, its bad usage reported.

#include "Arguments.h"
#include "Usage.h"

#include <QString>
#include <QStringList>
#include <type_traits>
#include <vector>

namespace cli {

// Parses arguments by specs plus "--help", then turns them into the command's options with
// parseOptions(const ParsedArguments&, QString& error). nullopt when the command has nothing
// more to do: its help printed or its bad usage reported, with the exit status in status.
template <typename ParseOptions>
std::invoke_result_t<ParseOptions, const ParsedArguments&, QString&>
parseCommandOptions(const QString& command, const QStringList& arguments,
                    std::vector<OptionSpec> specs, ParseOptions parseOptions, int& status) {
    specs.push_back({QStringLiteral("--help"), false});
    QString error;
    const auto parsed = parseArguments(arguments, specs, error);
    if (!parsed) {
        status = usageError(command, error);
        return std::nullopt;
    }
    if (parsed->hasFlag(QStringLiteral("--help"))) {
        status = printHelp(*commandHelp(command));
        return std::nullopt;
    }
    auto options = parseOptions(*parsed, error);
    if (!options)
        status = usageError(command, error);
    return options;
}

} // namespace cli
