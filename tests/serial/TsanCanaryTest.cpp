// The thread sanitizer must see races on the driver's own threads: a deliberate one, run in a
// child with the project's suppressions, has to be reported. Built in the TSan build only.
#include "CompletionProbe.h"
#include "FakeSerialLine.h"
#include "serial/ComDriver.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <chrono>

using namespace std::chrono_literals;

namespace {

// The race itself, run only as the child below: the test thread reads the place in Buffer that
// the driver thread fills next.
TEST(TsanCanary, DISABLED_ReadsTheBufferWhileTheDriverFillsIt) {
    auto script = std::make_shared<FakeLineScript>();
    script->input = FakeLineScript::Input::Trickle;
    TComDriver driver(fakeLineFactory(script));
    driver.WaitTime = 3000;
    CompletionProbe probe(driver);
    ASSERT_TRUE(driver.StartTransaction(1, 0xA0));
    ASSERT_TRUE(spinUntil([&] { return driver.Received > 0; }, 5s));
    // Read from inside Qt's event dispatch, as the window's code runs: a suppression that
    // matched any Qt frame on the stack would hide it. It goes on while the driver writes fifty
    // more bytes, each a chance for the sanitizer to see the race (it keeps only a few accesses
    // of each word), however long a loaded machine keeps the driver's thread waiting.
    unsigned sum = 0;
    bool read = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            const unsigned written = driver.Received + 50u;
            const auto until = std::chrono::steady_clock::now() + 10s;
            while (driver.Received < written && std::chrono::steady_clock::now() < until)
                sum += driver.Buffer[driver.Received + 1]; // the byte the driver writes next
            read = true;
        },
        Qt::QueuedConnection);
    ASSERT_TRUE(spinUntil([&] { return read; }, 5s));
    driver.AbortRequest = 1;
    EXPECT_TRUE(probe.waitFor(1));
    RecordProperty("sum", int(sum));
}

TEST(TsanCanary, ADeliberateRaceOnTheDriversBufferIsReported) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TSAN_OPTIONS"),
                       QStringLiteral("suppressions=" ZIDAVE_SOURCE_DIR
                                      "/tests/sanitizers/tsan.supp:halt_on_error=1:exitcode=66"));
    testsupport::ChildProcess child(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_also_run_disabled_tests"),
         QStringLiteral("--gtest_filter=TsanCanary.DISABLED_ReadsTheBufferWhileTheDriverFillsIt")},
        environment);
    const auto exitCode = child.wait(60000);
    const QByteArray& report = child.errorOutput();
    EXPECT_EQ(exitCode, 66) << report.toStdString();
    EXPECT_TRUE(report.contains("WARNING: ThreadSanitizer: data race")) << report.toStdString();
    EXPECT_TRUE(report.contains("TsanCanary")) << report.toStdString();
}

} // namespace
