/*
 * Accepts exactly one operand; with none it asks for the archive file, and with several it names
 * the second as the unexpected one.
 */
#include "ArchiveOperand.h"

#include "Text.h"

namespace cli {

std::optional<QString> archiveOperand(const ParsedArguments& arguments, QString& error) {
    if (arguments.operands.size() == 1)
        return arguments.operands.first();
    error = arguments.operands.isEmpty()
                ? Text::tr("name the archive file FILE.qv")
                : Text::tr("unexpected argument %1").arg(arguments.operands[1]);
    return std::nullopt;
}

} // namespace cli
