// The commands, the busy state and the end of a read.
#include "ModalCloser.h"
#include "SimLine.h"
#include "WindowFixture.h"

#include "app/CommandLine.h"
#include "data/DateTime.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <array>
#include <functional>
#include <stdexcept>

namespace {

// A file the dialog gave, and the line with its image that the command should add, if any.
struct FileCase {
    const char* name;
    // An empty name stands for a cancelled dialog.
    QString chosen;
    // With 0 here, expectReport looks at neither line nor image.
    int linesAdded;
    QString line;
    int image;
};

class CommandTest : public WindowTest {
protected:
    // Runs command and checks the lines it added to the message box; true if it added one.
    bool expectReport(const FileCase& c, const std::function<void()>& command) {
        // Only the difference is checked, so lines left by earlier steps or cases do not matter.
        const int before = form->ForMessage->count();
        command();
        EXPECT_EQ(form->ForMessage->count() - before, c.linesAdded);
        // Nothing was added, so the newest line, if there is one, belongs to an earlier command
        // and must not be compared.
        if (c.linesAdded == 0)
            return false;
        // The time stamp is a fixed text, so a test that moves the fixture's time cannot use this
        // helper.
        EXPECT_EQ(newestMessage(), "25.12.2000 13:45:30 " + c.line);
        EXPECT_EQ(newestImage(), c.image);
        return true;
    }
    // Runs the event loop until the read is over. A failed ASSERT leaves only this helper, so the
    // test that called it goes on to its own checks.
    void waitIdle(int timeoutMs = 10000) {
        // QtTest's QTRY macros only return when they fail: they would pass a gtest.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form->Busy(); }, timeoutMs));
        // A little more event handling, for what is still queued when Busy turns false.
        QTest::qWait(10);
    }
    // Puts one event into list 0. On the page it appears with the date 02.01.2000 and the type
    // "Выход за допуск", which the tests look for.
    void putRecord() { form->Store->Archive.Events[0] = {{encodeDate(QDate(2000, 1, 2)), 3, 10}}; }
    // Lists the names in a fixed order: toolbar controls, menus, then N13. The busy test compares
    // the whole list, so a change of order here breaks it.
    QStringList disabledControls() const {
        QStringList names;
        for (QObject* control : std::initializer_list<QObject*>{
                 form->ToolButton1, form->ToolButton2, form->ToolButton3, form->ToolButton4,
                 form->ToolButton5, form->ToolButton6, form->ToolButton7, form->ToolButton8,
                 form->ToolButton9, form->CSpinEdit1, form->glPageControl1})
            if (!static_cast<QWidget*>(control)->isEnabled())
                names << control->objectName();
        // A menu is locked through its entry in the menu bar, so that action is asked and not the
        // menu widget.
        for (QMenu* menu : {form->N1, form->N7, form->N9})
            if (!menu->menuAction()->isEnabled())
                names << menu->objectName();
        if (!form->N13->isEnabled())
            names << "N13";
        return names;
    }
};

TEST_F(CommandTest, NewEmptiesTheStoreAndShowsTheEmptyPage) {
    putRecord();
    // A setting is changed as well as a list, because the command has to reset both.
    form->Store->Settings.ArchivePeriod = 9;
    form->RefreshPage();
    // Shows that the record was on the page before the command. Otherwise the empty cell checked
    // afterwards would prove nothing.
    ASSERT_EQ(form->StringGrid1->Cells(1, 1), "Выход за допуск");
    form->ToolButton1Click(form->ToolButton1);
    // Two rows are the header and the one blank row of an empty list.
    EXPECT_EQ(form->StringGrid1->RowCount(), 2);
    EXPECT_EQ(form->StringGrid1->Cells(1, 1), "");
    EXPECT_EQ(form->Store->Settings, TSettingsBlock());
    EXPECT_EQ(newestMessage(), "25.12.2000 13:45:30 Данные очищены.");
}

TEST_F(CommandTest, OpenLoadsAFileOrReportsIt) {
    QTemporaryDir dir;
    const QString good = dir.filePath("good.qv");
    putRecord();
    ASSERT_TRUE(form->Store->SaveToFile(good));
    // Emptied after saving, so the record seen at the end can come only from the file.
    form->Store->Clear();

    for (const FileCase& c :
         {FileCase{"cancelled", "", 0, "", 0},
          FileCase{"missing", dir.filePath("none.qv"), 1, "Не могу открыть файл!!!", 1},
          FileCase{"good", good, 1, "Файл загружен.", 0}}) {
        SCOPED_TRACE(c.name);
        form->Store->Clear();
        form->RefreshPage();
        // A marker that a rebuilt page overwrites. It must survive a cancelled dialog, and it must
        // be gone after a load, including one that failed.
        form->StringGrid1->SetContents({"stale"}, {});
        // Replaces the file dialog, so the handler gets the name of the case without a modal
        // window.
        form->ChooseOpenFile = [&] { return c.chosen; };
        const bool reported =
            expectReport(c, [this] { form->ToolButton2Click(form->ToolButton2); });
        if (reported)
            EXPECT_EQ(form->StringGrid1->Cells(0, 0), "Дата и время") << "page rebuilt";
        else
            EXPECT_EQ(form->StringGrid1->Cells(0, 0), "stale");
    }
    // The good file is the last case, so its record is still on the page after the loop.
    EXPECT_EQ(form->StringGrid1->Cells(0, 1), "02.01.2000");
}

// ro-zidave FILE.qv: the file of the command line, opened as "Открыть" opens a chosen one.
TEST_F(CommandTest, TheFileOfTheCommandLineOpensAsOpenDoes) {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("сегодня.qv"));
    putRecord();
    ASSERT_TRUE(form->Store->SaveToFile(good));
    QFile damaged(dir.filePath(QStringLiteral("damaged.qv")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Forty zero bytes make a file that exists and opens but is refused as an archive. It must be
    // reported with the same line as a missing one.
    damaged.write(QByteArray(40, '\0'));
    damaged.close();

    for (const FileCase& c :
         {FileCase{"missing", dir.filePath(QStringLiteral("none.qv")), 1,
                   QStringLiteral("Не могу открыть файл!!!"), 1},
          FileCase{"damaged", damaged.fileName(), 1, QStringLiteral("Не могу открыть файл!!!"), 1},
          FileCase{"good", good, 1, QStringLiteral("Файл загружен."), 0}}) {
        SCOPED_TRACE(c.name);
        form->Store->Clear();
        form->RefreshPage();
        // The arguments of a program are bytes, so the name is encoded as the system does it and
        // decoded again before opening. The Cyrillic file name takes this whole way. The array
        // must outlive argv, which points into it.
        const QByteArray path = QFile::encodeName(c.chosen);
        // Laid out as main receives it: program name, one argument and a closing null that the
        // count of 2 leaves out.
        std::array<char*, 3> argv{const_cast<char*>("ro-zidave"), const_cast<char*>(path.data()),
                                  nullptr};
        const CommandLine commandLine = parseCommandLine(2, argv.data());
        // No exit status means that the program goes on to its window, and the archive must then
        // be set, since it is used below.
        ASSERT_FALSE(commandLine.exitStatus);
        ASSERT_TRUE(commandLine.archive);
        expectReport(
            c, [&] { form->OpenArchiveFile(QFile::decodeName(commandLine.archive->c_str())); });
    }
    EXPECT_EQ(form->StringGrid1->Cells(0, 1), "02.01.2000");
}

TEST_F(CommandTest, OpenOfATypedNameThatDoesNotExistReachesTheLoad) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("none.qv");
    QStringList refusals;
    bool dialogStayed = false;
    // The click further down runs the dialog's own event loop and returns only when the dialog is
    // closed. The timer is set first so that it fires inside that loop and can work the dialog.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_EQ(dialog, form->OpenDialog1);
        // This is the object name of the name field in Qt's own dialog, so the test needs that
        // dialog and not the system's.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(missing);
        {
            ModalCloser closer; // a refusal would open its own box here
            QTest::keyClick(name, Qt::Key_Return);
            for (const ShownBox& box : closer.boxes)
                refusals << box.text;
        }
        // An accepted name closes the dialog. If it is still open, it is rejected here, because
        // otherwise the click would never return and the test would hang.
        dialogStayed = dialog->isVisible();
        if (dialogStayed)
            dialog->reject();
    });
    form->ToolButton2->click();
    EXPECT_TRUE(refusals.isEmpty()) << refusals.join(' ').toStdString();
    EXPECT_FALSE(dialogStayed);
    EXPECT_EQ(newestMessage(), "25.12.2000 13:45:30 Не могу открыть файл!!!");
    EXPECT_EQ(newestImage(), 1);
}

// Goes through cancel, failure and success. The marker in the grid must survive all three, since
// saving changes nothing on the page.
TEST_F(CommandTest, SaveWritesTheFileOrReportsIt) {
    QTemporaryDir dir;
    for (const FileCase& c :
         {FileCase{"cancelled", "", 0, "", 0},
          FileCase{"unwritable", "/dev/null/no.qv", 1, "Не могу сохранить в файл!!!", 1},
          FileCase{"written", dir.filePath("out.qv"), 1, "Сохранено.", 0}}) {
        SCOPED_TRACE(c.name);
        form->StringGrid1->SetContents({"kept"}, {});
        form->ChooseSaveFile = [&] { return c.chosen; };
        expectReport(c, [this] { form->ToolButton3Click(form->ToolButton3); });
        EXPECT_EQ(form->StringGrid1->Cells(0, 0), "kept") << "the page is not rebuilt";
    }
    EXPECT_TRUE(QFile::exists(dir.filePath("out.qv")));
}

TEST_F(CommandTest, CommandsWithoutFunctionShowTheirBox) {
    for (const auto& [button, text] :
         {std::pair{form->ToolButton5, QStringLiteral("Ну и не сделал ну ладно")},
          std::pair{form->ToolButton8, QStringLiteral("Смотри Натройки прогрммы")}}) {
        // A new closer for each button, so each count starts at zero. It must exist before the
        // click, which waits until the box is closed.
        ModalCloser closer;
        button->click();
        ASSERT_EQ(closer.boxes.size(), 1);
        EXPECT_EQ(closer.boxes[0].text, text);
    }
}

// Calls the end of a read directly with a set code, without a device. The codes 7 and 255 check
// that values without a line of their own share the general one.
TEST_F(CommandTest, ResultCodesBecomeOneLine) {
    struct Case {
        uint8_t code;
        QString line;
        int image;
    };
    for (const Case& c :
         {Case{2, "Приняты не правильные данные!!!", 1},
          Case{3, "Прием был прерван пользователем!!!", 1},
          Case{7, "Не известный код ошибки!!!", 1}, Case{255, "Не известный код ошибки!!!", 1}}) {
        SCOPED_TRACE(int(c.code));
        // Started by hand, since no read has run. Only then does the later check that the timer
        // has stopped mean anything.
        form->Timer1->start();
        form->Store->ErrorCode = c.code;
        form->ReceiveDone(form->Store->Com.get());
        EXPECT_EQ(newestMessage(), "25.12.2000 13:45:30 " + c.line);
        EXPECT_EQ(newestImage(), c.image);
        EXPECT_FALSE(form->Timer1->isActive());
        EXPECT_TRUE(form->glProgress1->isHidden());
        EXPECT_FALSE(form->ForMessage->isHidden());
    }
}

// The line of the original, then the port, its device, the system's reason and the fix, as the
// tool words them.
TEST_F(CommandTest, APortThatCannotBeOpenedIsToldInFull) {
    QTemporaryDir dir;
    // This path is only named and never created, so the link made below leads nowhere and the
    // message has a missing device to report.
    const QString device = dir.filePath(QStringLiteral("ttyUSB7"));
    const QString link = dir.filePath(QStringLiteral("usb-FTDI_FT232R_A1-if00-port0"));
    ASSERT_TRUE(QFile::link(device, link));
    form->Store->Com->SetPortMapping(0, link);
    // Removes a setting that the environment of the test run might bring along, so the port is
    // described from the mapping above.
    qunsetenv("ZIDAVE_COM1");
    // Ports are counted from 0 here, and the message calls this one COM1.
    form->Store->Com->PortNumber = 0;
    form->Store->Com->OpenError = link + QStringLiteral(": No such file or directory");
    form->Store->ErrorCode = TComDriver::ResultPortError;
    const int before = form->ForMessage->count();
    form->Timer1->start();
    form->ReceiveDone(form->Store->Com.get());
    // Two lines are added: the short one first, then the one with the details, which is therefore
    // the newest.
    ASSERT_EQ(form->ForMessage->count() - before, 2);
    EXPECT_EQ(messageText(form->ForMessage->count() - 2),
              "25.12.2000 13:45:30 Не могу открыть порт!!!");
    // A link that leads nowhere: the device it names is said as well.
    EXPECT_EQ(newestMessage(),
              QStringLiteral("25.12.2000 13:45:30 COM1 (%1): No such file or directory; there is "
                             "no such device")
                  .arg(link))
        << newestMessage().toStdString();
    EXPECT_EQ(newestImage(), 1);
}

// Sets start and end by hand and checks the duration in the message. Each case runs from each
// start time, because the rounding of a day fraction depends on where in the day it starts.
TEST_F(CommandTest, SuccessLineCarriesTheDurationInTheLongTimeFormat) {
    struct Case {
        const char* name;
        QLocale locale;
        int seconds;
        int ms;
        QString duration;
    };
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    // Parts of a second are cut off and not rounded, so 9.999 s gives 0:00:09. Whole days are
    // dropped: 86400 + 3661 s leaves 3661 s, which is 1 hour, 1 minute and 1 second, or 1:01:01.
    // The Czech format writes the hour without a leading zero, the Russian one with it.
    std::vector<Case> cases{{"hour_without_zero", czech, 65, 0, "0:01:05"},
                            {"fraction_dropped", czech, 7, 600, "0:00:07"},
                            {"almost_a_second_more", czech, 9, 999, "0:00:09"},
                            {"beyond_a_day", czech, 86400 + 3661, 0, "1:01:01"},
                            {"russian", russian, 65, 0, "00:01:05"}};
    // Whole seconds, whatever the start: a difference of two day fractions is no exact number.
    for (const auto& [seconds, duration] :
         {std::pair{2, "0:00:02"}, std::pair{10, "0:00:10"}, std::pair{65, "0:01:05"},
          std::pair{3 * 3600, "3:00:00"}})
        cases.push_back({"whole", czech, seconds, 0, duration});
    // Among the starts are one just before midnight, so that the end falls on the next day, and
    // two with milliseconds.
    for (const QTime startTime : {QTime(0, 0, 1), QTime(13, 45, 30), QTime(23, 59, 59),
                                  QTime(6, 0, 0, 123), QTime(17, 3, 7), QTime(9, 59, 58, 999)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(startTime.toString("HH:mm:ss.zzz").toStdString());
            SCOPED_TRACE(c.seconds);
            form->Locale = c.locale;
            const QDateTime start(QDate(2000, 12, 25), startTime);
            form->StartTime = toTDateTime(start);
            // The end is reckoned in whole milliseconds from the start, so the expected duration
            // is exact, while the window is given its start as a TDateTime.
            now = start.addSecs(c.seconds).addMSecs(c.ms);
            form->Store->ErrorCode = 0;
            form->ReceiveDone(form->Store->Com.get());
            // Only the end of the line is compared, since the time stamp in front moves with each
            // case.
            EXPECT_TRUE(
                newestMessage().endsWith(" Данные приняты успешно. Время приема: " + c.duration))
                << newestMessage().toStdString();
            EXPECT_EQ(newestImage(), 0);
        }
    }
}

TEST_F(CommandTest, DownloadCurrentReadsTheKindOfTheTabOnView) {
    struct Case {
        int tab;
        uint8_t command;
    };
    // The tab on view decides which block is asked for, and tabs and command bytes do not run in
    // the same order: tab 3 sends 0xAE and tab 4 sends 0xAC.
    for (const Case& c : {Case{4, 0xAC}, Case{3, 0xAE}, Case{0, 0xA0}}) {
        SCOPED_TRACE(c.tab);
        sim::Options options;
        options.address = 7;
        auto device = wireDevice(*form, options);
        // The same address as the simulated device's, and it must also appear as the first byte of
        // the request.
        form->CSpinEdit1->setValue(7);
        form->glPageControl1->setCurrentIndex(c.tab);
        form->ToolButton6->click();
        EXPECT_TRUE(newestMessage().endsWith(" Начат прием данных"));
        EXPECT_TRUE(form->Timer1->isActive());
        waitIdle();
        const auto requests = device->requests();
        // One request only: this button reads a single block and, after a good answer, does not
        // ask again.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0], (std::array<uint8_t, 2>{7, c.command}));
        EXPECT_TRUE(newestMessage().contains("Данные приняты успешно"))
            << newestMessage().toStdString();
        EXPECT_FALSE(form->Timer1->isActive());
    }
}

TEST_F(CommandTest, BusyLocksTheCommandsButNotAboutAddressAndTabs) {
    showWindow();
    sim::Options options;
    // A silent device keeps the read open long enough to look at the locked window, and then lets
    // it end as a failure.
    options.fault = sim::Fault::Silent;
    auto device = wireDevice(*form, options, 800);
    form->ToolButton6->click();
    // The names must come in the order of disabledControls. Missing from the list, and so still
    // usable, are ToolButton8, the address field, the pages and N13.
    EXPECT_EQ(disabledControls(), QStringList({"ToolButton1", "ToolButton2", "ToolButton3",
                                               "ToolButton4", "ToolButton5", "ToolButton6",
                                               "ToolButton7", "ToolButton9", "N1", "N7", "N9"}));
    EXPECT_FALSE(form->glProgress1->isHidden());
    EXPECT_TRUE(form->ForMessage->isHidden());
    EXPECT_EQ(form->glProgress1->CaptionText(), "progress...[0%]");

    ModalCloser closer;
    // Not only enabled but working: its box opens while the read goes on.
    form->ToolButton8->click();
    ASSERT_EQ(closer.boxes.size(), 1);
    form->CSpinEdit1->setValue(9);
    form->glPageControl1->setCurrentIndex(2);
    EXPECT_EQ(form->glPageControl1->currentIndex(), 2);

    form->close();
    EXPECT_TRUE(form->isVisible()) << "close refused while reading";
    waitIdle();
    EXPECT_EQ(newestMessage(), "25.12.2000 13:45:30 Приняты не правильные данные!!!");
    // The read ended with an error, and the controls must be released in that case too.
    EXPECT_TRUE(disabledControls().isEmpty());
    EXPECT_TRUE(form->glProgress1->isHidden());
    EXPECT_FALSE(form->ForMessage->isHidden());
}

TEST_F(CommandTest, EscapeOrAClickOnTheProgressBarCancelsTheRead) {
    showWindow();
    for (const char* how : {"escape", "click"}) {
        SCOPED_TRACE(how);
        sim::Options options;
        options.fault = sim::Fault::Silent;
        // The time given here, 20000, is far above the 5000 allowed below, so a quick end can come
        // only from the cancel and not from the read running out.
        auto device = wireDevice(*form, options, 20000);
        form->ToolButton6->click();
        // Waits until the port is open, so that the cancel meets a read under way and not one
        // still starting.
        ASSERT_TRUE(QTest::qWaitFor([this] { return bool(form->Store->Com->Handle); }));
        QElapsedTimer elapsed;
        elapsed.start();
        if (std::string(how) == "escape")
            QTest::keyClick(form.get(), Qt::Key_Escape);
        else
            QTest::mouseClick(form->glProgress1, Qt::LeftButton);
        waitIdle(5000);
        EXPECT_LT(elapsed.elapsed(), 5000);
        EXPECT_EQ(form->Store->ErrorCode, TComDriver::ResultAborted);
        EXPECT_EQ(newestMessage(), "25.12.2000 13:45:30 Прием был прерван пользователем!!!");
    }
}

TEST_F(CommandTest, WholeReadStaysBusyWhileAProbaBoxIsOpen) {
    showWindow();
    auto device = wireDevice(*form, sim::Options{});
    ModalCloser closer;
    QStringList disabledWhileBoxOpen;
    bool closedWhileBoxOpen = true;
    // Runs while a box is still open, which is the moment this test is about: the box has its own
    // event loop, so timer ticks and close requests can arrive between two blocks.
    closer.beforeClose = [&] {
        // Looks only at the first box, when four more are still to come.
        if (!closer.boxes.isEmpty() && closer.boxes.size() == 1) {
            // Calls the timer's handler by hand, so that the check does not depend on a tick
            // arriving in time. It must not unlock the controls.
            form->Timer1Timer(form->Timer1);
            disabledWhileBoxOpen = disabledControls();
            form->close();
            closedWhileBoxOpen = !form->isVisible();
        }
    };
    form->ToolButton7->click();
    waitIdle(20000);
    // One box for each of the five blocks. It also shows that the attempt to close the window did
    // not cut the read short.
    ASSERT_EQ(closer.boxes.size(), 5);
    EXPECT_FALSE(closedWhileBoxOpen);
    EXPECT_TRUE(disabledWhileBoxOpen.contains("ToolButton1"));
    EXPECT_TRUE(disabledWhileBoxOpen.contains("N9"));
    EXPECT_FALSE(form->Store->Com->Handle);
}

// An exception at the end of a read must reach the operator as one box and still leave the window
// idle, unlocked and able to close. One case throws when a block is decoded, the other when the
// closing message asks for the time.
TEST_F(CommandTest, ACompletionThatThrowsIsShownAndTheReadEnds) {
    struct Case {
        const char* name;
        std::function<void()> breakIt; // after the read has started
        std::function<void()> start;
        QString shown;
    };
    bool clockFails = false;
    // Behaves like the usual clock until the flag is set, so the start of the read can still take
    // its time from it.
    form->Clock = [&] {
        if (clockFails)
            throw std::runtime_error("clock failed");
        return now;
    };
    for (const Case& c : {Case{"proba box",
                               [&] {
                                   form->Store->OnBlockDecoded = [](uint8_t) {
                                       throw std::runtime_error("box failed");
                                   };
                               },
                               [&] { form->ToolButton7->click(); }, "box failed"},
                          Case{"receive done", [&] { clockFails = true; },
                               [&] { form->ToolButton6->click(); }, "clock failed"}}) {
        SCOPED_TRACE(c.name);
        // Needed in each round, since the previous one ends by closing the window.
        showWindow();
        auto device = wireDevice(*form, sim::Options{});
        ModalCloser closer;
        c.start();
        // Comes after the start on purpose: the fault must strike the end of the read, not the
        // command that begins it.
        c.breakIt();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !closer.boxes.isEmpty() && !form->Busy(); }, 10000));
        // Leaves time for a second box, which the count below would then reveal.
        QTest::qWait(50);
        // The clock works again before the window is checked and closed, and for whatever needs
        // the time afterwards.
        clockFails = false;
        EXPECT_EQ(closer.boxes.size(), 1);
        // value returns an empty box if there is none, so a failed count above does not lead to a
        // read outside the list.
        EXPECT_EQ(closer.boxes.value(0).text, c.shown);
        EXPECT_FALSE(form->Timer1->isActive());
        EXPECT_TRUE(disabledControls().isEmpty());
        EXPECT_TRUE(form->glProgress1->isHidden());
        EXPECT_FALSE(form->ForMessage->isHidden());
        form->close();
        EXPECT_FALSE(form->isVisible()) << "the window closes";
    }
}

} // namespace
