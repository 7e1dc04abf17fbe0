/*
 * Turns a start failure into one line, replacing just the first %1, so a %1 inside the file name
 * stays.
 */
#include "StartFailure.h"

#include <cstring>

namespace sim {

std::string StartFailure::text() const {
    std::string line = what;
    if (const size_t at = line.find("%1"); at != std::string::npos)
        line.replace(at, 2, file);
    if (systemError != 0)
        line += std::string(": ") + std::strerror(systemError);
    return line;
}

} // namespace sim
