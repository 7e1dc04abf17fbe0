#pragma once
// Whole numbers of the command line.

#include <QString>
#include <optional>

namespace cli {

// Plain decimal digits (blanks around them allowed) giving a value in low..high.
std::optional<int> parseInteger(const QString& text, int low, int high);

} // namespace cli
