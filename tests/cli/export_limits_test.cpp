// zidave-cli export of a large archive in bounded memory, and reading a file without the
// store's threads.
#include "ToolProcess.h"
#include "tests/support/CloneTrace.h"
#include "tests/support/NamedCases.h"
#include "tests/support/Sanitized.h"

#include "data/ArchiveFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using named::PrintTo;

using testsupport::addressSanitized;

constexpr std::size_t recordsPerList = 49375; // 790 000 records in all
// Holding a whole json document of this file takes three times as much.
constexpr int memoryLimitKiB = 512 * 1024;

bool writeArchive(const QString& path, std::size_t perList) {
    archivefile::Content content;
    for (auto& list : content.archive.Events)
        for (std::size_t n = 0; n < perList; ++n)
            list.push_back({36526.0 + double(n % 2048) / 1440.0, 3, uint16_t(n)});
    for (auto& list : content.archive.Daily)
        for (std::size_t n = 0; n < perList; ++n)
            list.push_back({46082.0 + double(n % 30), 0.25, 190, 0.75, 230});
    const auto bytes = archivefile::image(content.archive, content.settings);
    QFile file(path);
    return bytes && file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char*>(bytes->data()), qint64(bytes->size())) ==
               qint64(bytes->size());
}

struct LimitCase {
    const char* name;
    const char* format;
    const char* count;  // what the shell counts of the output: lines, or the document's end
    QByteArray counted; // what it must count
};

class ExportUnderMemoryLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(ExportUnderMemoryLimit, StreamsAFileOf790000Records) {
    if (addressSanitized)
        GTEST_SKIP() << "the address sanitizer reserves terabytes of address space";
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("large.qv"));
    ASSERT_TRUE(writeArchive(archive, recordsPerList));
    // The tool's status goes to standard error, its output through the counter.
    const QString script = QStringLiteral(
        "ulimit -v %1 || exit 90; { \"$0\" export \"$1\" --format \"$2\"; echo \"status $?\" >&2; }"
        " | %3");
    const LimitCase& c = GetParam();
    const ToolRun run =
        runTool({QStringLiteral("-c"), script.arg(memoryLimitKiB).arg(QString::fromLatin1(c.count)),
                 toolPath(), archive, QString::fromLatin1(c.format)},
                toolEnvironment(QStringLiteral("ru_RU.UTF-8")), QStringLiteral("/bin/sh"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("status 0")) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed(), c.counted);
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportUnderMemoryLimit,
                         testing::Values(
                             // A title and a header per list, an empty line between lists.
                             LimitCase{"tsv", "tsv", "wc -l",
                                       QByteArray::number(790000 + 16 * 2 + 15)},
                             LimitCase{"json", "json", "tail -c 22", "500\n        ]\n    }\n}"}),
                         named::CaseName{});

TEST(ArchiveRead, StartsNoThread) {
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("small.qv"));
    ASSERT_TRUE(writeArchive(archive, 3));
    for (const QStringList& command :
         {QStringList{QStringLiteral("settings"), archive},
          QStringList{QStringLiteral("export"), archive, QStringLiteral("--format=json")}}) {
        SCOPED_TRACE(command.first().toStdString());
        const testsupport::CloneTrace trace =
            testsupport::traceClones(toolPath(), command, toolEnvironment());
        if (!trace.cannotTrace.isEmpty())
            GTEST_SKIP() << trace.cannotTrace.toStdString();
        ASSERT_EQ(trace.exitCode, 0) << trace.output.toStdString();
        EXPECT_FALSE(trace.calls.contains("clone")) << trace.calls.toStdString();
    }
}

} // namespace
