// The window's history commands: "Сохранить в историю" and "Открыть из истории…".
#include "app/ChartWindow.h"
#include "app/MainForm.h"
#include "chart/ChannelChart.h"
#include "data/DateTime.h"
#include "history/HistoryDatabase.h"
#include "tests/app/ModalCloser.h"
#include "tests/app/SimLine.h"
#include "tests/history/HeldHistory.h"
#include "tests/support/NamedCases.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

using named::PrintTo;

TDateTime at(const char* text) {
    return toTDateTime(QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate));
}

// What the operator meets while a history command lists the devices of a locked history.
struct ListingSeen {
    bool loadingShown = false; // the dialog was up saying it loads, with no device in it
    int devicesShown = -1;     // the devices it offered once the list came
    qint64 longestGapMs = 0;   // between two turns of the window's event loop
    qint64 afterCancelMs = -1; // from Cancel until the command was over
};

enum class Operator {
    WaitsAndAccepts, // for the list, then takes what the dialog offers
    CancelsAtOnce,   // while the list is held back
};

class WindowHistory : public testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        form = std::make_unique<TMainForm>(dir.filePath(QStringLiteral("Config.ini")));
        form->Locale = QLocale(QLocale::Russian, QLocale::Russia);
        form->Clock = [this] { return now; };
        form->HistoryLocationText = historyFile();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    QString historyFile() const { return dir.filePath(QStringLiteral("history.sqlite")); }
    // A message line without the time stamp that the window's clock puts in front.
    std::string message(int fromNewest = 0) const {
        const QString stamp = now.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss "));
        const QString line = form->ForMessage->itemText(form->ForMessage->count() - 1 - fromNewest);
        return (line.startsWith(stamp) ? line.mid(stamp.size()) : line).toStdString();
    }

    // A read from the demo device, of the archive of the outer tab page (5: the whole device).
    void readDevice(int page) {
        const auto device = wireDevice(*form, sim::Options{});
        ModalCloser closer;
        if (page < 5) {
            form->glPageControl1->setCurrentIndex(page);
            form->ToolButton6->click();
        } else {
            form->ToolButton7->click();
        }
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form->Busy(); }, 20000));
        ASSERT_EQ(form->Store->ErrorCode, 0);
    }

    // The command, then its work on the history until it is over.
    void run(QAction* command) {
        command->trigger();
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return form->HistoryJob() == THistoryJob::None; }, 20000));
    }

    void keepAs(const QString& name) {
        form->ChooseHistoryDevice = [name](const QStringList&, const QString&) { return name; };
        ASSERT_NO_FATAL_FAILURE(run(form->N15));
        ASSERT_EQ(message().rfind("Сохранено в историю: ", 0), 0u) << message();
    }

    void openFromHistory(const QString& name) {
        form->ChooseHistoryRange = [name](const std::vector<history::DeviceSummary>&) {
            return std::optional<HistoryChoice>({name, QDate(2020, 1, 1), QDate(2030, 1, 1)});
        };
        ASSERT_NO_FATAL_FAILURE(run(form->N16));
        ASSERT_EQ(message().rfind("Загружено из истории: ", 0), 0u) << message();
    }

    // The command, run through its real dialog while another program holds the history for
    // holdMs after the dialog shows.
    ListingSeen listLocked(QAction* command, Operator who, qint64 holdMs) {
        form->ChooseHistoryDevice = nullptr;
        form->ChooseHistoryRange = nullptr;
        history::Location where;
        where.file = historyFile();
        testhistory::HeldHistory lock(where);
        EXPECT_TRUE(lock.held);
        ListingSeen seen;
        QElapsedTimer sinceTick, shown, cancelled;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            seen.longestGapMs = std::max(seen.longestGapMs, sinceTick.restart());
        });
        QTimer operatorHand;
        QObject::connect(&operatorHand, &QTimer::timeout, [&] {
            auto* dialog = dynamic_cast<THistoryDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || cancelled.isValid())
                return;
            const auto* devices = dialog->findChild<QComboBox*>();
            if (!shown.isValid()) {
                shown.start();
                seen.loadingShown = dialog->LoadingLabel->isVisible() && devices->count() == 0;
            }
            if (who == Operator::CancelsAtOnce) {
                cancelled.start();
                dialog->reject();
                return;
            }
            if (shown.elapsed() >= holdMs)
                lock.release();
            if (!dialog->LoadingLabel->isVisible()) {
                seen.devicesShown = devices->count();
                dialog->accept();
            }
        });
        ticker.start(5);
        operatorHand.start(10);
        sinceTick.start();
        run(command);
        if (cancelled.isValid())
            seen.afterCancelMs = cancelled.elapsed();
        return seen;
    }

    QDateTime now{QDate(2026, 1, 2), QTime(9, 0)};
    QTemporaryDir dir;
    std::unique_ptr<TMainForm> form;
};

TEST_F(WindowHistory, SavedReadsComeBackWithRealYearsInTheGridsAndSettings) {
    form->Store->Archive.Events[4] = {{at("2000-12-31T23:59:59"), 3, 2000}};
    form->Store->Archive.Daily[0] = {{at("2025-12-30T00:00:00"), 0.25, 1000, 0.5, 1200}};
    form->Store->Settings.Coefficient[0] = 1.1f;
    form->Store->SettingsRead = true; // as a read of the settings leaves it
    form->NoteReadSource(QStringLiteral("/dev/ttyUSB0"), at("2026-01-02T08:00:00"));
    std::vector<QStringList> offered;
    form->ChooseHistoryDevice = [&](const QStringList& known, const QString& proposed) {
        offered.push_back(known + QStringList{proposed});
        return QStringLiteral("ПС 7");
    };
    run(form->N15);
    EXPECT_EQ(message(2), "История: " + historyFile().toStdString());
    EXPECT_EQ(message(1), "Сохранение в историю: ПС 7…");
    EXPECT_EQ(message(), "Сохранено в историю: ПС 7, новых событий 1.");
    const int lines = form->ForMessage->count();
    run(form->N15);
    EXPECT_EQ(form->ForMessage->count(), lines + 2) << "the history is named once";
    EXPECT_EQ(message(), "Сохранено в историю: ПС 7, новых событий 0.");
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0], QStringList{QString()});
    EXPECT_EQ(offered[1], (QStringList{QStringLiteral("ПС 7"), QStringLiteral("ПС 7")}));

    form->ToolButton1Click(form->ToolButton1);
    form->ChooseHistoryRange = [](const std::vector<history::DeviceSummary>& devices) {
        EXPECT_EQ(devices.size(), 1u);
        return std::optional<HistoryChoice>(
            {QStringLiteral("ПС 7"), QDate(2025, 1, 1), QDate(2026, 1, 2)});
    };
    run(form->N16);
    EXPECT_EQ(message(1), "Загрузка из истории: ПС 7…");
    EXPECT_EQ(message(), "Загружено из истории: ПС 7, 01.01.2025 - 02.01.2026.");
    form->glPageControl1->setCurrentIndex(1);
    form->Pages[1]->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_EQ(form->StringGrid5->RowCount(), 2);
    EXPECT_EQ(form->StringGrid5->Cells(0, 1).toStdString(), "31.12.2025 23:59:59");
    EXPECT_EQ(form->StringGrid5->Cells(2, 1).toStdString(), "2\u00a0200,0");
    form->glPageControl1->setCurrentIndex(3);
    form->Pages[3]->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_EQ(form->StringGrid13->Cells(0, 1).toStdString(), "30.12.2025");
    form->glPageControl1->setCurrentIndex(4);
    QApplication::processEvents();
    EXPECT_EQ(form->Label12->text().toStdString(), "1,10");
}

TEST_F(WindowHistory, AHistoryThatCannotBeOpenedIsAnErrorLine) {
    form->HistoryLocationText = QStringLiteral("/dev/null/history.sqlite");
    bool asked = false;
    form->ChooseHistoryDevice = [&](const QStringList&, const QString&) {
        asked = true;
        return QStringLiteral("ПС");
    };
    run(form->N15);
    EXPECT_FALSE(asked);
    EXPECT_EQ(message().rfind("Не могу открыть историю: ", 0), 0u) << message();
    run(form->N16);
    EXPECT_EQ(message().rfind("Не могу открыть историю: ", 0), 0u) << message();

    // Through the real dialogs: each opens, and the failure closes it.
    form->ChooseHistoryDevice = nullptr;
    form->ChooseHistoryRange = nullptr;
    for (QAction* command : {form->N15, form->N16}) {
        const int lines = form->ForMessage->count();
        bool rescued = false;
        // Goes with this turn of the loop: left running, it would close a later test's dialog.
        QTimer rescue;
        rescue.setSingleShot(true);
        QObject::connect(&rescue, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                rescued = true;
                modal->close();
            }
        });
        rescue.start(5000);
        run(command);
        EXPECT_FALSE(rescued) << command->text().toStdString();
        EXPECT_EQ(form->ForMessage->count(), lines + 1);
        EXPECT_EQ(message().rfind("Не могу открыть историю: ", 0), 0u) << message();
    }
}

TEST_F(WindowHistory, TheMenuOffersBothCommandsAndTheToolbarStaysAsItWas) {
    QStringList items;
    for (QAction* action : form->N1->actions())
        items << action->text();
    EXPECT_EQ(
        items,
        (QStringList{QStringLiteral("Новый"), QStringLiteral("Открыть"),
                     QStringLiteral("Сохранить"), QStringLiteral("Сохранить в историю"),
                     QStringLiteral("Открыть из истории…"), QString(), QStringLiteral("Выход")}));
    for (QAction* action : form->ToolBar1->actions())
        EXPECT_FALSE(action->text().contains(QStringLiteral("истори")));
}

TEST_F(WindowHistory, TheNameDialogOffersTheKnownDevicesAndWantsAName) {
    TSaveToHistoryDialog dialog(QStringLiteral("ПС 2"), form.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.LoadingLabel->isVisible());
    history::DeviceSummary first, second;
    first.name = QStringLiteral("ПС 1");
    second.name = QStringLiteral("ПС 2");
    dialog.ShowDevices({first, second});
    EXPECT_FALSE(dialog.LoadingLabel->isVisible());
    EXPECT_EQ(dialog.DeviceBox->count(), 2);
    EXPECT_EQ(dialog.DeviceName(), QStringLiteral("ПС 2"));
    QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    EXPECT_TRUE(ok->isEnabled());
    dialog.DeviceBox->setEditText(QStringLiteral("  "));
    EXPECT_FALSE(ok->isEnabled());
    // Every caption fits: nothing is cut at the dialog's size.
    EXPECT_GE(dialog.width(), dialog.sizeHint().width());
}

TEST_F(WindowHistory, TheOpenDialogSpansTheDevicesKeptDays) {
    history::DeviceSummary device;
    device.name = QStringLiteral("ПС 1");
    device.firstRead = at("2026-03-01T09:00:00");
    device.lastRead = at("2026-06-01T09:00:00");
    device.firstEvent = at("2025-11-15T10:00:00");
    TOpenFromHistoryDialog dialog(form.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    EXPECT_FALSE(ok->isEnabled()) << "nothing to open before the devices come";
    dialog.ShowDevices({device});
    EXPECT_TRUE(ok->isEnabled());
    const HistoryChoice choice = dialog.Choice();
    EXPECT_EQ(choice.device, QStringLiteral("ПС 1"));
    EXPECT_EQ(choice.from, QDate(2025, 11, 15));
    EXPECT_EQ(choice.to, QDate(2026, 6, 1));
}

struct LockedListing {
    const char* name;
    QAction* TMainForm::*command;
    const char* outcome; // the message line once the operator took what the dialog offered
};

class WindowHistoryListing : public WindowHistory,
                             public testing::WithParamInterface<LockedListing> {};

// A history held by another program for a second: the dialog is up at once and says it loads,
// the window goes on handling events, and the devices come when the lock goes.
TEST_P(WindowHistoryListing, TheDialogShowsAndTheWindowGoesOnWhileTheListIsHeldBack) {
    form->Store->Archive.Events[4] = {{at("2000-12-31T23:59:59"), 3, 2000}};
    keepAs(QStringLiteral("ПС 1"));
    const ListingSeen seen =
        listLocked(form.get()->*GetParam().command, Operator::WaitsAndAccepts, 1000);
    EXPECT_TRUE(seen.loadingShown);
    EXPECT_EQ(seen.devicesShown, 1);
    // Waiting on this thread would stop the loop for the whole second.
    EXPECT_LT(seen.longestGapMs, 500);
    EXPECT_EQ(message().rfind(GetParam().outcome, 0), 0u) << message();
}

// Cancel ends the command at once, though the history is still locked; nothing is reported.
TEST_P(WindowHistoryListing, CancelWhileTheListIsHeldBackEndsTheCommandAtOnce) {
    keepAs(QStringLiteral("ПС 1"));
    const int lines = form->ForMessage->count();
    const ListingSeen seen =
        listLocked(form.get()->*GetParam().command, Operator::CancelsAtOnce, 0);
    EXPECT_TRUE(seen.loadingShown);
    EXPECT_GE(seen.afterCancelMs, 0);
    EXPECT_LT(seen.afterCancelMs, 1000) << "the lock's wait is 30 s";
    EXPECT_EQ(form->ForMessage->count(), lines) << message();
}

INSTANTIATE_TEST_SUITE_P(
    Commands, WindowHistoryListing,
    testing::Values(LockedListing{"SaveToHistory", &TMainForm::N15,
                                  "Сохранено в историю: ПС 1, новых событий 0."},
                    LockedListing{"OpenFromHistory", &TMainForm::N16,
                                  "Загружено из истории: ПС 1, "}),
    named::CaseName{});

// A read of one archive into an empty window holds the default settings block, not the
// device's: kept as read, it would scale every later value by coefficients of 1.
TEST_F(WindowHistory, AReadOfOneArchiveIsKeptWithTheDevicesLastKnownSettings) {
    now = QDateTime(QDate(2026, 4, 2), QTime(9, 0));
    readDevice(5);
    keepAs(QStringLiteral("ПС 7"));
    form->ToolButton1Click(form->ToolButton1);
    now = now.addDays(1);
    readDevice(rkExcursions);
    EXPECT_FALSE(form->Store->SettingsRead);
    keepAs(QStringLiteral("ПС 7"));

    form->ToolButton1Click(form->ToolButton1);
    openFromHistory(QStringLiteral("ПС 7"));
    EXPECT_TRUE(form->Store->SettingsRead);
    EXPECT_EQ(form->Store->Settings.Coefficient[0], 1.1f);
    form->glPageControl1->setCurrentIndex(4);
    QApplication::processEvents();
    EXPECT_EQ(form->Label12->text().toStdString(), "1,10");
}

TEST_F(WindowHistory, AReadOfOneArchiveAloneIsKeptUnscaled) {
    now = QDateTime(QDate(2026, 4, 2), QTime(9, 0));
    readDevice(rkExcursions);
    keepAs(QStringLiteral("ПС 8"));
    form->ToolButton1Click(form->ToolButton1);
    openFromHistory(QStringLiteral("ПС 8"));
    EXPECT_FALSE(form->Store->SettingsRead);
    EXPECT_EQ(form->Store->Settings.Coefficient[0], 1.0f);
}

struct ReadMoment {
    const char* name;
    QDateTime at;
};

class ChartAndHistory : public WindowHistory, public testing::WithParamInterface<ReadMoment> {};

// The demo device's events are of March; its daily values of March 2026. Whatever the moment
// of the read, the chart window shows every event in the year that the history keeps it in.
TEST_P(ChartAndHistory, GiveEveryEventOfAKeptReadOneYear) {
    now = GetParam().at;
    readDevice(5);
    form->N14->trigger();
    ASSERT_TRUE(form->ChartWindow);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->ChartWindow));
    std::set<qreal> charted;
    ChannelChart* chart = static_cast<TChartWindow*>(form->ChartWindow)->View->Chart();
    for (int points = ChannelChart::Dips; points < ChannelChart::PointSeriesCount; ++points)
        if (const QXYSeries* series = chart->Series(ChannelChart::Points(points)))
            for (const QPointF& point : series->points())
                charted.insert(point.x());
    ASSERT_FALSE(charted.empty());
    keepAs(QStringLiteral("ПС 9"));

    form->ToolButton1Click(form->ToolButton1);
    openFromHistory(QStringLiteral("ПС 9"));
    std::set<qreal> kept;
    for (int kind = rkDips; kind <= rkExcursionValues; ++kind)
        for (const TIntArch& record : form->Store->Archive.Events[ListIndex(kind, 0)])
            kept.insert(static_cast<qreal>(ChannelChart::AxisTime(record.DateTime)));
    EXPECT_EQ(charted, kept);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, ChartAndHistory,
    testing::Values(ReadMoment{"AWeekAfterTheMonth", QDateTime(QDate(2026, 4, 7), QTime(9, 0))},
                    ReadMoment{"InTheMiddleOfTheMonth",
                               QDateTime(QDate(2026, 3, 15), QTime(12, 0))},
                    ReadMoment{"NextFebruary", QDateTime(QDate(2027, 2, 10), QTime(8, 0))}),
    named::CaseName{});

// Every event list of the store a full ring of the device's (its events dated in 2000, as the
// decoder leaves them), a second apart, and a month of daily values.
void fillFully(TQV& store) {
    for (std::size_t list = 0; list < store.Archive.Events.size(); ++list) {
        store.Archive.Events[list].clear();
        for (int i = 0; i < 2048; ++i)
            store.Archive.Events[list].push_back({at("2000-03-31T23:00:00") - double(i) / 86400.0,
                                                  uint8_t(1 + list % 3), uint16_t(i % 4000)});
    }
    for (auto& days : store.Archive.Daily) {
        days.clear();
        for (int day = 0; day < 30; ++day)
            days.push_back({at("2026-03-31T00:00:00") - day, 0.25, 1000, 0.5, 1200});
    }
}

// Another program takes the history the moment the window has chosen its device, so that the
// write or load that follows waits for it.
class WindowHistoryHeldBack : public WindowHistory {
protected:
    void SetUp() override {
        WindowHistory::SetUp();
        form->Store->Archive.Events[4] = {{at("2000-12-31T23:59:59"), 3, 2000}};
        ASSERT_NO_FATAL_FAILURE(keepAs(QStringLiteral("ПС 1")));
        where.file = historyFile();
        form->ChooseHistoryDevice = [this](const QStringList&, const QString&) {
            ++asked;
            hold();
            return QStringLiteral("ПС 2");
        };
        form->ChooseHistoryRange = [this](const std::vector<history::DeviceSummary>&) {
            ++asked;
            hold();
            return std::optional<HistoryChoice>(
                {QStringLiteral("ПС 1"), QDate(2020, 1, 1), QDate(2030, 1, 1)});
        };
    }
    void hold() {
        lock.emplace(where);
        EXPECT_TRUE(lock->held);
    }
    void release() { lock.reset(); }
    qint64 reads() const {
        return testhistory::plainValue(where, QStringLiteral("SELECT COUNT(*) FROM reads"))
            .toLongLong();
    }

    // Turns the window's loop for ms, with a timer of the window's thread every 10 ms that
    // asks the message line to repaint; the times between its ticks go to tickGapsMs.
    void turn(int ms) {
        QElapsedTimer sinceTick;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            tickGapsMs.push_back(sinceTick.restart());
            form->ForMessage->update();
        });
        Painted painted(form->ForMessage);
        ticker.start(10);
        sinceTick.start();
        QTest::qWait(ms);
        paints += painted.count;
    }

    // Counts the paint events a widget gets.
    struct Painted : QObject {
        explicit Painted(QWidget* widget) : Widget(widget) { widget->installEventFilter(this); }
        ~Painted() override { Widget->removeEventFilter(this); }
        bool eventFilter(QObject*, QEvent* event) override {
            count += event->type() == QEvent::Paint;
            return false;
        }
        QWidget* Widget;
        int count = 0;
    };

    history::Location where;
    std::optional<testhistory::HeldHistory> lock;
    // Judged by the median, with a looser bound on the longest: a loaded machine may hold a
    // tick back now and then, a wait on this thread holds every tick of it.
    void expectTimelyTicks() {
        ASSERT_FALSE(tickGapsMs.empty());
        std::vector<qint64> gaps = tickGapsMs;
        std::sort(gaps.begin(), gaps.end());
        EXPECT_LT(gaps[gaps.size() / 2], 50) << "the window's thread waited for the lock";
        EXPECT_LT(gaps.back(), 300) << "the window's thread waited for the lock";
    }

    int asked = 0;
    std::vector<qint64> tickGapsMs;
    int paints = 0;
};

// The write waits for another writer: the window goes on painting and says what it does, a
// second request starts nothing, and the write lands once the lock goes.
TEST_F(WindowHistoryHeldBack, TheWindowPaintsWhileAWriteWaitsAndTheWriteLandsAfter) {
    form->N15->trigger();
    EXPECT_EQ(form->HistoryJob(), THistoryJob::Write);
    turn(1000);
    expectTimelyTicks();
    EXPECT_GT(paints, 10);
    EXPECT_EQ(message(), "Сохранение в историю: ПС 2…");
    EXPECT_FALSE(form->N15->isEnabled());
    EXPECT_FALSE(form->N16->isEnabled());
    form->N15->trigger();
    form->N16->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(form->HistoryJob(), THistoryJob::Write);
    release();
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->HistoryJob() == THistoryJob::None; }, 20000));
    EXPECT_EQ(message(), "Сохранено в историю: ПС 2, новых событий 1.");
    EXPECT_EQ(reads(), 2);
    EXPECT_TRUE(form->N15->isEnabled());
}

// While a load waits, nothing else fills the tables that it is about to replace.
TEST_F(WindowHistoryHeldBack, WhileALoadWaitsTheTablesAreLeftToIt) {
    form->N16->trigger();
    EXPECT_EQ(form->HistoryJob(), THistoryJob::Load);
    turn(1000);
    expectTimelyTicks();
    EXPECT_EQ(message(), "Загрузка из истории: ПС 1…");
    for (QToolButton* command :
         {form->ToolButton1, form->ToolButton2, form->ToolButton6, form->ToolButton7})
        EXPECT_FALSE(command->isEnabled()) << command->objectName().toStdString();
    for (QAction* command : {form->N2, form->N3, form->N10, form->N11, form->N15, form->N16})
        EXPECT_FALSE(command->isEnabled()) << command->text().toStdString();
    EXPECT_TRUE(form->ToolButton3->isEnabled()) << "saving what the tables hold stays";
    release();
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->HistoryJob() == THistoryJob::None; }, 20000));
    EXPECT_EQ(message().rfind("Загружено из истории: ПС 1, ", 0), 0u) << message();
    for (QToolButton* command :
         {form->ToolButton1, form->ToolButton2, form->ToolButton6, form->ToolButton7})
        EXPECT_TRUE(command->isEnabled()) << command->objectName().toStdString();
}

struct CloseDuringWrite {
    const char* name;
    int releaseAfterMs; // -1: the other writer holds on
    qint64 reads;       // kept once the window is closed
};

class WindowHistoryClosing : public WindowHistoryHeldBack,
                             public testing::WithParamInterface<CloseDuringWrite> {};

// Closing during a write waits for it a moment, painting: a write that lands then is kept,
// one that still waits is given up and keeps nothing, and the window is gone within the bound.
TEST_P(WindowHistoryClosing, ClosingWaitsForTheWriteAMomentAndNoLonger) {
    form->N15->trigger();
    turn(200);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(message(), "Окно закроется после сохранения в историю…");
    if (GetParam().releaseAfterMs >= 0)
        QTimer::singleShot(GetParam().releaseAfterMs, form.get(), [this] { release(); });
    ASSERT_TRUE(QTest::qWaitFor([this] { return !form->isVisible(); }, 10000));
    EXPECT_LT(clock.elapsed(), form->WriteGraceMs + 1000);
    EXPECT_EQ(form->HistoryJob(), THistoryJob::None);
    release();
    EXPECT_EQ(reads(), GetParam().reads);
}

INSTANTIATE_TEST_SUITE_P(Writes, WindowHistoryClosing,
                         testing::Values(CloseDuringWrite{"ThatLandsWithinTheMomentIsKept", 300, 2},
                                         CloseDuringWrite{"ThatStillWaitsIsGivenUpWhole", -1, 1}),
                         named::CaseName{});

// Closing during a load gives the load up at once; the history keeps what it would have shown.
TEST_F(WindowHistoryHeldBack, ClosingDuringALoadEndsItAtOnce) {
    form->N16->trigger();
    turn(200);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(form->close());
    EXPECT_LT(clock.elapsed(), 1000) << "the lock's wait is 30 s";
    EXPECT_EQ(form->HistoryJob(), THistoryJob::None);
    release();
    QTest::qWait(100);
    EXPECT_NE(message().rfind("Загружено из истории", 0), 0u) << message();
}

// Esc gives a load up at once, as it ends a read; the tables keep what they held.
TEST_F(WindowHistoryHeldBack, EscGivesUpALoad) {
    form->ToolButton1Click(form->ToolButton1);
    form->N16->trigger();
    turn(200);
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(form->HistoryJob(), THistoryJob::None);
    EXPECT_LT(clock.elapsed(), 1000) << "the lock's wait is 30 s";
    EXPECT_EQ(message(), "Загрузка из истории прервана.");
    EXPECT_TRUE(form->ToolButton7->isEnabled());
    release();
    QTest::qWait(100);
    EXPECT_EQ(message(), "Загрузка из истории прервана.");
    EXPECT_TRUE(form->Store->Archive.Events[4].empty());
}

// A full archive in every list, kept and opened again: every record is in the tables.
TEST_F(WindowHistory, AFullArchiveComesBackWhole) {
    fillFully(*form->Store);
    form->NoteReadSource(QStringLiteral("/dev/ttyUSB0"), at("2026-04-01T08:00:00"));
    keepAs(QStringLiteral("ПС 3"));
    form->ToolButton1Click(form->ToolButton1);
    openFromHistory(QStringLiteral("ПС 3"));
    for (std::size_t list = 0; list < form->Store->Archive.Events.size(); ++list) {
        std::set<TDateTime> moments;
        for (const TIntArch& record : form->Store->Archive.Events[list])
            moments.insert(record.DateTime);
        EXPECT_EQ(moments.size(), 2048u) << "list " << list;
    }
    for (const auto& days : form->Store->Archive.Daily)
        EXPECT_EQ(days.size(), 30u);
    form->glPageControl1->setCurrentIndex(0);
    form->Pages[0]->setCurrentIndex(2);
    QApplication::processEvents();
    EXPECT_EQ(form->StringGrid3->RowCount(), 2049);
}

} // namespace
