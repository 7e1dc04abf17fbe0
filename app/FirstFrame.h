#pragma once
// Ends the program once a window has drawn its first frame: proof that an installed program
// starts, loads its platform and paints, for scripts that cannot look at a screen.

class QWidget;

void quitAfterFirstFrame(QWidget& window);
