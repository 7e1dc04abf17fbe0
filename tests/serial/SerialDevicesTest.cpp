// Whether a device path can be used, and what the operator is offered.
#include "serial/SerialDevices.h"
#include "sim/SimDevice.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EventLoop.h"
#include "tests/support/NamedCases.h"
#include "tests/support/UnprivilegedUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <grp.h>
#include <limits>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace {

using devices::DeviceState;
using named::PrintTo;

// The second path has a device where a folder should be, so the lookup fails in another way than
// for a missing name. That and the empty path have to give the same state as a plain absent file.
TEST(SerialDevices, APathThatDoesNotExistIsNotFound) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const QString& path :
         {folder.filePath("ttyUSB9"), QStringLiteral("/dev/null/ttyS0"), QString()}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(devices::checkDevice(path).state, DeviceState::NotFound);
    }
}

// A folder with its own character devices, their sysfs entries and a lock folder. The nodes
// have the numbers of /dev/full, which may be opened and held safely.
class FakeSystem {
public:
    // Only the device numbers and the lock folder are moved into root. A test that also needs a
    // private list of processes sets places.processes itself.
    FakeSystem() {
        places.charDevices = root.filePath("sys/dev/char");
        places.locks = root.filePath("lock");
        QDir().mkpath(places.charDevices);
        QDir().mkpath(places.locks);
    }
    // A node of the class that sysfs names in classFolder ("tty" or "mem"); type as 8250 gives it.
    QString makeNode(const QString& name, const QString& classFolder, const char* type = "4") {
        // makeNode("ttyFAKE0", "tty") makes sys/devices/platform/tty/ttyFAKE0 with its type file,
        // and the link sys/dev/char/1:7 to that folder. The link is named after the node's major
        // and minor number, which is how a check gets from a device file to its sysfs entry.
        const QString device = root.filePath("sys/devices/platform/" + classFolder + "/" + name);
        QDir().mkpath(device);
        QFile typeFile(device + "/type");
        if (typeFile.open(QIODevice::WriteOnly))
            typeFile.write(type);
        // QFile::link does not replace an existing name. As every node here has the same number,
        // the link has to go first, and after a second call 1:7 stands for the newest node only.
        QFile::remove(places.charDevices + "/1:7");
        QFile::link(device, places.charDevices + "/1:7");
        QString node = root.filePath(name);
        // Making a device node takes root's rights. The result is kept instead of asserted, so
        // that each test can skip itself where it runs as an ordinary user.
        made = ::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0600, makedev(1, 7)) == 0;
        return node;
    }
    // Opening for writing empties the file, so a second call for the same name replaces the owner.
    // A failed ASSERT here leaves only this function: the test is marked as failed but goes on.
    void lock(const QString& name, const QByteArray& content) {
        QFile lockFile(places.locks + "/LCK.." + name);
        ASSERT_TRUE(lockFile.open(QIODevice::WriteOnly));
        lockFile.write(content);
    }

    QTemporaryDir root;
    devices::SystemPlaces places;
    bool made = false;
};

TEST(SerialDevices, ASerialDeviceIsInUseWhileAnotherProcessHoldsItOrALiveLockNamesIt) {
    FakeSystem system;
    const QString node = system.makeNode("ttyFAKE0", "tty");
    if (!system.made)
        GTEST_SKIP() << "mknod needs root";
    // Tests that run beside this one hold nodes of /dev/full's numbers too: only the holder
    // started here is in the list of processes.
    system.places.processes = system.root.filePath("proc");
    QDir().mkpath(system.places.processes);
    // The starting point: with no holder and no lock the node is Ready, so a later InUse can only
    // come from what the test adds.
    EXPECT_EQ(devices::checkDevice(node, system.places).state, DeviceState::Ready);
    {
        // The shell opens the node as its standard input ($0 is the node's path) and exec turns
        // the shell itself into sleep. The process that holds the node therefore keeps the pid
        // that holder reports.
        testsupport::ChildProcess holder("/bin/sh", {"-c", "exec sleep 30 <\"$0\"", node});
        const QString pid = QString::number(holder.pid());
        // The private process folder gets one entry, named by the pid as in /proc, which leads to
        // the real entry of the holder.
        ASSERT_TRUE(QFile::link("/proc/" + pid, system.places.processes + "/" + pid));
        devices::DeviceCheck check;
        // The child opens the node some time after it is started, so the check is repeated until
        // it sees the holder. The last result stays in check for the look at the holder's name.
        ASSERT_TRUE(spinUntil(
            [&] {
                check = devices::checkDevice(node, system.places);
                return check.state == DeviceState::InUse;
            },
            std::chrono::seconds(5)));
        // Only the end of the text is compared, for example "(pid 1234)", since what stands before
        // it depends on the program that holds the node.
        EXPECT_TRUE(check.holder.endsWith("(pid " + pid + ")")) << check.holder.toStdString();
    }
    // The holder went out of scope with the block, but its link still lies in the process folder.
    // An entry that leads to no process must not keep the device in use.
    EXPECT_EQ(devices::checkDevice(node, system.places).state, DeviceState::Ready);

    // Process 1 lives as long as the system does, so this owner is alive. The blanks before the
    // number have to be skipped when the lock is read.
    system.lock("ttyFAKE0", "      1\n");
    EXPECT_EQ(devices::checkDevice(node, system.places).state, DeviceState::InUse);
    // A lock whose owner is gone, or that this program holds, does not count.
    system.lock("ttyFAKE0", QByteArray::number(std::numeric_limits<int>::max()) + "\n");
    // The lock names process 2147483647, which is far above the highest pid that Linux gives out,
    // so its owner cannot exist.
    EXPECT_EQ(devices::checkDevice(node, system.places).state, DeviceState::Ready);
    // The second line shows that text after the pid must not spoil reading the number.
    system.lock("ttyFAKE0", QByteArray::number(::getpid()) + "\nro-zidave\n");
    EXPECT_EQ(devices::checkDevice(node, system.places).state, DeviceState::Ready);
}

TEST(SerialDevices, APseudoTerminalIsReadyWhileItsFarSideHoldsIt) {
    sim::Device device(sim::Options{});
    std::string error;
    ASSERT_TRUE(device.start(error)) << error;
    const QString path = QString::fromStdString(device.slavePath());
    // This check runs on a real terminal path and without the folders of a FakeSystem, so it needs
    // no root.
    EXPECT_EQ(devices::checkDevice(path).state, DeviceState::Ready);
}

TEST(SerialDevices, WhatIsNoTerminalIsNotASerialDevice) {
    FakeSystem system;
    QFile file(system.root.filePath("plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A regular file, a folder and a character device that is no terminal: being a character
    // device is not enough to count as serial.
    for (const QString& path : {file.fileName(), system.root.path(), QStringLiteral("/dev/null")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(devices::checkDevice(path).state, DeviceState::NotSerial);
    }
    // This node has the same number and the same type file as the serial one in the test above.
    // Apart from the name only the class folder differs, so "mem" instead of "tty" has to decide.
    const QString node = system.makeNode("full", "mem");
    if (!system.made)
        GTEST_SKIP() << "mknod needs root";
    EXPECT_EQ(devices::checkDevice(node, system.places).state, DeviceState::NotSerial);
}

TEST(SerialDevices, APortWithoutItsUartIsNotFound) {
    FakeSystem system;
    // The node and its sysfs entry both exist here. Type 0 is what the 8250 driver tells for a
    // port without a chip, and that alone has to turn the answer into NotFound. The line break is
    // there as in a real sysfs file.
    const QString node = system.makeNode("ttyS10", "tty", "0\n");
    if (!system.made)
        GTEST_SKIP() << "mknod needs root";
    EXPECT_EQ(devices::checkDevice(node, system.places).state, DeviceState::NotFound);
}

// One device file's rights and what the user should be told about them. groupMayUse is true only
// where the mode lets the group both read and write.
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
    // getgrnam gives null for an unknown group, and otherwise a pointer to storage that a later
    // group lookup may overwrite. The group's number is therefore used before checkDevice is
    // called.
    const group* owner = ::getgrnam(GetParam().group);
    if (owner == nullptr)
        GTEST_SKIP() << "there is no group " << GetParam().group;
    FakeSystem system;
    const QString node = system.makeNode("ttyACM0", "tty");
    if (!system.made)
        GTEST_SKIP() << "mknod needs root";
    // QTemporaryDir makes its folder for the owner alone. Without this step the unprivileged user
    // could not reach the node at all, and the rights of the node itself would not be what is
    // tested.
    ASSERT_TRUE(UnprivilegedUser::openToEveryone(system.root.path()));
    const QByteArray path = QFile::encodeName(node);
    ASSERT_EQ(::chown(path.constData(), 0, owner->gr_gid), 0);
    // chmod sets the mode exactly, whereas the mode given to mknod is cut by the umask.
    ASSERT_EQ(::chmod(path.constData(), GetParam().mode), 0);

    // All that needs root, such as mknod and chown, has to be done before this line. Being
    // declared after system, this object is also destroyed before the temporary folder is removed.
    UnprivilegedUser nobody;
    if (!nobody.active())
        GTEST_SKIP() << "needs a device that this user may not open: "
                     << nobody.reason().toStdString();
    // A folder further up may still be closed to this user. The node would then look absent and
    // the check could not answer NoPermission, so the case is skipped.
    if (!QFileInfo::exists(node))
        GTEST_SKIP() << "the user nobody cannot reach the temporary folder "
                     << system.root.path().toStdString();
    const devices::DeviceCheck check = devices::checkDevice(node, system.places);
    EXPECT_EQ(check.state, DeviceState::NoPermission);
    EXPECT_EQ(check.group, QString::fromLocal8Bit(GetParam().group));
    EXPECT_EQ(check.owner, QStringLiteral("root"));
    EXPECT_EQ(check.groupMayUse, GetParam().groupMayUse);
    const QString text = devices::deviceStatusText(check);
    EXPECT_TRUE(text.contains(QString::fromUtf8(GetParam().advice))) << text.toStdString();
    // Comparing the two truth values tests both directions: the usermod command has to be there
    // when joining the group helps, and has to be missing when it does not.
    EXPECT_EQ(text.contains(QStringLiteral("usermod")), GetParam().groupMayUse)
        << text.toStdString();
}

// With 0660 a member of dialout may read and write, so joining is the advice. With 0640 a member
// could only read, and with 0600 the group gets nothing, so both texts must point elsewhere.
INSTANTIATE_TEST_SUITE_P(
    Modes, DeviceRights,
    testing::Values(RightsCase{"group_reads_and_writes", "dialout", 0660, true,
                               "sudo usermod -aG dialout $USER"},
                    RightsCase{"group_only_reads", "dialout", 0640, false, "только у root"},
                    RightsCase{"owner_only", "root", 0600, false, "правилом udev"}),
    named::CaseName{});

TEST(SerialDevices, StatusTextsTellTheStatesApart) {
    // Two entries share the state NoPermission and differ in group, groupMayUse and owner, so the
    // text has to depend on more than the state. The checks below use positions in this list: 2
    // and 3 are these two, 6 is the last.
    const devices::DeviceCheck checks[] = {{DeviceState::Ready, {}, {}},
                                           {DeviceState::NotFound, {}, {}},
                                           {DeviceState::NoPermission, "dialout", {}, true},
                                           {DeviceState::NoPermission, "root", {}, false, "root"},
                                           {DeviceState::InUse, {}, {}},
                                           {DeviceState::NotSerial, {}, {}},
                                           {DeviceState::Unusable, {}, "Input/output error"}};
    QStringList texts;
    for (const auto& check : checks)
        texts.append(devices::deviceStatusText(check));
    // A set drops equal texts, so the sizes agree only if all seven differ.
    EXPECT_EQ(texts.size(), QSet<QString>(texts.begin(), texts.end()).size())
        << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts[2].contains("sudo usermod -aG dialout $USER"));
    EXPECT_TRUE(texts[2].contains("dialout:"));
    EXPECT_FALSE(texts[3].contains("usermod")) << texts[3].toStdString();
    EXPECT_TRUE(texts[6].endsWith("Input/output error"));
}

TEST(SerialDevices, StableNamesAreOfferedAsTheyAre) {
    QTemporaryDir byId;
    ASSERT_TRUE(byId.isValid());
    const QString usb = byId.filePath("usb-FTDI_FT232R_A1-if00-port0");
    const QString gone = byId.filePath("usb-Prolific_2303-if00-port0");
    // Neither link leads to a serial port: one ends at /dev/null and the other at nothing. Both
    // must be offered under their own names, so the target is not judged here.
    ASSERT_TRUE(QFile::link("/dev/null", usb));
    ASSERT_TRUE(QFile::link(byId.filePath("no-such-device"), gone));
    // Only the folder of stable names is replaced. Ports of the machine running the test may be in
    // the list as well, hence contains instead of a comparison of the whole list.
    devices::PortPlaces places;
    places.stableNames = byId.path();
    const QStringList offered = devices::presentSerialDevices(places);
    EXPECT_TRUE(offered.contains(usb));
    EXPECT_TRUE(offered.contains(gone));
    EXPECT_EQ(offered.size(), QSet<QString>(offered.begin(), offered.end()).size());
    // A folder that does not exist has to be accepted and simply adds no names.
    places.stableNames = byId.filePath("absent");
    EXPECT_FALSE(devices::presentSerialDevices(places).contains(usb));
}

// A terminal of the kernel's list as its folder shows it: whether a device stands behind it, the
// chip type a UART port tells (empty: no such file), and whether its device file is there.
struct Terminal {
    const char* name;
    bool device;
    const char* chipType;
    // True unless a row says otherwise, so only a terminal without a device file has to spell it
    // out.
    bool deviceFile = true;
};

// The ASSERT macros return from this helper only, which is why it returns void. A failure marks
// the calling test as failed without stopping it.
void makeTerminals(const QDir& terminals, const QDir& deviceFiles,
                   const std::vector<Terminal>& list) {
    for (const Terminal& t : list) {
        const QString name = QString::fromLatin1(t.name);
        ASSERT_TRUE(terminals.mkpath(name));
        const QDir terminal(terminals.filePath(name));
        if (t.device) {
            ASSERT_TRUE(terminal.mkdir(QStringLiteral("device")));
        }
        // Looks at the first character: "" makes no type file, while "0\n" does make one that
        // tells of a missing chip.
        if (*t.chipType) {
            QFile type(terminal.filePath(QStringLiteral("type")));
            ASSERT_TRUE(type.open(QIODevice::WriteOnly));
            type.write(t.chipType);
        }
        if (t.deviceFile) {
            // An empty regular file is enough to stand for the device file, as the list asks only
            // whether it is there.
            QFile file(deviceFiles.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
}

TEST(SerialDevices, TheKernelsSerialPortsAreOfferedWithoutConsolesOrMissingChips) {
    QTemporaryDir system;
    ASSERT_TRUE(system.isValid());
    // The folder of stable names is never made, so every name in the result comes from the
    // terminals.
    devices::PortPlaces places{system.filePath("class/tty"), system.filePath("dev"),
                               system.filePath("dev/serial/by-id")};
    ASSERT_TRUE(QDir().mkpath(places.terminals));
    ASSERT_TRUE(QDir().mkpath(places.deviceFiles));
    // The first three have no device behind them, ttyS1 has no chip and ttyUSB1 has no device
    // file, which leaves four. rfcomm0 has no device either and differs from tty0 only in its
    // name, so the name has to let it in.
    makeTerminals(QDir(places.terminals), QDir(places.deviceFiles),
                  {{"console", false, ""},
                   {"ptmx", false, ""},
                   {"tty0", false, ""},
                   {"ttyS0", true, "4\n"},
                   {"ttyS1", true, "0\n"},
                   {"ttyUSB0", true, ""},
                   {"ttyACM0", true, ""},
                   {"ttyUSB1", true, "", false},
                   {"rfcomm0", false, ""}});
    const QString dev = places.deviceFiles + u'/';
    // Comparing whole lists fixes the order too: full paths, sorted by name.
    EXPECT_EQ(devices::presentSerialDevices(places),
              QStringList({dev + "rfcomm0", dev + "ttyACM0", dev + "ttyS0", dev + "ttyUSB0"}));
}

// The same ports as Qt's own list of this machine's, which asks udev; both are compared on the
// ports this user may open, since Qt leaves out a UART port that it cannot open to ask for its
// chip, which the kernel's list tells without opening it.
TEST(SerialDevices, TheOfferedPortsAreThoseQtListsOfThisMachine) {
    const auto mayOpen = [](const QString& path) {
        return ::access(QFile::encodeName(path).constData(), R_OK | W_OK) == 0;
    };
    QStringList theirs;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        if (mayOpen(port.systemLocation()))
            theirs.append(port.systemLocation());
    }
    // Sorted because the other list is expected in sorted order and the comparison below depends
    // on order.
    theirs.sort();
    QTemporaryDir noStableNames;
    devices::PortPlaces places;
    // Links with stable names would be extra entries that Qt does not list, so this points at a
    // name missing from an empty folder.
    places.stableNames = noStableNames.filePath("absent");
    QStringList ours = devices::presentSerialDevices(places);
    ours.removeIf([&](const QString& path) { return !mayOpen(path); });
    EXPECT_EQ(ours, theirs);
}

} // namespace
