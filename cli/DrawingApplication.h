#pragma once
// The application object of zidave-cli: commands that draw need Qt's widgets, but never a
// display.

#include <QCoreApplication>
#include <memory>

namespace cli {

// A QApplication on the offscreen platform (unless QT_QPA_PLATFORM chooses another) for the
// commands that draw, a QCoreApplication for the rest.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv);

} // namespace cli
