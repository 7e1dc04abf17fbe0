#pragma once
// TPortSettings: the modal dialog of the port parameters. The caller fills it from the
// driver, shows it, and applies it to the driver only when it was accepted.

#include "DriverBinding.h"

#include <QDialog>
#include <cstdint>
#include <map>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;
class TComDriver;

class TPortSettings : public QDialog {
    Q_OBJECT
public:
    explicit TPortSettings(QWidget* parent = nullptr);

    void FillFrom(const TComDriver& driver);
    // Through the same path as Config.ini's values.
    void ApplyTo(TComDriver& driver) const;
    // The values shown when filled, with the operator's choices over them; a box without a
    // selection keeps the value it was filled with.
    config::Settings Chosen() const;

    QFrame* Bevel1;
    QLabel* Label1;
    QComboBox* ComboBox1;
    QLabel* Label2;
    QComboBox* ComboBox2;
    QLabel* Label3;
    QComboBox* ComboBox3;
    QLabel* Label4;
    QComboBox* ComboBox4;
    QLabel* Label5;
    QComboBox* ComboBox5;
    QLabel* Label6;
    QSpinBox* CSpinEdit1;
    // The device row: the path that the chosen "Com n" opens, and whether it can be used.
    QLabel* Label7;
    QComboBox* ComboBox6;
    QLabel* Label8;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    // The pause in typing after which the device row is checked.
    static constexpr int TypingPauseMs = 400;

private:
    uint8_t chosenPort() const;
    void showDeviceOfChosenPort();
    void showDeviceStatus(const QString& path);

    // What each port that the dialog can choose resolved to when it was filled.
    std::map<uint8_t, QString> ResolvedPaths;
    QTimer* TypingPause;
    config::Settings Shown;
};
