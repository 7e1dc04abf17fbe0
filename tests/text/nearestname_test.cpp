/*
 * Checks which known name text::nearestName suggests for a mistyped one, and when it suggests
 * none. The table's rows run one by one against the same list of commands and options, and a
 * separate test covers a tie.
 */
#include "tests/support/NamedCases.h"
#include "text/NearestName.h"

#include <gtest/gtest.h>

namespace {

using named::PrintTo;

struct NearestCase {
    const char* name;
    const char* typed;
    const char* expected; // "" for no suggestion
};

class NearestName : public testing::TestWithParam<NearestCase> {};

TEST_P(NearestName, NamesTheOneThatWasMeant) {
    const QStringList commands{
        QStringLiteral("read"),   QStringLiteral("export"),  QStringLiteral("settings"),
        QStringLiteral("scan"),   QStringLiteral("summary"), QStringLiteral("history"),
        QStringLiteral("--from"), QStringLiteral("--to"),    QStringLiteral("--address")};
    // Qt compares a null and an empty QString as equal, so either passes for no suggestion.
    EXPECT_EQ(text::nearestName(QString::fromUtf8(GetParam().typed), commands),
              QString::fromUtf8(GetParam().expected));
}

// Pairs of rows show where suggestions stop: raed, two letters swapped, still gives read, but
// rxxd, with two of four letters wrong, gives nothing; hist is enough of a beginning for history,
// hi is not.
INSTANTIATE_TEST_SUITE_P(Slips, NearestName,
                         testing::Values(NearestCase{"swapped_letters", "raed", "read"},
                                         NearestCase{"letter_left_out", "expor", "export"},
                                         NearestCase{"letter_added", "scann", "scan"},
                                         NearestCase{"two_slips_in_a_long_name", "setings",
                                                     "settings"},
                                         NearestCase{"two_slips_in_a_short_name", "rxxd", ""},
                                         NearestCase{"a_beginning", "hist", "history"},
                                         NearestCase{"a_short_beginning", "hi", ""},
                                         NearestCase{"option_slip", "--adress", "--address"},
                                         NearestCase{"far_from_all", "fetch", ""},
                                         NearestCase{"case_differs", "READ", ""}),
                         named::CaseName{});

// One replaced letter turns rxad into read or into road, so neither is nearer and the answer is
// empty, not the first in the list.
TEST(NearestName, TwoThatFitEquallyGiveNone) {
    EXPECT_EQ(
        text::nearestName(QStringLiteral("rxad"), {QStringLiteral("read"), QStringLiteral("road")}),
        QString());
}

} // namespace
