/*
 * Shows progress on standard error in one of two ways, picked once in the constructor by isatty.
 * Shown holds the last percentage written, or -1 for none, and keeps show from repeating it;
 * finish resets it.
 */
#include "ProgressDisplay.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace cli {

namespace {

constexpr int barWidth = 30;

} // namespace

ProgressDisplay::ProgressDisplay(QString label)
    : Label(std::move(label)), Terminal(::isatty(STDERR_FILENO) == 1) {}

void ProgressDisplay::show(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (Terminal) {
        if (percent == Shown)
            return;
        // Rounded down: 50 percent fills 15 of the 30 places.
        const int filled = percent * barWidth / 100;
        const QString bar = QString(filled, u'#') + QString(barWidth - filled, u'-');
        std::fprintf(stderr, "\r%s [%s] %3d%%", Label.toUtf8().constData(),
                     bar.toUtf8().constData(), percent);
    } else {
        // 47 becomes 40, written only if Shown is still below 40.
        const int step = percent / 10 * 10;
        if (step <= Shown)
            return;
        percent = step;
        std::fprintf(stderr, "%s: %d%%\n", Label.toUtf8().constData(), percent);
    }
    std::fflush(stderr);
    Shown = percent;
}

void ProgressDisplay::finish() {
    if (Terminal && Shown >= 0)
        std::fputc('\n', stderr);
    Shown = -1;
}

} // namespace cli
