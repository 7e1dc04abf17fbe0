// Whether a device path can be used, and what the operator is offered.
#include "serial/SerialDevices.h"
#include "sim/SimDevice.h"
#include "tests/support/NamedCases.h"
#include "tests/support/UnprivilegedUser.h"

#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using devices::DeviceState;
using named::PrintTo;

TEST(SerialDevices, APathThatDoesNotExistIsNotFound) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const QString& path :
         {folder.filePath("ttyUSB9"), QStringLiteral("/dev/null/ttyS0"), QString()}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(devices::checkDevice(path).state, DeviceState::NotFound);
    }
}

TEST(SerialDevices, ASimulatorTerminalIsReadyAndInUseWhileOpen) {
    sim::Device device(sim::Options{});
    std::string error;
    ASSERT_TRUE(device.start(error)) << error;
    const QString path = QString::fromStdString(device.slavePath());
    EXPECT_EQ(devices::checkDevice(path).state, DeviceState::Ready);

    QSerialPort holder;
    holder.setPortName(path);
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite)) << holder.errorString().toStdString();
    EXPECT_EQ(devices::checkDevice(path).state, DeviceState::InUse);
    holder.close();
    EXPECT_EQ(devices::checkDevice(path).state, DeviceState::Ready);
}

TEST(SerialDevices, AFileThatIsNoTerminalIsUnusableWithTheReason) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath("plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const devices::DeviceCheck check = devices::checkDevice(file.fileName());
    EXPECT_EQ(check.state, DeviceState::Unusable);
    EXPECT_FALSE(check.detail.isEmpty());
}

struct RightsCase {
    const char* name;
    const char* group; // the device's group
    mode_t mode;
    bool groupMayUse;
    const char* advice; // in the status text
};

class DeviceRights : public testing::TestWithParam<RightsCase> {};

// Joining the group is offered only where it would let the user in.
TEST_P(DeviceRights, TheAdviceIsTheOneThatWouldHelp) {
    const group* owner = ::getgrnam(GetParam().group);
    if (owner == nullptr)
        GTEST_SKIP() << "there is no group " << GetParam().group;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(UnprivilegedUser::openToEveryone(folder.path()));
    QFile device(folder.filePath("ttyACM0"));
    ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    device.close();
    const QByteArray path = QFile::encodeName(device.fileName());
    if (::chown(path.constData(), 0, owner->gr_gid) != 0)
        GTEST_SKIP() << "needs root to give the device root as owner and the group "
                     << GetParam().group;
    ASSERT_EQ(::chmod(path.constData(), GetParam().mode), 0);

    UnprivilegedUser nobody;
    if (!nobody.active())
        GTEST_SKIP() << "needs a device that this user may not open: "
                     << nobody.reason().toStdString();
    if (!QFileInfo::exists(device.fileName()))
        GTEST_SKIP() << "the user nobody cannot reach the temporary folder "
                     << folder.path().toStdString();
    const devices::DeviceCheck check = devices::checkDevice(device.fileName());
    EXPECT_EQ(check.state, DeviceState::NoPermission);
    EXPECT_EQ(check.group, QString::fromLocal8Bit(GetParam().group));
    EXPECT_EQ(check.owner, QStringLiteral("root"));
    EXPECT_EQ(check.groupMayUse, GetParam().groupMayUse);
    const QString text = devices::deviceStatusText(check);
    EXPECT_TRUE(text.contains(QString::fromUtf8(GetParam().advice))) << text.toStdString();
    EXPECT_EQ(text.contains(QStringLiteral("usermod")), GetParam().groupMayUse)
        << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DeviceRights,
    testing::Values(RightsCase{"group_reads_and_writes", "dialout", 0660, true,
                               "sudo usermod -aG dialout $USER"},
                    RightsCase{"group_only_reads", "dialout", 0640, false, "только root"},
                    RightsCase{"owner_only", "root", 0600, false, "правилом udev"}),
    named::CaseName{});

TEST(SerialDevices, StatusTextsTellTheStatesApart) {
    const devices::DeviceCheck checks[] = {{DeviceState::Ready, {}, {}},
                                           {DeviceState::NotFound, {}, {}},
                                           {DeviceState::NoPermission, "dialout", {}, true},
                                           {DeviceState::NoPermission, "root", {}, false, "root"},
                                           {DeviceState::InUse, {}, {}},
                                           {DeviceState::Unusable, {}, "Input/output error"}};
    QStringList texts;
    for (const auto& check : checks)
        texts.append(devices::deviceStatusText(check));
    EXPECT_EQ(texts.size(), QSet<QString>(texts.begin(), texts.end()).size())
        << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts[2].contains("sudo usermod -aG dialout $USER"));
    EXPECT_TRUE(texts[2].contains("dialout:"));
    EXPECT_FALSE(texts[3].contains("usermod")) << texts[3].toStdString();
    EXPECT_TRUE(texts[5].endsWith("Input/output error"));
}

TEST(SerialDevices, StableNamesAreOfferedAsTheyAre) {
    QTemporaryDir byId;
    ASSERT_TRUE(byId.isValid());
    const QString usb = byId.filePath("usb-FTDI_FT232R_A1-if00-port0");
    const QString gone = byId.filePath("usb-Prolific_2303-if00-port0");
    ASSERT_TRUE(QFile::link("/dev/null", usb));
    ASSERT_TRUE(QFile::link(byId.filePath("no-such-device"), gone));
    const QStringList offered = devices::presentSerialDevices(byId.path());
    EXPECT_TRUE(offered.contains(usb));
    EXPECT_TRUE(offered.contains(gone));
    EXPECT_EQ(offered.size(), QSet<QString>(offered.begin(), offered.end()).size());
    EXPECT_FALSE(devices::presentSerialDevices(byId.filePath("absent")).contains(usb));
}

} // namespace
