// The peer of the window's start-up: a bare Qt program with one QTableView, shown and ended
// after its first frame by the same rule as ro-zidave --quit-after-first-frame.
#include "FirstFrame.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QStandardItemModel model(16, 4);
    QTableView view;
    view.setModel(&model);
    view.show();
    quitAfterFirstFrame(view);
    return application.exec();
}
