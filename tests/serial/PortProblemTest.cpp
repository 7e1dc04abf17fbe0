// The line that tells why a port could not be opened, and the udev rule it may advise.
#include "serial/PortProblem.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/NamedCases.h"

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <thread>
#include <unistd.h>

namespace {

using named::PrintTo;

struct RuleCase {
    const char* name;
    const char* path;
    const char* rule;
};

class UdevRule : public testing::TestWithParam<RuleCase> {};

// udev matches the kernel name or the adapter's serial, never the name of a link.
TEST_P(UdevRule, NamesWhatUdevCanMatch) {
    EXPECT_EQ(devices::udevRuleFor(QString::fromUtf8(GetParam().path)),
              QString::fromUtf8(GetParam().rule));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, UdevRule,
    testing::Values(
        RuleCase{"kernel_name", "/dev/ttyUSB0",
                 R"(SUBSYSTEM=="tty", KERNEL=="ttyUSB0", GROUP="dialout", MODE="0660")"},
        RuleCase{
            "by_id_port", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0",
            R"(SUBSYSTEM=="tty", ENV{ID_SERIAL}=="FTDI_FT232R_USB_UART_A50285BI", GROUP="dialout", MODE="0660")"},
        RuleCase{
            "by_id_without_port", "/dev/serial/by-id/usb-Prolific_USB-Serial_1234-if00",
            R"(SUBSYSTEM=="tty", ENV{ID_SERIAL}=="Prolific_USB-Serial_1234", GROUP="dialout", MODE="0660")"}),
    named::CaseName{});

TEST(UdevRule, ALinkElsewhereNamesTheKernelNameItLeadsTo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString link = dir.filePath(QStringLiteral("meter"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), link));
    EXPECT_EQ(devices::udevRuleFor(link),
              QStringLiteral(R"(SUBSYSTEM=="tty", KERNEL=="null", GROUP="dialout", MODE="0660")"));
}

TEST(PortOpenProblem, NamesThePortTheDeviceTheReasonAndTheFix) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("ttyUSB9"));
    EXPECT_EQ(devices::portOpenProblem(QStringLiteral("COM2"), missing,
                                       missing + QStringLiteral(": No such file or directory")),
              QStringLiteral("COM2 (%1): No such file or directory; there is no such device")
                  .arg(missing));
    // A link: the device it leads to is named too.
    const QString link = dir.filePath(QStringLiteral("meter"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), link));
    EXPECT_EQ(devices::portOpenProblem(QStringLiteral("COM1"), link, QString()),
              QStringLiteral("COM1 (%1 → /dev/null): it is not a serial device").arg(link));
}

// The far side of a pseudo-terminal holds its own end, so only a lock file tells another user;
// the line names that process.
TEST(PortOpenProblem, APortInUseNamesTheProcessThatHoldsIt) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const QString slave = QString::fromLocal8Bit(::ptsname(master));
    QTemporaryDir locks;
    ASSERT_TRUE(locks.isValid());
    devices::SystemPlaces places;
    places.locks = locks.path();
    testsupport::ChildProcess holder(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("echo $$; exec sleep 30")});
    const std::optional<QString> pid = holder.readLine(5000);
    ASSERT_TRUE(pid);
    QFile lock(locks.filePath(QStringLiteral("LCK..") + slave.section(u'/', -1)));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(pid->toUtf8() + "\n");
    lock.close();
    // The child's name is in /proc once it has run exec.
    QString text;
    for (int attempt = 0; attempt < 100; ++attempt) {
        text = devices::portOpenProblem(QStringLiteral("COM1"), slave, QString(), places);
        if (text.contains(QStringLiteral("sleep")))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(text, QStringLiteral("COM1 (%1): sleep (pid %2) is using it").arg(slave, *pid));
    ::close(master);
}

} // namespace
