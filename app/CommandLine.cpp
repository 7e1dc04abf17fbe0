#include "CommandLine.h"

#include <cstdio>
#include <string_view>

namespace {

constexpr const char* helpText = R"(Usage: ro-zidave [OPTIONS]
Reads the archives of four-channel voltage monitors over a serial line and shows them as tables.

  --quit-after-first-frame
                     end as soon as the window's first frame is drawn: a check that the
                     program starts on this system
  --help             this text
  --version          the version of ro-zidave
Qt's own options (-platform NAME, -style NAME, ...) work as in every Qt program.
)";

} // namespace

CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine commandLine;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--version") {
            std::printf("ro-zidave %s\n", ZIDAVE_VERSION);
            commandLine.exitStatus = 0;
            return commandLine;
        }
        if (argument == "--help") {
            std::fputs(helpText, stdout);
            commandLine.exitStatus = 0;
            return commandLine;
        }
        if (argument == "--quit-after-first-frame")
            commandLine.quitAfterFirstFrame = true;
    }
    return commandLine;
}
