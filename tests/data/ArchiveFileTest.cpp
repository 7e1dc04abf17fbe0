/*
 * Pins the byte layout of a saved store and what saving and loading do when the file is damaged,
 * missing, too large or not a regular file. The fixture gives each test a new temporary directory
 * and a new store; the test saves or loads through that store and then compares raw bytes or the
 * store's contents. Damaged files are cut or altered copies of one sample image, so their offsets
 * follow from the layout: a 34-byte settings block, then 16 lists, each a two-byte count followed
 * by its records. A load must take over the whole file or nothing.
 */
#include "StoreFixture.h"
#include "tests/support/FileNodes.h"
#include "tests/support/NamedCases.h"

#include "data/ArchiveFile.h"
#include "data/QV.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using named::PrintTo;

using Bytes = std::vector<uint8_t>;

// A file that can't be opened gives the same empty result as an empty file. The images compared
// with it are not empty, so a missing file still fails the comparison.
Bytes readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

// The ASSERT macros need a void function and leave only this helper when they fail; the calling
// test runs on with the failure recorded.
void writeBytes(const QString& path, const Bytes& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())),
              qint64(bytes.size()));
}

// Saved form of a store with default settings and no records: 10 + 4 * 4 + 4 * 2 = 34 bytes of
// settings, then 16 counts of zero, 66 bytes in all. The floats are 1.0 and the 16-bit values 500,
// both little-endian.
const Bytes EmptyStoreImage = [] {
    Bytes b{0x01, 0x01, 0x5A, 0x5A, 0x5A, 0x5A, 0x6E, 0x6E, 0x6E, 0x6E};
    for (int c = 0; c < 4; ++c)
        b.insert(b.end(), {0x00, 0x00, 0x80, 0x3F});
    for (int c = 0; c < 4; ++c)
        b.insert(b.end(), {0xF4, 0x01});
    // Two bytes for the count of each of the 16 lists.
    b.insert(b.end(), 32, 0x00);
    return b;
}();

class ArchiveFile : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // A store with content of its own, to see that a failed load leaves it alone.
    void fillStore() {
        teststore::fill(store.Archive, 3);
        store.Settings = teststore::unusualSettings();
    }

    // The image of a store with two records in every list and settings of its own.
    static Bytes sampleImage() {
        // Only the address differs from the default settings, so a test can tell loaded settings
        // from those it put into the store itself.
        TArchive archive;
        teststore::fill(archive, 2);
        TSettingsBlock settings;
        settings.DeviceAddress = 42;
        return *archivefile::image(archive, settings);
    }

    // Deletes the directory and its files when the fixture is destroyed, so no test sees another's
    // files.
    QTemporaryDir dir;
    TQV store;
};

TEST_F(ArchiveFile, EmptyStoreIsTheSixtySixByteImage) {
    const QString file = path("empty.qv");
    ASSERT_TRUE(store.SaveToFile(file));
    EXPECT_EQ(readBytes(file), EmptyStoreImage);
}

// Events[5] is list 5 and Daily[2] is list 14, because the daily lists follow the 12 event lists.
// An event record takes 16 bytes and a daily record 40; the gaps after the small fields must be
// written as zero, or equal stores could give different files.
TEST_F(ArchiveFile, RecordImagesAreLittleEndianWithUnusedBytesZero) {
    store.Archive.Events[5].push_back({1.0, 0x12, 0x3456});
    store.Archive.Daily[2].push_back({2.0, 0.5, 0x0102, 0.25, 0xFFFE});
    // The settings and the zero counts of lists 0 to 4.
    Bytes expected(EmptyStoreImage.begin(), EmptyStoreImage.begin() + 34 + 5L * 2);
    expected.insert(expected.end(),
                    {0x01, 0x00, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0x12, 0x00, 0x56, 0x34, 0, 0, 0, 0});
    expected.insert(expected.end(), 6 * 2 + 2 * 2, 0x00); // lists 6..11, 12, 13
    expected.insert(expected.end(),
                    {0x01, 0x00, 0,    0,    0,    0,    0,    0,    0x00, 0x40, 0, 0, 0, 0,
                     0,    0,    0xE0, 0x3F, 0x02, 0x01, 0,    0,    0,    0,    0, 0, 0, 0,
                     0,    0,    0,    0,    0xD0, 0x3F, 0xFE, 0xFF, 0,    0,    0, 0, 0, 0});
    expected.insert(expected.end(), 2, 0x00); // list 15

    const QString file = path("two.qv");
    ASSERT_TRUE(store.SaveToFile(file));
    EXPECT_EQ(readBytes(file), expected);
}

// Clear is needed between the two steps: a load appends, so without it each list would hold its
// records twice.
TEST_F(ArchiveFile, SaveClearLoadGivesEverythingBackInOrder) {
    fillStore();
    const TArchive archive = store.Archive;
    const QString file = path("round.qv");
    ASSERT_TRUE(store.SaveToFile(file));
    store.Clear();
    ASSERT_TRUE(store.LoadFromFile(file));
    EXPECT_EQ(store.Archive, archive);
    EXPECT_EQ(store.Settings, teststore::unusualSettings());
}

// The settings are changed between the two loads; otherwise settings left from the first load
// would look the same as settings replaced by the second.
TEST_F(ArchiveFile, LoadAppendsToPresentRecordsAndReplacesSettings) {
    const QString file = path("sample.qv");
    writeBytes(file, sampleImage());
    TArchive fromFile;
    teststore::fill(fromFile, 2);

    ASSERT_TRUE(store.LoadFromFile(file));
    store.Settings = teststore::unusualSettings();
    ASSERT_TRUE(store.LoadFromFile(file));

    EXPECT_EQ(store.Settings.DeviceAddress, 42);
    EXPECT_EQ(store.Settings.LowSetpoint, TSettingsBlock{}.LowSetpoint);
    for (int i = 0; i < EventListCount; ++i) {
        // The expected list is the file's records twice over, the second run behind the first.
        auto twice = fromFile.Events[i];
        twice.insert(twice.end(), fromFile.Events[i].begin(), fromFile.Events[i].end());
        EXPECT_EQ(store.Archive.Events[i], twice) << "list " << i;
    }
    for (int c = 0; c < DailyListCount; ++c) {
        auto twice = fromFile.Daily[c];
        twice.insert(twice.end(), fromFile.Daily[c].begin(), fromFile.Daily[c].end());
        EXPECT_EQ(store.Archive.Daily[c], twice) << "list " << 12 + c;
    }
}

// Loading ignores bytes behind the last list, so a leftover tail would go unnoticed in a round
// trip. Only comparing the raw bytes shows that the old 100000 are gone.
TEST_F(ArchiveFile, SavingOverALongerFileLeavesExactlyTheNewImage) {
    const QString file = path("long.qv");
    writeBytes(file, Bytes(100000, 0xAB));
    ASSERT_TRUE(store.SaveToFile(file));
    EXPECT_EQ(readBytes(file), EmptyStoreImage);
}

TEST_F(ArchiveFile, MissingFileLoadsNothing) {
    fillStore();
    const TArchive before = store.Archive;
    EXPECT_FALSE(store.LoadFromFile(path("absent.qv")));
    EXPECT_EQ(store.Archive, before);
    EXPECT_EQ(store.Settings, teststore::unusualSettings());
}

// One way to spoil the sample image; make returns the bytes to write and leaves its argument
// alone.
struct DamagedCase {
    const char* name;
    Bytes (*make)(const Bytes& image);
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from ArchiveFile.
class DamagedFile : public ArchiveFile, public ::testing::WithParamInterface<DamagedCase> {};

// Some cases fail only in the last list, after the settings and 15 lists have been read without
// error. A loader that filled the store as it went, without undoing it, would fail here.
TEST_P(DamagedFile, LoadFailsAndLeavesTheStoreAsItWas) {
    fillStore();
    const TArchive before = store.Archive;
    const QString file = path("damaged.qv");
    writeBytes(file, GetParam().make(sampleImage()));
    EXPECT_FALSE(store.LoadFromFile(file));
    EXPECT_EQ(store.Archive, before);
    EXPECT_EQ(store.Settings, teststore::unusualSettings());
}

// The size must not exceed that of the image, as the end iterator is not checked.
Bytes cutTo(const Bytes& image, std::size_t size) {
    return Bytes(image.begin(), image.begin() + std::ptrdiff_t(size));
}

// Offset of the count of list 15 in the sample image.
constexpr std::size_t LastCount = 34 + 12 * (2 + 2 * 16) + 3 * (2 + 2 * 40);

// The sample has 770 bytes and LastCount is 34 + 408 + 246 = 688. The cut at 56 leaves one whole
// event record and 4 bytes of the next. A last count of 3 asks for 120 bytes where 80 remain, and
// a first count of 0xFFFF asks for 65535 * 16 = 1048560.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    ::testing::Values(
        DamagedCase{"Empty", [](const Bytes&) { return Bytes{}; }},
        DamagedCase{"HalfASettingsBlock", [](const Bytes& b) { return cutTo(b, 20); }},
        DamagedCase{"SettingsOnly", [](const Bytes& b) { return cutTo(b, 34); }},
        DamagedCase{"HalfTheFirstCount", [](const Bytes& b) { return cutTo(b, 35); }},
        DamagedCase{"InsideAnEventRecord", [](const Bytes& b) { return cutTo(b, 34 + 2 + 20); }},
        DamagedCase{"BeforeTheLastCount", [](const Bytes& b) { return cutTo(b, LastCount); }},
        DamagedCase{"LastByteMissing", [](const Bytes& b) { return cutTo(b, b.size() - 1); }},
        DamagedCase{"LastCountOneTooMany",
                    [](const Bytes& b) {
                        Bytes damaged = b;
                        damaged[LastCount] = 3;
                        return damaged;
                    }},
        DamagedCase{"FirstCountPromisesAFullList",
                    [](const Bytes& b) {
                        Bytes damaged = b;
                        damaged[34] = 0xFF;
                        damaged[35] = 0xFF;
                        return damaged;
                    }}),
    named::CaseName{});

// The tail begins like a list of five records, so a reader that went on past list 15 would fail or
// add something.
TEST_F(ArchiveFile, BytesAfterTheLastSectionAreIgnored) {
    Bytes bytes = sampleImage();
    bytes.insert(bytes.end(), {0x05, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    const QString file = path("tail.qv");
    writeBytes(file, bytes);
    ASSERT_TRUE(store.LoadFromFile(file));
    TArchive expected;
    teststore::fill(expected, 2);
    EXPECT_EQ(store.Archive, expected);
}

// 65535 is the largest count that two bytes hold. The file has the 66 bytes of an empty store plus
// 16 for each record.
TEST_F(ArchiveFile, FullListSavesAndLoadsBack) {
    store.Archive.Events[11].assign(65535, TIntArch{36526.5, 3, 7});
    const QString file = path("full.qv");
    ASSERT_TRUE(store.SaveToFile(file));
    EXPECT_EQ(QFileInfo(file).size(), 66 + 65535 * 16);
    TQV other;
    ASSERT_TRUE(other.LoadFromFile(file));
    EXPECT_EQ(other.Archive, store.Archive);
}

// A length of 65536 would wrap to a count of 0. The save has to refuse it before touching the
// target: the old file keeps its bytes, and no new file appears.
TEST_F(ArchiveFile, ListTooLongForItsCountWritesNothing) {
    const QString file = path("kept.qv");
    writeBytes(file, EmptyStoreImage);
    store.Archive.Daily[3].assign(65536, TExtArch{});
    EXPECT_FALSE(store.SaveToFile(file));
    EXPECT_EQ(readBytes(file), EmptyStoreImage);
    EXPECT_FALSE(store.SaveToFile(path("new.qv")));
    EXPECT_FALSE(QFileInfo::exists(path("new.qv")));
}

TEST_F(ArchiveFile, FullDiskFailsAndKeepsTheDevice) {
    fillStore();
    std::string why;
    const QString full = testsupport::makeCharacterNode(path("full"), 7, why);
    // An empty path means the node could not be made here, so the test is skipped with the reason
    // instead of failing.
    if (full.isEmpty())
        GTEST_SKIP() << why;
    EXPECT_FALSE(store.SaveToFile(full));
    EXPECT_EQ(testsupport::fileType(full), mode_t(S_IFCHR)) << "the node was replaced by a file";
}

// /dev/null is not a directory, so nothing can be created below it, whatever the user's rights.
// The second target is an existing directory, which must survive the attempt.
TEST_F(ArchiveFile, UncreatableFileFails) {
    EXPECT_FALSE(store.SaveToFile(QStringLiteral("/dev/null/archive.qv")));
    EXPECT_FALSE(store.SaveToFile(dir.path()));
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
}

// The window's open and save go through the same reader and writer as the tool.
TEST_F(ArchiveFile, NeitherAFifoNorAFileLargerThanAnyArchiveHoldsUpALoadOrASave) {
    // Opening a FIFO normally waits for the other end, so a plain open for writing would hang this
    // test instead of failing it.
    fillStore();
    const TArchive before = store.Archive;
    const QString fifo = path("fifo.qv");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    EXPECT_FALSE(store.SaveToFile(fifo)) << "no process reads the FIFO";
    EXPECT_FALSE(store.LoadFromFile(fifo)) << "no process writes it: an empty file";
    EXPECT_EQ(testsupport::fileType(fifo), mode_t(S_IFIFO));

    QFile large(path("large.qv"));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    // One byte over the limit. resize sets the length without the test having to write the
    // contents.
    ASSERT_TRUE(large.resize(qint64(archivefile::MaxFileSize) + 1));
    large.close();
    EXPECT_FALSE(store.LoadFromFile(large.fileName()));
    EXPECT_EQ(store.Archive, before);
}

} // namespace
