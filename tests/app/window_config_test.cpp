// The window keeps its port settings in Config.ini across runs and changes them through the
// port settings dialog.
#include "ModalCloser.h"
#include "WindowFixture.h"
#include "config/PortSettings.h"
#include "sim/SimDevice.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

namespace {

// Builds the main window again and again on one Config.ini and compares what it loads, shows and
// writes. Destroying `form` stands for leaving the program: the settings are written then, so a
// test resets it before reading the file back or putting other content there. restart() and
// startWith() follow that order and end in start(), which makes the next window. The port dialog
// is modal, so runPortDialog() has to queue its work on the dialog before the click that opens it.
class WindowConfig : public WindowTest {
protected:
    void restart() {
        // Without this reset, make_unique would build the new window while the old one still
        // lives, and it would read the file before the old one had written it.
        form.reset();
        start();
    }
    // Starts the window on a Config.ini of this content.
    void startWith(const QByteArray& content) {
        // The old window writes the file as it goes, so it has to be gone before the test's
        // content is put there.
        form.reset();
        QFile file(configPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        start();
    }
    void start() {
        form = std::make_unique<TMainForm>(configPath());
        // Set only after the constructor has run, so the start-up line does not carry this time;
        // the tests match that line by its end.
        form->Clock = [this] { return now; };
    }
    QByteArray readConfig() {
        QFile file(configPath());
        // A file that cannot be opened gives the same empty array as an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Opens the port dialog, lets choose() set it, and presses OK or Cancel.
    void runPortDialog(const std::function<void(TPortSettings&)>& choose, bool accept) {
        // The timer fires in the dialog's own event loop, inside the click() below. That click
        // returns only when the dialog is closed, so the captured references stay valid.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TPortSettings*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            choose(*dialog);
            (accept ? dialog->OKBtn : dialog->CancelBtn)->click();
        });
        form->ToolButton4->click();
    }
};

TEST_F(WindowConfig, FirstRunKeepsTheConstructionValuesAndWritesThemAtExit) {
    // Parity 0 and LineControl 1 hold when nothing was loaded; a file that merely lacks the keys
    // gives 2 and 2, as the next test shows.
    EXPECT_EQ(form->Store->Com->PortConfig.dcb.Parity, 0);
    EXPECT_EQ(form->Store->Com->LineControl, 1);
    form.reset();
    const QByteArray written = readConfig();
    // The text checked below is only a part of the file; the size also catches a line added or
    // lost elsewhere.
    EXPECT_EQ(written.size(), 220);
    EXPECT_TRUE(written.contains("PortBaud=11\r\nPortParity=0\r\nPortStopBit=0\r\n"
                                 "TransmitControl=1\r\nWaitTime=500\r\n"));
}

TEST_F(WindowConfig, AFileWithoutTheKeysGivesTheirDefaults) {
    startWith("header\r\nonly\r\n");
    EXPECT_EQ(form->Store->Com->PortConfig.dcb.Parity, 2);
    EXPECT_EQ(form->Store->Com->LineControl, 2);
    // One line means that the absent WaitTime is not reported as a zero one.
    ASSERT_EQ(form->ForMessage->count(), 1);
    EXPECT_TRUE(newestMessage().endsWith(" Программа загружена."));
}

TEST_F(WindowConfig, AReplyTimeoutOf0IsReportedAtStart) {
    startWith("WaitTime=0\r\n");
    ASSERT_EQ(form->ForMessage->count(), 2);
    EXPECT_TRUE(messageText(0).endsWith(" Программа загружена."));
    EXPECT_TRUE(newestMessage().contains("(WaitTime) равно 0 мс")) << newestMessage().toStdString();
    // 1 is the smallest value above the reported 0, so the second line is gone.
    startWith("WaitTime=1\r\n");
    EXPECT_EQ(form->ForMessage->count(), 1);
}

TEST_F(WindowConfig, AnUnreadableFileIsReportedAndNotOverwrittenAtExit) {
    // This exit writes the file that remove() then has to find.
    form.reset();
    ASSERT_TRUE(QFile::remove(configPath()));
    // A directory under the file's name exists but cannot be opened as a file, whatever rights the
    // user running the test has.
    ASSERT_TRUE(QDir(configDir.path()).mkdir("Config.ini"));
    ModalCloser closer;
    form = std::make_unique<TMainForm>(configPath());
    ASSERT_EQ(closer.boxes.size(), 1);
    EXPECT_TRUE(closer.boxes[0].text.startsWith(configPath() + ": "))
        << closer.boxes[0].text.toStdString();
    EXPECT_TRUE(closer.boxes[0].text.contains("при выходе он не будет перезаписан"));
    EXPECT_EQ(form->ForMessage->count(), 0);
    EXPECT_EQ(form->Store->Com->LineControl, 1);
    form.reset();
    // A failed write would have added a second box, as it does for a path that cannot be written.
    EXPECT_EQ(closer.boxes.size(), 1) << "no write was tried at exit";
    EXPECT_TRUE(QFileInfo(configPath()).isDir());
}

TEST_F(WindowConfig, AWindowThatMissesAControlLeavesTheFileAsItWas) {
    const QByteArray operatorsFile = "Файл настроек\r\nPortBaud=9\r\nWaitTime=900\r\n";
    startWith(operatorsFile);
    delete form->StringGrid5;
    {
        ModalCloser closer;
        // Running FormCreate again repeats the search for the controls, now without StringGrid5.
        form->FormCreate(form.get());
        ASSERT_TRUE(form->ControlMissing);
    }
    form.reset();
    // The three lines are fewer than the window writes, so a rewrite could not leave them equal.
    EXPECT_EQ(readConfig(), operatorsFile);
}

TEST_F(WindowConfig, AFileThatCannotBeWrittenAtExitIsReported) {
    form.reset();
    ModalCloser closer;
    // /dev/null is no directory, so no file can be created below it. At start this passes without
    // a box, unlike a directory in the file's place.
    form = std::make_unique<TMainForm>("/dev/null/Config.ini");
    EXPECT_TRUE(closer.boxes.isEmpty());
    form.reset();
    ASSERT_EQ(closer.boxes.size(), 1);
    EXPECT_FALSE(closer.boxes[0].text.isEmpty());
}

TEST_F(WindowConfig, PortDialogCancelChangesNothing) {
    runPortDialog(
        [](TPortSettings& dialog) {
            dialog.ComboBox1->setCurrentIndex(2);
            dialog.CSpinEdit1->setValue(1000);
        },
        false);
    // 0 and 500 are the values from before the dialog; it was set to 2 and 1000, so a value taken
    // over on Cancel would show.
    EXPECT_EQ(form->Store->Com->PortNumber, 0);
    EXPECT_EQ(form->Store->Com->WaitTime, 500);
}

TEST_F(WindowConfig, AChosenDeviceIsReadFromAndKeptAcrossARestart) {
    sim::Device device(sim::Options{});
    std::string error;
    ASSERT_TRUE(device.start(error)) << error;
    const QString path = QString::fromStdString(device.slavePath());

    runPortDialog(
        [&](TPortSettings& dialog) {
            dialog.ComboBox1->setCurrentIndex(2);
            dialog.ComboBox2->setCurrentIndex(8);
            dialog.ComboBox3->setCurrentIndex(2);
            dialog.ComboBox4->setCurrentIndex(1);
            dialog.ComboBox5->setCurrentIndex(3);
            dialog.CSpinEdit1->setValue(200);
            dialog.ComboBox6->setEditText(path);
        },
        true);
    // After the restart the values below can only come from the file.
    restart();

    TComDriver& com = *form->Store->Com;
    EXPECT_EQ(com.PortNumber, 2);
    EXPECT_EQ(com.GetBaudIndex(), 8);
    EXPECT_EQ(com.PortConfig.dcb.StopBits, 2);
    EXPECT_EQ(com.PortConfig.dcb.Parity, 1);
    EXPECT_EQ(com.LineControl, 3);
    EXPECT_EQ(com.WaitTime, 200);
    EXPECT_EQ(com.DevicePath(), path);

    form->glPageControl1->setCurrentIndex(4);
    form->ToolButton6->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Busy(); }, 10000));
    EXPECT_TRUE(newestMessage().contains("Данные приняты успешно."));
    // Checked with ASSERT because back() on an empty list is undefined.
    ASSERT_FALSE(device.requests().empty());
    EXPECT_EQ(device.requests().back(), (std::array<uint8_t, 2>{1, 0xAC}));
}

} // namespace
