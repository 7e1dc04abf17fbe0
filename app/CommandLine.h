#pragma once
// The few options of ro-zidave itself; the rest of its command line is left to Qt.

#include <optional>

struct CommandLine {
    // Set when the command line was answered without a window (--version, --help).
    std::optional<int> exitStatus;
    bool quitAfterFirstFrame = false;
};

// Looks at argv before the application object exists, so that --version and --help need no
// display.
CommandLine parseCommandLine(int argc, char** argv);
