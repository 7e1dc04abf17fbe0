#pragma once
// The two questions of the history commands: under which name to keep what the window holds,
// and which device and days to open.

#include "history/HistoryQuery.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <optional>
#include <vector>

// "Сохранить в историю": the device's name, typed or chosen among the known ones.
class TSaveToHistoryDialog : public QDialog {
public:
    TSaveToHistoryDialog(const QStringList& knownDevices, const QString& proposed,
                         QWidget* parent = nullptr);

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
class TOpenFromHistoryDialog : public QDialog {
public:
    TOpenFromHistoryDialog(std::vector<history::DeviceSummary> devices, QWidget* parent = nullptr);

    HistoryChoice Choice() const;

    QComboBox* DeviceBox;
    QDateEdit* FromEdit;
    QDateEdit* ToEdit;

private:
    // The days of the chosen device's events.
    void showSpanOf(int index);
    std::vector<history::DeviceSummary> Devices;
};
