#pragma once
// The one operand of the commands that read an archive file.

#include "Arguments.h"

#include <QString>
#include <optional>

namespace cli {

// The archive file named as the only operand; nullopt with the reason otherwise.
std::optional<QString> archiveOperand(const ParsedArguments& arguments, QString& error);

} // namespace cli
