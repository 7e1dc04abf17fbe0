/*
 * Checks the text forms of the value tables from a single field up to whole files: quoting, CSV
 * records, a CSV file of one table and a TSV text of several. The writers send their text through
 * a ChunkedOutput, whose callback receives each chunk and says whether it could be written. Most
 * tests join the chunks and compare the complete text; the last two watch the chunks themselves,
 * for their size and for the stop after a failure.
 */
#include "cli/ChunkedOutput.h"
#include "cli/TextTable.h"
#include "data/CsvText.h"
#include "tests/support/NamedCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using named::PrintTo;

struct QuoteCase {
    const char* name;
    const char* field;
    char separator;
    const char* expected;
};

class CsvQuoting : public testing::TestWithParam<QuoteCase> {};

TEST_P(CsvQuoting, QuotesOnlyWhatNeedsIt) {
    const QuoteCase& c = GetParam();
    EXPECT_EQ(cell::csvField(QString::fromUtf8(c.field), QChar(c.separator)),
              QString::fromUtf8(c.expected));
}

// Whether a field needs quotes depends on the separator: "1 234,5" stays plain with a semicolon
// and is quoted with a comma. A quote inside is doubled, so a field of one quote becomes four: two
// around it and two for itself.
INSTANTIATE_TEST_SUITE_P(
    Fields, CsvQuoting,
    testing::Values(QuoteCase{"plain", "Минимум", ';', "Минимум"}, QuoteCase{"empty", "", ';', ""},
                    QuoteCase{"decimal_comma_with_semicolon", "1 234,5", ';', "1 234,5"},
                    QuoteCase{"decimal_comma_with_comma", "1 234,5", ',', "\"1 234,5\""},
                    QuoteCase{"separator", "a;b", ';', "\"a;b\""},
                    QuoteCase{"other_separator_is_plain", "a;b", ',', "a;b"},
                    QuoteCase{"quote_doubled", "say \"hi\"", ';', "\"say \"\"hi\"\"\""},
                    QuoteCase{"only_a_quote", "\"", ';', "\"\"\"\""},
                    QuoteCase{"line_feed", "a\nb", ';', "\"a\nb\""},
                    QuoteCase{"carriage_return", "a\rb", ';', "\"a\rb\""},
                    QuoteCase{"blank_edges_kept", " a ", ';', " a "},
                    QuoteCase{"tab_separator", "a\tb", '\t', "\"a\tb\""}),
    named::CaseName{});

// The null string at the end still counts as a field, which is why the record ends with a
// separator.
TEST(CsvRecord, JoinsQuotedFields) {
    EXPECT_EQ(cell::csvRecord({QStringLiteral("a;b"), QStringLiteral("c"), QString()}, u';'),
              QStringLiteral("\"a;b\";c;"));
}

const QLocale ru(QLocale::Russian, QLocale::Russia);
// The Russian locale groups thousands with a no-break space, so the expected texts need it where a
// plain blank would look the same.
const QString nbsp(QChar(0x00A0));

// List 0 with a value and a power-on record, list 13 with one day, in Russian formats.
std::vector<cell::ListTable> smallTables(const std::vector<int>& lists) {
    TArchive archive;
    // Times are days with a fraction, so 36885.5 is noon on 25.12.2000. The stored values are
    // multiplied by the channel's coefficient: 2469 * 0.5 gives 1 234,5 for list 0, and 180 * 1.1
    // gives 198,0 for list 13.
    archive.Events[0] = {{36885.5, 3, 2469}, {36885.0, 5, 1}};
    archive.Daily[1] = {{36885.0, 0.25, 180, 0.75, 2000}};
    TSettingsBlock settings;
    settings.Coefficient = {0.5f, 1.1f, 1.0f, 1.0f};
    std::vector<cell::ListTable> tables;
    for (const int list : lists)
        tables.push_back(cell::ListTable::takeFrom(archive, settings, list, ru));
    return tables;
}

// Joins the chunks in order, so the tests that use it do not depend on where the text is split.
QByteArray written(const std::function<bool(cli::ChunkedOutput&)>& writer) {
    QByteArray all;
    cli::ChunkedOutput out([&all](QByteArrayView chunk) {
        all += chunk;
        return true;
    });
    EXPECT_TRUE(writer(out));
    return all;
}

TEST(CsvText, HasByteOrderMarkHeaderRowsAndCrLfButNoTitle) {
    const auto tables = smallTables({13});
    // Only the two values are quoted, because their decimal comma is also the separator here.
    EXPECT_EQ(written([&](cli::ChunkedOutput& out) { return cli::writeCsv(tables[0], u',', out); }),
              QByteArray("\xEF\xBB\xBF") +
                  QString("Дата,Время минимума,Минимум,Время максимума,Максимум\r\n"
                          "25.12.2000,06:00:00,\"198,0\",18:00:00,\"2" +
                          nbsp + "200,0\"\r\n")
                      .toUtf8());
}

TEST(TsvText, TitlesHeadersRowsAndAnEmptyLineBetweenTables) {
    const auto tables = smallTables({0, 13});
    // The power-on record falls on midnight, so its time is left out, and the event's text stands
    // in place of a voltage. The empty line comes between the tables, not after the last one.
    EXPECT_EQ(QString::fromUtf8(
                  written([&](cli::ChunkedOutput& out) { return cli::writeTsv(tables, out); })),
              "Напряжения провалов / Канал 1 - ~220 В\n"
              "Дата и время\tТип события\tНапряжение\n"
              "25.12.2000 12:00:00\tВыход за допуск\t1" +
                  nbsp +
                  "234,5\n"
                  "25.12.2000\tВключение питания\tВключение питания\n"
                  "\n"
                  "Суточные значения / Канал 2 - 220 В\n"
                  "Дата\tВремя минимума\tМинимум\tВремя максимума\tМаксимум\n"
                  "25.12.2000\t06:00:00\t198,0\t18:00:00\t2" +
                  nbsp + "200,0\n");
}

TEST(TsvText, ALongListLeavesInChunksOfBoundedSize) {
    TArchive archive;
    archive.Events[3].assign(65535, TIntArch{36885.5, 3, 65535});
    const std::vector<cell::ListTable> tables{
        cell::ListTable::takeFrom(archive, TSettingsBlock{}, 3, ru)};
    qsizetype largest = 0;
    qsizetype lines = 0;
    int chunks = 0;
    cli::ChunkedOutput out([&](QByteArrayView chunk) {
        ++chunks;
        largest = std::max(largest, chunk.size());
        lines += std::count(chunk.begin(), chunk.end(), '\n');
        return true;
    });
    ASSERT_TRUE(cli::writeTsv(tables, out));
    // One line per record, plus the title and the header.
    EXPECT_EQ(lines, 65535 + 2);
    EXPECT_GT(chunks, 16);
    // The row that crosses 64 KiB still goes into the chunk, hence the allowance of 1 KiB.
    EXPECT_LE(largest, 65 * 1024) << "a chunk is handed on once it holds 64 KiB";
}

TEST(TsvText, StopsAtTheFirstChunkThatCannotBeWritten) {
    TArchive archive;
    archive.Events[3].assign(65535, TIntArch{36885.5, 3, 65535});
    const std::vector<cell::ListTable> tables{
        cell::ListTable::takeFrom(archive, TSettingsBlock{}, 3, ru)};
    int calls = 0;
    cli::ChunkedOutput out([&calls](QByteArrayView) {
        ++calls;
        return false;
    });
    EXPECT_FALSE(cli::writeTsv(tables, out));
    // The list is long enough for many chunks, so a single call shows that writing ended at the
    // first refusal.
    EXPECT_EQ(calls, 1);
}

} // namespace
