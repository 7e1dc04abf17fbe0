#pragma once
// The options of ro-zidave itself and the archive file to open; Qt's own options are left to Qt.

#include <optional>
#include <string>

struct CommandLine {
    // Set when the command line was answered without a window: --version, --help, or bad usage
    // (an unknown option, more than one file) with its message on standard error.
    std::optional<int> exitStatus;
    bool quitAfterFirstFrame = false;
    // The archive file to open at start, as "Открыть" opens it.
    std::optional<std::string> archive;
};

// Looks at argv before the application object exists, so that --version, --help and bad usage
// need no display.
CommandLine parseCommandLine(int argc, char** argv);
