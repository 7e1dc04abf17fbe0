#pragma once
// TglProgress: the progress bar of a running read, two vertical gradients and a caption.

#include <QString>
#include <QWidget>
#include <functional>

class TglProgress : public QWidget {
public:
    explicit TglProgress(QWidget* parent = nullptr);

    int Percent() const { return percent; }
    void SetPercent(int value);
    // "%d" takes the percentage, "%%" one percent sign.
    QString Caption = QStringLiteral("progress...[%d%%]");
    QString CaptionText() const;
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int percent = 0;
};
