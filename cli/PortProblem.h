#pragma once
// The message of a port that could not be opened.

#include <QString>

class TComDriver;

namespace cli {

// "cannot open the port " and the line the window shows too: the port, its device, the
// system's reason and its fix.
QString portOpenProblem(const TComDriver& driver);

} // namespace cli
