#pragma once
// Why the simulator could not start, told so that zidave-sim can say it in the operator's
// language while the library stays plain C++ without Qt.

#include <string>

// Marks a fixed text for zidave-sim's catalogue: translations/CMakeLists.txt has lupdate read
// it as QT_TRANSLATE_NOOP, and zidave-sim translates it in the context "sim".
#define ZIDAVE_SIM_TEXT(context, text) text

namespace sim {

// A fixed English text that may name a file as %1 ("cannot write %1"), that file, and the
// system's error number (0 for none).
struct StartFailure {
    const char* what = "";
    std::string file;
    int systemError = 0;

    // The English line: the text with the file, then the system's reason.
    [[nodiscard]] std::string text() const;
};

} // namespace sim
