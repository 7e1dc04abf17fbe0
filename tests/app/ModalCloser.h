#pragma once
// Closes every modal box that opens while it lives and keeps what each one said.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>

struct ShownBox {
    QString title;
    QString text;
};

class ModalCloser {
public:
    ModalCloser() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                boxes.push_back({box->windowTitle(), box->text()});
            else
                boxes.push_back({modal->windowTitle(), QString()});
            if (beforeClose)
                beforeClose();
            modal->close();
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        });
        timer.start(10);
    }

    QList<ShownBox> boxes;
    // Runs while the box is still open.
    std::function<void()> beforeClose;

private:
    QTimer timer;
};
