#include "cli/CsvQuote.h"
#include "cli/TextTable.h"
#include "tests/support/NamedCases.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(cli::csvField(QString::fromUtf8(c.field), QChar(c.separator)),
              QString::fromUtf8(c.expected));
}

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

TEST(CsvRecord, JoinsQuotedFields) {
    EXPECT_EQ(cli::csvRecord({QStringLiteral("a;b"), QStringLiteral("c"), QString()}, u';'),
              QStringLiteral("\"a;b\";c;"));
}

TEST(CsvText, HasByteOrderMarkHeaderRowsAndCrLfButNoTitle) {
    const cli::TextTable table{QStringLiteral("Title / Канал 1 - ~220 В"),
                               {QStringLiteral("Дата"), QStringLiteral("x;y")},
                               {{QStringLiteral("01.02.2000"), QStringLiteral("1,5")}}};
    EXPECT_EQ(cli::csvText(table, u';'),
              QByteArray("\xEF\xBB\xBF") +
                  QStringLiteral("Дата;\"x;y\"\r\n01.02.2000;1,5\r\n").toUtf8());
}

TEST(TsvText, TitlesHeadersRowsAndAnEmptyLineBetweenTables) {
    const std::vector<cli::TextTable> tables{
        {QStringLiteral("A / Канал 1 - ~220 В"),
         {QStringLiteral("h1"), QStringLiteral("h2")},
         {{QStringLiteral("1"), QStringLiteral("2")}, {QStringLiteral("3"), QStringLiteral("4")}}},
        {QStringLiteral("B"), {QStringLiteral("h")}, {}}};
    EXPECT_EQ(QString::fromUtf8(cli::tsvText(tables)),
              QStringLiteral("A / Канал 1 - ~220 В\nh1\th2\n1\t2\n3\t4\n\nB\nh\n"));
}

} // namespace
