#pragma once
// The pictures of the toolbar, the menu and the message box.

#include <QIcon>

#include <array>

// A PNG read as PNG outright, null if it cannot be: a reader left to find the format out asks
// every image plugin first, which loads them all.
QPixmap readPng(const QString& path);

// The pictures of the commands, each read once for the menu and the toolbar alike: 0 new,
// 1 open, 2 save, 3 port settings, 4 program settings, 5 download current, 6 download all,
// 7 about, 8 exit; each with its greyed look for a disabled control.
class CommandIcons {
public:
    QIcon at(int image);

private:
    std::array<QIcon, 9> read;
};
// 0 a normal line, 1 an error line.
QIcon messageIcon(int image);
