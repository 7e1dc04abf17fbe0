#pragma once
// What a style draws the same in every column but for its two ends, drawn once narrow and
// stretched to the full width. Fusion draws a button's bevel, a header section and a toolbar's
// background anew for each width: a bevel's antialiased rounded rectangles cost the same at any
// width, and a translucent line more than about a hundred pixels long is blended by Qt's thread
// pool, a hand-over to other threads and back for a line of pixels.

#include <QStyleOption>

#include <functional>

class QPainter;

// Draws over option's rect what draw paints of a copy of option made narrow: its two ends kept,
// its middle column repeated. False, with nothing drawn, for a rect too narrow to gain, a device
// of more pixels than points, a painter that scales or turns, or an option of a type it does not
// copy.
bool drawStretched(const QStyleOption& option, QPainter& painter,
                   const std::function<void(const QStyleOption& narrow, QPainter&)>& draw);
