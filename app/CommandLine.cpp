/*
 * Walks the arguments once, from left to right, and sorts them into the program's own options,
 * Qt's options and the archive file. Qt's options are recognised just to be stepped over, so that
 * they are neither refused nor taken for a file. Whatever settles the run without a window sets
 * exitStatus and returns at once; if it is still unset at the end, the program goes on to start.
 */
#include "CommandLine.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

namespace {

constexpr int exitUsage = 64;

constexpr const char* helpText = R"(Usage: ro-zidave [OPTIONS] [FILE.qv]
Reads the archives of four-channel voltage monitors over a serial line and shows
them as tables. FILE.qv is opened at start as "Открыть" opens it.

  --quit-after-first-frame
                     end as soon as the window's first frame is drawn: a check
                     that the program starts on this system
  --help             this text
  --version          the version of ro-zidave
Qt's own options (-platform NAME, -style NAME, ...) work as in every Qt program.
)";

// The options that Qt's application objects take for themselves, with one dash or two.
constexpr std::array<std::string_view, 15> qtOptionsWithValue = {
    "platform",      "platformpluginpath",
    "platformtheme", "plugin",
    "qmljsdebugger", "qwindowgeometry",
    "qwindowicon",   "qwindowtitle",
    "session",       "display",
    "geometry",      "title",
    "name",          "style",
    "stylesheet"};
constexpr std::array<std::string_view, 6> qtFlags = {"reverse", "widgetcount", "nograb",
                                                     "dograb",  "sync",        "testability"};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Prints the message and returns the status, so that a caller reports and sets exitStatus in one
// step.
int usageError(const std::string& message) {
    std::fprintf(stderr, "ro-zidave: %s\nTry 'ro-zidave --help' for more information.\n",
                 message.c_str());
    return exitUsage;
}

} // namespace

// The first answer wins: "--version --nonsense" prints the version and gives 0, while the reverse
// order is a usage error.
CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine commandLine;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // A lone "-" counts as a file name, and so does whatever follows "--", even if it begins
        // with a dash. A second "--" is therefore a file name too.
        if (optionsEnded || !argument.starts_with('-') || argument == "-") {
            if (commandLine.archive) {
                commandLine.exitStatus = usageError("unexpected argument " + std::string(argument) +
                                                    ": one archive file at most");
                return commandLine;
            }
            commandLine.archive = std::string(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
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
        if (argument == "--quit-after-first-frame") {
            commandLine.quitAfterFirstFrame = true;
            continue;
        }
        // "-style=fusion" and "--style=fusion" both come down to the name "style" with a value
        // attached. Without "=" the find gives npos and the whole name stays.
        std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
        const bool valueAttached = name.find('=') != std::string_view::npos;
        name = name.substr(0, name.find('='));
        // A flag takes no value, so "-sync=1" passes by here and ends as an unknown option.
        if (contains(qtFlags, name) && !valueAttached)
            continue;
        if (contains(qtOptionsWithValue, name)) {
            // In "-style fusion" the word "fusion" would otherwise be taken for the archive. If
            // the option is the last argument, the index runs past argc and the loop just ends.
            if (!valueAttached)
                ++i; // Qt takes the next argument as the value.
            continue;
        }
        commandLine.exitStatus = usageError("unknown option " + std::string(argument));
        return commandLine;
    }
    return commandLine;
}
