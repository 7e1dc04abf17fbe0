// Config.ini against a real driver: reading at start-up, writing at exit, and where it lives.
#include "config/ConfigFile.h"
#include "DriverValues.h"
#include "config/ConfigLocation.h"
#include "config/DriverBinding.h"
#include "serial/ComDriver.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/UnprivilegedUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>

namespace {

// What a driver holds before any load. The order is port number, baud rate, stop bit, parity,
// transmit control, wait time; stop bit precedes parity here, while the saved file has them the
// other way round.
constexpr DriverValues Construction{0, 57600, 0, 0, 1, 500};

// GoogleTest builds a new fixture for each test, so each starts with an empty folder of its own
// and no Config.ini.
class ConfigFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Folder.isValid()); }

    QString path() const { return Folder.filePath("Config.ini"); }
    // A failed ASSERT leaves this helper but not the test that called it, which then goes on with
    // whatever file is there.
    void write(const QByteArray& bytes) const {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // A file that cannot be opened reads as empty, the same as an empty one.
    QByteArray written() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir Folder;
    // Keeps ZIDAVE_COMn out of the way of the mappings under test.
    ScopedEnvironment NoCom1{"ZIDAVE_COM1", std::nullopt};
    // The mapping test sets this variable again in its own body; that inner scope ends before this
    // member is destroyed.
    ScopedEnvironment NoCom3{"ZIDAVE_COM3", std::nullopt};
};

// The first two lines are given in hex so that the encoding of this source cannot alter their
// bytes. Lines end in CR LF, as in a saved file.
const QByteArray HeaderOnly =
    QByteArray::fromHex("d4e0e9eb20ede0f1f2f0eee5ea20eaeeedf4e8e3f3f0e0f2eef0e0") + "\r\n" +
    QByteArray::fromHex("cde0f1f2f0eee9eae820efeef0f2e0") + "\r\n" +
    "-----------------------------\r\n";

TEST_F(ConfigFile, StartUpAndExitGiveTheDriverAndTheFileTheirValues) {
    // A missing file leaves parity 0 and transmit control 1, but a file without those keys sets
    // both to 2. In the last row the port number keeps its low 8 bits, 258 - 256 = 2, and the wait
    // time its low 16, 70000 - 65536 = 4464; $C is hexadecimal 12, the index of 115200. That row
    // also shows that bare LF endings and a missing header are accepted.
    const struct {
        const char* name;
        std::optional<QByteArray> file; // none: there is no Config.ini
        config::LoadOutcome outcome;
        DriverValues afterLoad;
        // A run of neighbouring lines, so their order and line ends are checked too. Index 20
        // comes back as 11, the index of the rate that stayed in force.
        QByteArray settingLinesAtExit;
    } cases[] = {
        {"no file keeps the construction values", std::nullopt, config::LoadOutcome::NoFile,
         Construction,
         "PortNomber=0\r\nPortBaud=11\r\nPortParity=0\r\nPortStopBit=0\r\nTransmitControl=1\r\n"
         "WaitTime=500\r\n"},
        {"header only gives the defaults",
         HeaderOnly,
         config::LoadOutcome::Loaded,
         {0, 57600, 0, 2, 2, 500},
         "PortNomber=0\r\nPortBaud=11\r\nPortParity=2\r\nPortStopBit=0\r\nTransmitControl=2\r\n"
         "WaitTime=500\r\n"},
        {"lower-case key",
         HeaderOnly + "portbaud=9\r\n",
         config::LoadOutcome::Loaded,
         {0, 38400, 0, 2, 2, 500},
         "PortBaud=9\r\n"},
        {"baud index beyond the table leaves the rate",
         HeaderOnly + "PortBaud=20\r\n",
         config::LoadOutcome::Loaded,
         {0, 57600, 0, 2, 2, 500},
         "PortBaud=11\r\n"},
        {"every key, narrowed",
         "PortNomber=258\nPortBaud=$C\nPortStopBit=2\nPortParity=1\nTransmitControl=3\n"
         "WaitTime=70000\n",
         config::LoadOutcome::Loaded,
         {2, 115200, 2, 1, 3, 4464},
         "PortNomber=2\r\nPortBaud=12\r\nPortParity=1\r\nPortStopBit=2\r\nTransmitControl=3\r\n"
         "WaitTime=4464\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass ends by saving a Config.ini, which a row without a file would otherwise load.
        QFile::remove(path());
        if (c.file)
            write(*c.file);
        // A new driver for each row, since a load that finds no file keeps whatever the driver
        // already held.
        TComDriver driver;
        QString reason;
        EXPECT_EQ(config::load(path(), driver, reason), c.outcome);
        EXPECT_EQ(valuesOf(driver), c.afterLoad);
        ASSERT_TRUE(config::save(path(), driver, reason)) << reason.toStdString();
        const QByteArray atExit = written();
        EXPECT_TRUE(atExit.contains(c.settingLinesAtExit)) << atExit.toStdString();
        // The row's lines check the wording; this checks that save adds nothing to the bytes of
        // image and drops none.
        EXPECT_EQ(atExit, config::image(driver));
    }
}

TEST_F(ConfigFile, FirstStartWritesThe220ByteFile) {
    TComDriver driver;
    QString reason;
    ASSERT_EQ(config::load(path(), driver, reason), config::LoadOutcome::NoFile);
    ASSERT_TRUE(config::save(path(), driver, reason));
    const QByteArray bytes = written();
    // The size holds for the construction values; a wait time of four digits would add one byte.
    EXPECT_EQ(bytes.size(), 220);
    EXPECT_TRUE(bytes.startsWith(HeaderOnly));
}

TEST_F(ConfigFile, ExitReplacesTheWholeOldFile) {
    // The long filler line makes the old file far larger than the new one, so a save that
    // overwrote it without cutting it short would leave a tail.
    write(HeaderOnly + QByteArray(4000, ';') + "\r\nPortNomber=1\r\n");
    TComDriver driver;
    QString reason;
    ASSERT_EQ(config::load(path(), driver, reason), config::LoadOutcome::Loaded);
    ASSERT_TRUE(config::save(path(), driver, reason));
    EXPECT_EQ(written(), config::image(driver));
    EXPECT_LT(written().size(), 240);
}

// The inode number shows whether a save wrote at all: equal bytes must keep the file, changed ones
// must bring a new file.
TEST_F(ConfigFile, AnExitThatChangedNothingLeavesTheFileAsItIs) {
    TComDriver driver;
    QString reason;
    ASSERT_TRUE(config::save(path(), driver, reason));
    struct stat first {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &first), 0);
    ASSERT_TRUE(config::save(path(), driver, reason));
    struct stat same {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &same), 0);
    // A write replaces the file through a new one beside it.
    EXPECT_EQ(same.st_ino, first.st_ino);
    driver.WaitTime = 777;
    ASSERT_TRUE(config::save(path(), driver, reason));
    struct stat changed {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &changed), 0);
    // The new file is made while the old one still exists, so the two cannot share an inode
    // number.
    EXPECT_NE(changed.st_ino, first.st_ino);
    EXPECT_EQ(written(), config::image(driver));
    EXPECT_TRUE(written().contains("WaitTime=777"));
}

TEST_F(ConfigFile, AnUnreadableFileLeavesTheDriverAndGivesTheReason) {
    // A folder in the file's place cannot be read by anyone, root included.
    ASSERT_TRUE(QDir(Folder.path()).mkdir("Config.ini"));
    TComDriver driver;
    QString reason;
    EXPECT_EQ(config::load(path(), driver, reason), config::LoadOutcome::Unreadable);
    EXPECT_FALSE(reason.isEmpty());
    // A failed load must not apply defaults either: parity would then be 2 instead of 0.
    EXPECT_EQ(valuesOf(driver), Construction);
}

TEST_F(ConfigFile, AFileLargerThan64KiBIsRefusedWithItsSizeAndAFifoDoesNotWait) {
    // One byte over the limit, and nothing but line breaks, so the size is the sole ground for
    // refusal.
    write(QByteArray(64 * 1024 + 1, '\n'));
    TComDriver driver;
    QString reason;
    EXPECT_EQ(config::load(path(), driver, reason), config::LoadOutcome::Unreadable);
    EXPECT_EQ(reason, QStringLiteral("it is 65537 bytes, more than the 65536 bytes it can be"));
    EXPECT_EQ(valuesOf(driver), Construction);

    const QString fifo = Folder.filePath("fifo.ini");
    // An ordinary blocking open of a FIFO for reading waits until a writer appears, so a load that
    // did this would hang the test here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    // No writer: an empty Config.ini, every key at its default.
    EXPECT_EQ(config::load(fifo, driver, reason), config::LoadOutcome::Loaded);
}

TEST_F(ConfigFile, ALinkedConfigIniIsWrittenThroughTheLink) {
    const QString target = Folder.filePath("shared.ini");
    // The target does not exist yet, so the link dangles and the save has to create the file it
    // points to.
    ASSERT_TRUE(QFile::link(target, path()));
    TComDriver driver;
    QString reason;
    ASSERT_TRUE(config::save(path(), driver, reason)) << reason.toStdString();
    // Renaming a new file over the path itself would have replaced the link with a plain file.
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    EXPECT_EQ(QFileInfo(target).size(), 220);
}

TEST_F(ConfigFile, AFileThatCannotBeWrittenGivesTheReason) {
    TComDriver driver;
    QString reason;
    // /dev/null is not a folder, so nothing can be created below it, even by root.
    EXPECT_FALSE(config::save("/dev/null/ro-zidave/Config.ini", driver, reason));
    EXPECT_FALSE(reason.isEmpty());
}

TEST_F(ConfigFile, SavingCreatesTheFallbackFolder) {
    // Neither config-home nor ro-zidave exists, so more than one level has to be created.
    const QString nested = Folder.filePath("config-home/ro-zidave/Config.ini");
    TComDriver driver;
    QString reason;
    ASSERT_TRUE(config::save(nested, driver, reason)) << reason.toStdString();
    EXPECT_EQ(QFileInfo(nested).size(), 220);
}

TEST_F(ConfigFile, AMappingIsReadIntoTheDriverAndWrittenBack) {
    write(HeaderOnly + "\r\nCOM3=/dev/pts/42\r\n");
    TComDriver driver;
    QString reason;
    ASSERT_EQ(config::load(path(), driver, reason), config::LoadOutcome::Loaded);
    // Ports count from zero, so COM3 is number 2. COM1, number 0, has no mapping and keeps its
    // built-in device.
    EXPECT_EQ(driver.DevicePath(2), "/dev/pts/42");
    EXPECT_EQ(driver.DevicePath(0), "/dev/ttyS0");
    ASSERT_TRUE(config::save(path(), driver, reason));
    EXPECT_TRUE(written().endsWith("-----------------------------\r\nCOM3=/dev/pts/42\r\n"));

    // The environment outranks the file when a device is looked up, yet PortMappings still holds
    // the file's own entry.
    ScopedEnvironment fromEnvironment("ZIDAVE_COM3", QByteArray("/dev/ttyUSB7"));
    TComDriver again;
    ASSERT_EQ(config::load(path(), again, reason), config::LoadOutcome::Loaded);
    EXPECT_EQ(again.DevicePath(2), "/dev/ttyUSB7");
    EXPECT_EQ(again.PortMappings().at(2), "/dev/pts/42");
}

TEST_F(ConfigFile, NoMappingLineWithoutAMapping) {
    TComDriver driver;
    // Choosing COM3 is not mapping it: the number is saved as a setting, and the size stays 220
    // because 2 is one digit, like 0.
    driver.SetPortNumber(2);
    QString reason;
    ASSERT_TRUE(config::save(path(), driver, reason));
    EXPECT_FALSE(written().contains("COM"));
    EXPECT_EQ(written().size(), 220);
}

// Stands in for the places a Config.ini can live: the executable's folder, a home and an XDG
// folder, all below one temporary root.
class ConfigLocation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Root.isValid());
        ASSERT_TRUE(QDir(Root.path()).mkpath("bin"));
        ASSERT_TRUE(QDir(Root.path()).mkpath("home"));
        ASSERT_TRUE(QDir(Root.path()).mkpath("xdg"));
    }
    QString in(const QString& relative) const { return Root.filePath(relative); }

    QTemporaryDir Root;
};

TEST_F(ConfigLocation, BesideAWritableExecutableFolder) {
    // No Config.ini exists in bin; being able to create one there is enough.
    EXPECT_EQ(config::configFilePath(in("bin")), in("bin/Config.ini"));
}

TEST_F(ConfigLocation, ElsewhereWhenTheExecutableFolderCannotTakeIt) {
    // A path below a device file can never become a folder, so this works for root too, whom
    // permissions would not stop.
    const QString missingFolder = "/dev/null/bin";
    // An empty or relative XDG_CONFIG_HOME counts as unset, as the XDG base directory rules have
    // it, and the path falls back to .config under HOME.
    const struct {
        const char* name;
        std::optional<QByteArray> xdgConfigHome;
        QString expected;
    } cases[] = {
        {"XDG_CONFIG_HOME", in("xdg").toUtf8(), in("xdg/ro-zidave/Config.ini")},
        {"no XDG_CONFIG_HOME", std::nullopt, in("home/.config/ro-zidave/Config.ini")},
        {"empty XDG_CONFIG_HOME", QByteArray(), in("home/.config/ro-zidave/Config.ini")},
        {"relative XDG_CONFIG_HOME", QByteArray("xdg"), in("home/.config/ro-zidave/Config.ini")},
    };
    // Keeps the real home folder out of the expected paths.
    ScopedEnvironment home("HOME", in("home").toUtf8());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnvironment xdg("XDG_CONFIG_HOME", c.xdgConfigHome);
        EXPECT_EQ(config::configFilePath(missingFolder), c.expected);
    }
}

TEST_F(ConfigLocation, AReadOnlyExecutableFolderKeepsAConfigIniThatIsThere) {
    // A QTemporaryDir is open to its owner alone, so the other user could not even look inside
    // without this.
    ASSERT_TRUE(UnprivilegedUser::openToEveryone(Root.path()));
    ASSERT_TRUE(QDir(Root.path()).mkpath("with-file"));
    QFile file(in("with-file/Config.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ScopedEnvironment xdg("XDG_CONFIG_HOME", in("xdg").toUtf8());

    // The folders, the file and the variable are prepared above because the user taken on here may
    // not write in them.
    UnprivilegedUser nobody;
    if (!nobody.active())
        GTEST_SKIP() << "needs a folder that this user cannot write: "
                     << nobody.reason().toStdString();
    // A folder higher up can still be closed to that user; bin then looks missing, and the checks
    // below would fail for the wrong reason.
    if (!QFileInfo(in("bin")).isDir())
        GTEST_SKIP() << "the user nobody cannot reach the temporary folder "
                     << Root.path().toStdString();
    // Two folders that cannot be written, told apart by the file alone: an existing Config.ini
    // keeps its place, even an empty one, while bin without one gives way to the XDG folder.
    EXPECT_EQ(config::configFilePath(in("with-file")), in("with-file/Config.ini"));
    EXPECT_EQ(config::configFilePath(in("bin")), in("xdg/ro-zidave/Config.ini"));
}

} // namespace
