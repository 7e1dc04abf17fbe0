#pragma once
// Progress of a read on standard error: a bar redrawn in place on a terminal, a line at every
// tenth otherwise (a log or a pipe).

#include <QString>

namespace cli {

class ProgressDisplay {
public:
    explicit ProgressDisplay(QString label);
    ProgressDisplay(const ProgressDisplay&) = delete;
    ProgressDisplay& operator=(const ProgressDisplay&) = delete;

    void show(int percent);
    // Ends the bar's line, so that the next message starts on a line of its own.
    void finish();

private:
    QString Label;
    bool Terminal;
    int Shown = -1;
};

} // namespace cli
