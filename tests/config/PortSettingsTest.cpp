// The port settings dialog, offscreen: its controls, filling from the driver, applying on OK
// only, the limits of the time-out, and the device row down to a read through a mapped port.
#include "config/PortSettings.h"
#include "DriverValues.h"
#include "config/DriverBinding.h"
#include "serial/ComDriver.h"
#include "serial/SerialDevices.h"
#include "sim/SimDevice.h"
#include "tests/support/ScopedEnvironment.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

QStringList itemsOf(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

// QSpinBox keeps its lineEdit() protected, so the editor is looked up as a child widget. The
// result is null if there is none.
QLineEdit* editorOf(QSpinBox* box) {
    return box->findChild<QLineEdit*>();
}

// Each test gets a fresh driver and dialog, so nothing set in one test reaches the next. Within a
// test both live on, and loops that call runCommand repeatedly carry the driver's values from one
// round to the next.
class PortSettings : public ::testing::Test {
protected:
    // What ToolButton4Click does: fill, show modally, apply on OK only. operate runs while
    // the dialog is up and must close it.
    int runCommand(const std::function<void()>& operate) {
        Dialog.FillFrom(Driver);
        // exec blocks in an event loop of its own, so operate has to be queued beforehand; the
        // zero timer fires once that loop runs. If operate leaves the dialog open, exec does not
        // return and the test hangs.
        QTimer::singleShot(0, &Dialog, operate);
        const int result = Dialog.exec();
        if (result == QDialog::Accepted)
            Dialog.ApplyTo(Driver);
        return result;
    }
    // Sends key strokes instead of calling setValue, so that the text passes through the spin
    // box's own handling of out-of-range and empty input.
    void typeWaitTime(const QString& text) {
        QLineEdit* editor = editorOf(Dialog.CSpinEdit1);
        // A failed ASSERT leaves this helper only; the calling test carries on.
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        // Deletes the selected old value. Without this, the typed digits would be added to it, and
        // an empty text would change nothing.
        editor->del();
        QTest::keyClicks(editor, text);
    }
    // Call it after choosing the port, because changing ComboBox1 puts that port's own path into
    // this row and would overwrite the typed one.
    void typeDevice(const QString& path) {
        Dialog.ComboBox6->lineEdit()->selectAll();
        Dialog.ComboBox6->lineEdit()->del();
        QTest::keyClicks(Dialog.ComboBox6->lineEdit(), path);
    }
    void pressOk() { QTest::mouseClick(Dialog.OKBtn, Qt::LeftButton); }

    // These four stand before Driver and Dialog, so they are built earlier and destroyed later. A
    // ZIDAVE_COMn variable decides where a port leads, and one set in the developer's shell would
    // upset the expected /dev/ttyS paths.
    ScopedEnvironment NoCom1{"ZIDAVE_COM1", std::nullopt};
    ScopedEnvironment NoCom2{"ZIDAVE_COM2", std::nullopt};
    ScopedEnvironment NoCom3{"ZIDAVE_COM3", std::nullopt};
    ScopedEnvironment NoCom4{"ZIDAVE_COM4", std::nullopt};
    TComDriver Driver;
    TPortSettings Dialog;
};

TEST_F(PortSettings, ControlsHaveTheirNamesPlacesAndTexts) {
    EXPECT_EQ(Dialog.windowTitle(), QStringLiteral("Настройки порта"));
    // Equal minimum and maximum sizes mean that the dialog cannot be resized, which the fixed
    // geometries below rely on.
    EXPECT_EQ(Dialog.minimumSize(), QSize(320, 260));
    EXPECT_EQ(Dialog.maximumSize(), QSize(320, 260));
    const struct {
        const char* name;
        QWidget* member;
        QRect geometry;
    } controls[] = {
        {"Bevel1", Dialog.Bevel1, {8, 8, 305, 137}},
        {"Label1", Dialog.Label1, {16, 20, 50, 13}},
        {"ComboBox1", Dialog.ComboBox1, {72, 16, 81, 21}},
        {"Label2", Dialog.Label2, {16, 52, 51, 13}},
        {"ComboBox2", Dialog.ComboBox2, {72, 48, 81, 21}},
        {"Label3", Dialog.Label3, {168, 20, 55, 13}},
        {"ComboBox3", Dialog.ComboBox3, {224, 16, 81, 21}},
        {"Label4", Dialog.Label4, {168, 52, 51, 13}},
        {"ComboBox4", Dialog.ComboBox4, {224, 48, 81, 21}},
        {"Label5", Dialog.Label5, {56, 84, 126, 13}},
        {"ComboBox5", Dialog.ComboBox5, {192, 80, 81, 21}},
        {"Label6", Dialog.Label6, {104, 115, 77, 13}},
        {"CSpinEdit1", Dialog.CSpinEdit1, {192, 112, 81, 22}},
        {"Label7", Dialog.Label7, {16, 156, 80, 13}},
        {"ComboBox6", Dialog.ComboBox6, {100, 152, 213, 21}},
        {"Label8", Dialog.Label8, {16, 178, 297, 42}},
        {"OKBtn", Dialog.OKBtn, {87, 228, 75, 25}},
        {"CancelBtn", Dialog.CancelBtn, {167, 228, 75, 25}},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        // The object name and the public member must lead to the same widget.
        EXPECT_EQ(Dialog.findChild<QWidget*>(c.name), c.member);
        // Stops here on null, as the next line dereferences the pointer.
        ASSERT_NE(c.member, nullptr);
        EXPECT_EQ(c.member->geometry(), c.geometry);
    }

    const struct {
        QLabel* label;
        QString text;
    } labels[] = {{Dialog.Label1, "Com порт:"},
                  {Dialog.Label2, "Скорость:"},
                  {Dialog.Label3, "Стоп биты:"},
                  {Dialog.Label4, "Четность:"},
                  {Dialog.Label5, "Включение передатчика:"},
                  {Dialog.Label6, "Задержка (мс):"},
                  {Dialog.Label7, "Устройство:"}};
    for (const auto& l : labels)
        EXPECT_EQ(l.label->text(), l.text);

    // The order of the items carries meaning: the index is the number stored in the driver and in
    // Config.ini. "57600" stands at index 11, which is PortBaud=11, and "2 бита" at index 2 is
    // PortStopBit=2. Moving an item would change the meaning of existing files.
    const struct {
        QComboBox* box;
        QStringList items;
    } lists[] = {
        {Dialog.ComboBox1, {"Com 1", "Com 2", "Com 3", "Com 4"}},
        {Dialog.ComboBox2,
         {"110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "56000",
          "57600", "115200", "128000", "256000"}},
        {Dialog.ComboBox3, {"1 бит", "1.5 бита", "2 бита"}},
        {Dialog.ComboBox4, {"Нет", "Нечёт", "Чет", "Маркер", "Пробел"}},
        {Dialog.ComboBox5, {"Апаратно", "Вкл RTS", "Выкл RTS", "Вкл DTR", "Выкл DTR"}},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.box->objectName().toStdString());
        EXPECT_EQ(itemsOf(l.box), l.items);
        EXPECT_FALSE(l.box->isEditable());
    }
    EXPECT_TRUE(Dialog.ComboBox6->isEditable());
    EXPECT_EQ(Dialog.CSpinEdit1->minimum(), 50);
    EXPECT_EQ(Dialog.CSpinEdit1->maximum(), 65535);
    EXPECT_EQ(Dialog.OKBtn->text(), "OK");
    EXPECT_TRUE(Dialog.OKBtn->isDefault());
    EXPECT_EQ(Dialog.CancelBtn->text(), "Cancel");
    EXPECT_EQ(Dialog.Bevel1->frameShadow(), QFrame::Sunken);
}

TEST_F(PortSettings, TabOrderStartsAtOk) {
    const QList<QWidget*> expected{Dialog.OKBtn,     Dialog.CancelBtn,  Dialog.ComboBox1,
                                   Dialog.ComboBox2, Dialog.ComboBox3,  Dialog.ComboBox4,
                                   Dialog.ComboBox5, Dialog.CSpinEdit1, Dialog.ComboBox6};
    QList<QWidget*> chain;
    QWidget* widget = Dialog.OKBtn;
    // The focus chain is a ring that also passes through labels and inner editors, so only the
    // expected widgets are collected. The walk ends when they have been found or when it is back
    // at OK.
    do {
        if (expected.contains(widget))
            chain.append(widget);
        widget = widget->nextInFocusChain();
    } while (widget != Dialog.OKBtn && chain.size() < expected.size());
    EXPECT_EQ(chain, expected);
}

// A file without keys does not leave the construction values in place: it sets parity to index 2
// and transmitter control to index 2, where a new driver has 0 and 1. The row with the low wait
// time therefore names both keys. Its 30 appears as 50, the minimum of the spin box.
TEST_F(PortSettings, ShowsTheDriversValues) {
    const struct {
        const char* name;
        QByteArray file; // applied as a Config.ini; empty: the construction values
        QStringList selections;
        int waitTime;
    } cases[] = {
        {"construction values", {}, {"Com 1", "57600", "1 бит", "Нет", "Вкл RTS"}, 500},
        {"a file without settings",
         "-----\r\n",
         {"Com 1", "57600", "1 бит", "Чет", "Выкл RTS"},
         500},
        {"a wait time below the limit",
         "WaitTime=30\r\nPortParity=0\r\nTransmitControl=1\r\n",
         {"Com 1", "57600", "1 бит", "Нет", "Вкл RTS"},
         50},
        {"every field set",
         "PortNomber=3\r\nPortBaud=14\r\nPortStopBit=1\r\nPortParity=4\r\nTransmitControl=4\r\n"
         "WaitTime=65535\r\n",
         {"Com 4", "256000", "1.5 бита", "Пробел", "Выкл DTR"},
         65535},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new driver for each row, so that no value of the row before shows through.
        TComDriver driver;
        // The first row needs the driver as built; applying even a file without keys would change
        // it, as the second row shows.
        if (!c.file.isEmpty())
            config::apply(c.file, driver);
        Dialog.FillFrom(driver);
        const QStringList shown{Dialog.ComboBox1->currentText(), Dialog.ComboBox2->currentText(),
                                Dialog.ComboBox3->currentText(), Dialog.ComboBox4->currentText(),
                                Dialog.ComboBox5->currentText()};
        EXPECT_EQ(shown, c.selections);
        EXPECT_EQ(Dialog.CSpinEdit1->value(), c.waitTime);
    }
}

TEST_F(PortSettings, OkAppliesTheChoicesAndTheFileAtExitSaysSo) {
    const int result = runCommand([this] {
        Dialog.ComboBox1->setCurrentIndex(2);
        // Looked up by text, which gives index 8; the rate and the index are both checked below.
        Dialog.ComboBox2->setCurrentIndex(Dialog.ComboBox2->findText("19200"));
        Dialog.ComboBox3->setCurrentIndex(2);
        Dialog.ComboBox4->setCurrentIndex(1);
        Dialog.ComboBox5->setCurrentIndex(3);
        typeWaitTime("1000");
        // Return sent to the dialog presses its default button, OK.
        QTest::keyClick(&Dialog, Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // In the order port, rate, stop bits, parity, line control, wait time.
    EXPECT_EQ(valuesOf(Driver), (DriverValues{2, 19200, 2, 1, 3, 1000}));
    EXPECT_EQ(Driver.GetBaudIndex(), 8);
    // Choosing another port without editing its path must not create a mapping.
    EXPECT_TRUE(Driver.PortMappings().empty());
    EXPECT_TRUE(config::image(Driver).contains(
        "\r\nPortNomber=2\r\nPortBaud=8\r\nPortParity=1\r\nPortStopBit=2\r\n"
        "TransmitControl=3\r\nWaitTime=1000\r\n"));
}

TEST_F(PortSettings, OkWithoutChangesKeepsEverything) {
    // 750 lies within the limits of the spin box, so it can pass through the dialog unchanged.
    config::apply("PortNomber=1\r\nPortBaud=3\r\nWaitTime=750\r\n", Driver);
    const DriverValues before = valuesOf(Driver);
    EXPECT_EQ(runCommand([this] { pressOk(); }), QDialog::Accepted);
    EXPECT_EQ(valuesOf(Driver), before);
    EXPECT_TRUE(Driver.PortMappings().empty());
}

TEST_F(PortSettings, CancelEscAndTheCloseBoxChangeNothing) {
    const struct {
        const char* name;
        std::function<void(TPortSettings&)> close;
    } ways[] = {
        {"Cancel", [](TPortSettings& d) { QTest::mouseClick(d.CancelBtn, Qt::LeftButton); }},
        {"Esc", [](TPortSettings& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](TPortSettings& d) { d.close(); }},
    };
    // Taken once before the loop: the three ways share one driver, so a change let through by one
    // of them also fails the later rounds.
    const DriverValues construction = valuesOf(Driver);
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const int result = runCommand([&] {
            Dialog.ComboBox1->setCurrentIndex(2);
            Dialog.ComboBox3->setCurrentIndex(2);
            Dialog.ComboBox4->setCurrentIndex(1);
            typeWaitTime("1000");
            typeDevice("/dev/ttyUSB3");
            way.close(Dialog);
        });
        // The port, stop bits, parity, wait time and path have all been edited by now, so an
        // ApplyTo on this way out would show in the driver.
        EXPECT_NE(result, QDialog::Accepted);
        EXPECT_EQ(valuesOf(Driver), construction);
        EXPECT_TRUE(Driver.PortMappings().empty());
        // The dialog object is reused and still holds the abandoned input; FillFrom has to replace
        // it, the typed path included.
        Dialog.FillFrom(Driver);
        EXPECT_EQ(Dialog.ComboBox1->currentText(), "Com 1");
        EXPECT_EQ(Dialog.CSpinEdit1->value(), 500);
        EXPECT_EQ(Dialog.ComboBox6->currentText(), "/dev/ttyS0");
    }
}

// The dialog clamps where the file narrows: typing 70000 stores 65535, while WaitTime=70000 in
// Config.ini becomes 4464. A number too long for an int still ends at the maximum, and an empty
// entry at the minimum.
TEST_F(PortSettings, TypedWaitTimeIsBroughtWithinTheLimits) {
    const struct {
        QString typed;
        uint16_t stored;
    } cases[] = {{"70000", 65535}, {"10", 50}, {"", 50},
                 {"65535", 65535}, {"50", 50}, {"99999999999999999999", 65535}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        runCommand([&] {
            typeWaitTime(c.typed);
            pressOk();
        });
        EXPECT_EQ(Driver.WaitTime, c.stored);
    }
}

// OK stores what the spin box shows, not what the driver held. The file's 30 is displayed as 50,
// so pressing OK without touching anything raises it.
TEST_F(PortSettings, AWaitTimeBelowTheLimitIsStoredAs50OnOk) {
    config::apply("WaitTime=30\r\n", Driver);
    runCommand([this] { pressOk(); });
    EXPECT_EQ(Driver.WaitTime, 50);
}

TEST_F(PortSettings, ValuesOutsideTheListsShowNoSelectionAndSurviveOk) {
    // Each number lies past the end of its list: port 7 of 4 items, stop bits 5 of 3, parity 9 of
    // 5, transmitter control 6 of 5.
    config::apply("PortNomber=7\r\nPortStopBit=5\r\nPortParity=9\r\nTransmitControl=6\r\n", Driver);
    Driver.SetPortMapping(7, "/dev/ttyUSB8");
    Dialog.FillFrom(Driver);
    for (QComboBox* box : {Dialog.ComboBox1, Dialog.ComboBox3, Dialog.ComboBox4, Dialog.ComboBox5})
        EXPECT_EQ(box->currentIndex(), -1) << box->objectName().toStdString();
    // The device row still follows the driver's port 7, although ComboBox1 cannot show it.
    EXPECT_EQ(Dialog.ComboBox6->currentText(), "/dev/ttyUSB8");
    const DriverValues before = valuesOf(Driver);
    EXPECT_EQ(runCommand([this] { pressOk(); }), QDialog::Accepted);
    EXPECT_EQ(valuesOf(Driver), before);
    EXPECT_EQ(Driver.DevicePath(7), "/dev/ttyUSB8");
}

TEST_F(PortSettings, TheDeviceRowShowsWhereTheChosenPortLeads) {
    Driver.SetPortMapping(2, "/dev/ttyUSB0");
    // Takes effect on top of the fixture's NoCom4 and is destroyed before it, at the end of this
    // test.
    ScopedEnvironment com4("ZIDAVE_COM4", QByteArray("/dev/ttyACM5"));
    Dialog.FillFrom(Driver);
    const struct {
        int port;
        // Three sources of a path: port 2 has a mapping, port 3 an environment variable, and ports
        // 0 and 1 fall back to /dev/ttyS with their number.
        QString path;
    } cases[] = {{0, "/dev/ttyS0"}, {1, "/dev/ttyS1"}, {2, "/dev/ttyUSB0"}, {3, "/dev/ttyACM5"}};
    for (const auto& c : cases) {
        // Changing the selection alone must refresh the row; FillFrom is not called again.
        Dialog.ComboBox1->setCurrentIndex(c.port);
        EXPECT_EQ(Dialog.ComboBox6->currentText(), c.path);
    }
}

TEST_F(PortSettings, TheStatusLineTellsWhetherThePathCanBeUsed) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Has to outlive the checks below, as they use the path it provides.
    sim::Device device(sim::Options{});
    std::string error;
    ASSERT_TRUE(device.start(error)) << error;
    const QString ready = QStringLiteral("Устройство готово к работе");
    const QString notFound = QStringLiteral("Устройство не найдено");

    Dialog.FillFrom(Driver);
    // The folder is new and empty, so this path cannot exist.
    typeDevice(folder.filePath("ttyUSB9"));
    // qWaitFor keeps the event loop running, which the delayed check needs in order to happen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Dialog.Label8->text() == notFound; }));
    typeDevice(QString::fromStdString(device.slavePath()));
    EXPECT_EQ(Dialog.Label8->text(), notFound) << "checked only once typing pauses";
    EXPECT_TRUE(QTest::qWaitFor([&] { return Dialog.Label8->text() == ready; }));

    Driver.SetPortMapping(0, QString::fromStdString(device.slavePath()));
    // Filling checks the path at once, so the next line can compare without waiting.
    Dialog.FillFrom(Driver);
    EXPECT_EQ(Dialog.Label8->text(), ready);
}

// A path is stored only if it differs from where the port leads anyway: typing "/dev/ttyS2" for
// port 2 leaves the mappings empty. An emptied row removes the mapping, and blanks around a path
// are cut off.
TEST_F(PortSettings, OkStoresAChangedPathAsTheMappingOfTheChosenPort) {
    const struct {
        const char* name;
        std::optional<QString> mappedBefore;
        QString typed;
        std::optional<QString> mappedAfter;
    } cases[] = {
        {"new path", std::nullopt, "/dev/serial/by-id/usb-1", "/dev/serial/by-id/usb-1"},
        {"path left as resolved", std::nullopt, "/dev/ttyS2", std::nullopt},
        {"mapping replaced", "/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB1"},
        {"emptied path clears the mapping", "/dev/ttyUSB0", "", std::nullopt},
        {"blanks around the path", std::nullopt, " /dev/ttyUSB4 ", "/dev/ttyUSB4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TComDriver driver;
        if (c.mappedBefore)
            driver.SetPortMapping(2, *c.mappedBefore);
        Dialog.FillFrom(driver);
        // Comes before typing, as it loads the path of port 2 into the row. ApplyTo is then called
        // directly, without showing the dialog.
        Dialog.ComboBox1->setCurrentIndex(2);
        typeDevice(c.typed);
        Dialog.ApplyTo(driver);
        const auto& mappings = driver.PortMappings();
        // Tells a stored mapping from a fallback, which DevicePath alone cannot, since it returns
        // a path in both cases.
        EXPECT_EQ(mappings.size(), c.mappedAfter ? 1u : 0u);
        if (c.mappedAfter) {
            EXPECT_EQ(driver.DevicePath(2), *c.mappedAfter);
        }
    }
}

TEST_F(PortSettings, AReadGoesThroughTheDeviceChosenForCom3) {
    sim::Device device(sim::Options{});
    std::string error;
    ASSERT_TRUE(device.start(error)) << error;
    const QString slave = QString::fromStdString(device.slavePath());

    // An ASSERT, because the transaction below makes sense only with the simulated device applied
    // to the driver.
    ASSERT_EQ(runCommand([&] {
                  Dialog.ComboBox1->setCurrentIndex(2);
                  typeDevice(slave);
                  typeWaitTime("100");
                  pressOk();
              }),
              QDialog::Accepted);
    ASSERT_EQ(Driver.PortNumber, 2);
    // Without an argument, DevicePath answers for the driver's current port, here 2.
    ASSERT_EQ(Driver.DevicePath(), slave);

    bool done = false;
    Driver.OnComplete = [&done](TComDriver*) { done = true; };
    Driver.StartTransaction(1, 0xA4);
    // Completion arrives through the event loop, which qWaitFor runs for up to ten seconds.
    ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }, 10000));
    ASSERT_EQ(Driver.Result, TComDriver::ResultOk) << Driver.OpenError.toStdString();
    // The reply is worked out from the simulator's demo data for the same 0xA4 that the
    // transaction asks for.
    const std::vector<uint8_t> expected =
        sim::replyBlock(sim::scenarioData(sim::Scenario::Demo), 0xA4);
    // std::equal gets no end for the driver's buffer, so a longer expected block would read past
    // it.
    ASSERT_EQ(expected.size(), size_t(TComDriver::ReplySize));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), Driver.Buffer.get()));

    // The next start finds the same device for COM3 in the file.
    TComDriver restarted;
    // Stands in for a restart by handing the image straight to a new driver, without a file on
    // disk.
    config::apply(config::image(Driver), restarted);
    EXPECT_EQ(restarted.PortNumber, 2);
    EXPECT_EQ(restarted.DevicePath(), slave);
}

} // namespace
