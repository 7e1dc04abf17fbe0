#pragma once
// The two questions of the history commands: under which name to keep what the window holds,
// and which device and days to open.

#include "history/HistoryQuery.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <optional>
#include <vector>

// A history dialog opens at once and says so while the known devices are still on their way.
class THistoryDialog : public QDialog {
public:
    explicit THistoryDialog(QWidget* parent);

    // The known devices have come: the dialog offers them.
    virtual void ShowDevices(const std::vector<history::DeviceSummary>& devices) = 0;

    QLabel* LoadingLabel; // "Загрузка списка приборов…" until the devices come
};

// "Сохранить в историю": the device's name, typed or chosen among the known ones.
class TSaveToHistoryDialog : public THistoryDialog {
public:
    explicit TSaveToHistoryDialog(const QString& proposed, QWidget* parent = nullptr);

    void ShowDevices(const std::vector<history::DeviceSummary>& devices) override;
    QString DeviceName() const;

    QComboBox* DeviceBox;
};

// The width a dialog needs for its title in its title bar, in the dialog's own font.
int titleRoom(const QDialog& dialog);

struct HistoryChoice {
    QString device;
    QDate from, to;
};

// "Открыть из истории…": a known device and the first and last day.
class TOpenFromHistoryDialog : public THistoryDialog {
public:
    explicit TOpenFromHistoryDialog(QWidget* parent = nullptr);

    void ShowDevices(const std::vector<history::DeviceSummary>& devices) override;
    HistoryChoice Choice() const;

    QComboBox* DeviceBox;
    QDateEdit* FromEdit;
    QDateEdit* ToEdit;

private:
    // The days of the chosen device's events.
    void showSpanOf(int index);
    std::vector<history::DeviceSummary> Devices;
    QPushButton* OkButton;
};
