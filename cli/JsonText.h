#pragma once
// JSON values written as text, exactly as QJsonDocument writes them, so that a document can
// be streamed without building it first.

#include <QStringView>
#include <string>

namespace cli::json {

// In double quotes: ", \ and control characters escaped, the rest as UTF-8; a lone surrogate
// as \uXXXX.
void appendString(std::string& out, QStringView text);
// An integral value that fits 64 bits as an integer, any other finite value in the shortest
// form that reads back the same, and null for infinities and NaN.
void appendNumber(std::string& out, double value);
void appendInteger(std::string& out, qint64 value);

} // namespace cli::json
