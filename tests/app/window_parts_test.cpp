// The window starts without Qt Charts, Qt SQL and the database clients, and loads each part
// from its module when the operator first uses it. This binary links the window's core only
// and lies beside the modules, as the program does in the build tree.
#include "WindowFixture.h"
#include "app/ChartPanel.h"
#include "tests/support/CloneTrace.h"

#include <QFile>
#include <QProcess>
#include <QTableWidget>

namespace {

const char* const WithoutModules = "ZIDAVE_TEST_WITHOUT_MODULES";

QString mappedFiles() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(maps.readAll());
}

bool mapped(const char* library) {
    return mappedFiles().contains(u'/' + QLatin1String(library));
}

class WindowParts : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        form->HistoryLocationText = configDir.filePath(QStringLiteral("history.sqlite"));
        form->ChooseHistoryDevice = [](const QStringList&, const QString&) {
            return QStringLiteral("ПС 7");
        };
        form->ChooseHistoryRange = [](const std::vector<history::DeviceSummary>& devices) {
            return std::optional<HistoryChoice>(
                {devices.at(0).name, QDate(2020, 1, 1), QDate(2030, 1, 1)});
        };
    }
};

// The program itself, to its first frame, with the dynamic loader naming every object it loads.
TEST(WindowPartsAlone, TheFirstFrameLoadsNeitherTheChartsNorTheHistory) {
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("ro-zidave"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZIDAVE_APP_PATH), program));
    QProcess window;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       folder.filePath(QStringLiteral("config")));
    window.setProcessEnvironment(environment);
    window.setProcessChannelMode(QProcess::MergedChannels);
    window.start(program, {QStringLiteral("--quit-after-first-frame")});
    ASSERT_TRUE(window.waitForFinished(60000));
    const QString loaded = QString::fromUtf8(window.readAll());
    ASSERT_EQ(window.exitCode(), 0) << loaded.toStdString();
    if (!loaded.contains(QStringLiteral("file=")))
        GTEST_SKIP() << "the dynamic loader does not name what it loads (LD_DEBUG=files)";
    EXPECT_TRUE(loaded.contains(QStringLiteral("/libQt6Widgets.so")));
    // Nor an image plugin, an icon engine or the SVG renderer: its pictures are PNG.
    for (const char* library :
         {"libQt6Charts.so", "libQt6Sql.so", "libpq.so", "libsqlite3.so", "zidave-charts.so",
          "zidave-history.so", "libQt6Svg.so", "imageformats/", "iconengines/"})
        EXPECT_FALSE(loaded.contains(u'/' + QLatin1String(library))) << library;
}

// Nor does it start a thread: neither the serial driver's, which waits for a transaction, nor
// Qt's painting pool, which takes a translucent line of a hundred pixels or more and costs a
// hand-over to other threads and back for each.
TEST(WindowPartsAlone, TheFirstFrameStartsNoThread) {
    QTemporaryDir folder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       folder.filePath(QStringLiteral("config")));
    const testsupport::CloneTrace trace = testsupport::traceClones(
        QStringLiteral(ZIDAVE_APP_PATH), {QStringLiteral("--quit-after-first-frame")}, environment);
    if (!trace.cannotTrace.isEmpty())
        GTEST_SKIP() << trace.cannotTrace.toStdString();
    ASSERT_EQ(trace.exitCode, 0) << trace.output.toStdString();
    EXPECT_FALSE(trace.calls.contains("CLONE_THREAD")) << trace.calls.toStdString();
}

TEST_F(WindowParts, TheFirstGraphsLoadTheChartModuleAndShowTheChannelsSummary) {
    showWindow();
    EXPECT_FALSE(mapped("zidave-charts.so"));
    form->N14->trigger();
    ASSERT_TRUE(form->ChartWindow) << newestMessage().toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->ChartWindow));
    EXPECT_TRUE(mapped("zidave-charts.so"));
    EXPECT_TRUE(mapped("libQt6Charts.so"));
    bool chartView = false;
    for (const QWidget* child : form->ChartWindow->findChildren<QWidget*>())
        chartView = chartView || child->inherits("QChartView");
    EXPECT_TRUE(chartView);
    const auto* summary =
        form->ChartWindow->findChild<QTableWidget*>(QStringLiteral("SummaryTable"));
    ASSERT_TRUE(summary);
    ASSERT_TRUE(summary->item(0, 0));
    EXPECT_FALSE(summary->item(0, 0)->text().isEmpty());
}

TEST_F(WindowParts, TheFirstUseOfTheHistoryLoadsItsModuleAndKeepsAndOpensARead) {
    showWindow();
    EXPECT_FALSE(mapped("zidave-history.so"));
    // The write and the load run on a thread of their own; their lines come when they are over.
    const auto over = [this] { return form->HistoryJob() == THistoryJob::None; };
    form->N15->trigger();
    ASSERT_TRUE(QTest::qWaitFor(over, 20000));
    EXPECT_TRUE(newestMessage().endsWith("Сохранено в историю: ПС 7, новых событий 0."))
        << newestMessage().toStdString();
    EXPECT_TRUE(mapped("zidave-history.so"));
    EXPECT_TRUE(mapped("libQt6Sql.so"));
    form->N16->trigger();
    ASSERT_TRUE(QTest::qWaitFor(over, 20000));
    EXPECT_TRUE(newestMessage().endsWith("Загружено из истории: ПС 7, 01.01.2020 - 01.01.2030."))
        << newestMessage().toStdString();
}

// Run by the next test, from a copy of this binary in a folder without the modules.
TEST_F(WindowParts, AMissingModuleIsNamedInTheMessageLine) {
    if (!qEnvironmentVariableIsSet(WithoutModules))
        GTEST_SKIP() << "runs in a copy of the test without the modules beside it";
    showWindow();
    form->N14->trigger();
    EXPECT_FALSE(form->ChartWindow);
    EXPECT_TRUE(newestMessage().contains(" Не могу загрузить модуль zidave-charts.so: нет "))
        << newestMessage().toStdString();
    EXPECT_EQ(newestImage(), 1);
    form->N15->trigger();
    EXPECT_TRUE(newestMessage().contains(
        " Не могу открыть историю: Не могу загрузить модуль zidave-history.so: нет "))
        << newestMessage().toStdString();
}

TEST(WindowPartsAlone, AProgramWithoutItsModulesStartsAndSaysWhichIsMissing) {
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("window_parts_test"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/proc/self/exe"), copy));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(WithoutModules), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(
        copy, {QStringLiteral("--gtest_filter=WindowParts.AMissingModuleIsNamedInTheMessageLine")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test."))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("SKIPPED"))) << output.toStdString();
}

} // namespace
