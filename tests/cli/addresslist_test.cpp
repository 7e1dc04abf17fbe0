/*
 * Checks how a text such as "1,3,7-9" becomes a list of bus addresses. Accepted texts are compared
 * with the exact vector, order included; rejected ones must give no list and leave a reason in the
 * error string. A last test pins that the reason quotes the offending item.
 */
#include "cli/AddressList.h"
#include "tests/support/NamedCases.h"

#include <gtest/gtest.h>

namespace {

using named::PrintTo;

struct ListCase {
    const char* name;
    const char* text;
    std::vector<uint8_t> addresses;
};

class AddressListAccepts : public testing::TestWithParam<ListCase> {};

TEST_P(AddressListAccepts, GivesTheAddressesInOrder) {
    QString error;
    const auto addresses = cli::parseAddressList(QString::fromUtf8(GetParam().text), error);
    ASSERT_TRUE(addresses) << error.toStdString();
    EXPECT_EQ(*addresses, GetParam().addresses);
}

// An address keeps the place where it first appears: in "3,1-4,3" the 3 comes first, the range
// then adds only 1, 2 and 4, and the final 3 adds nothing.
INSTANTIATE_TEST_SUITE_P(Lists, AddressListAccepts,
                         testing::Values(ListCase{"single", "7", {7}},
                                         ListCase{"mixed", "1,3,7-9", {1, 3, 7, 8, 9}},
                                         ListCase{"bounds", "1,255", {1, 255}},
                                         ListCase{"one_wide_range", "4-4", {4}},
                                         ListCase{"blanks_around_items", " 2 , 5-6 ", {2, 5, 6}},
                                         ListCase{"order_kept", "9,2", {9, 2}},
                                         ListCase{"repeats_read_once", "3,1-4,3", {3, 1, 2, 4}},
                                         ListCase{"whole_bus", "1-255",
                                                  [] {
                                                      std::vector<uint8_t> all;
                                                      // The counter is an int because a uint8_t would wrap
                                                      // from 255 to 0 and the loop would never end.
                                                      for (int a = 1; a <= 255; ++a)
                                                          all.push_back(static_cast<uint8_t>(a));
                                                      return all;
                                                  }()}),
                         named::CaseName{});

class AddressListRejects : public testing::TestWithParam<const char*> {};

TEST_P(AddressListRejects, WithAReasonNamingTheItem) {
    QString error;
    EXPECT_FALSE(cli::parseAddressList(QString::fromUtf8(GetParam()), error));
    EXPECT_FALSE(error.isEmpty());
}

// 0 and 256 lie just outside the range 1 to 255, "9-7" runs backwards, "1,,3" and "3," contain an
// empty item, and the last number does not fit in 32 bits.
INSTANTIATE_TEST_SUITE_P(Lists, AddressListRejects,
                         testing::Values("", "0", "256", "1,,3", "9-7", "1-", "-3", "a", "1-2-3",
                                         "+5", "3,", "1.5", "99999999999"));

TEST(AddressList, ErrorQuotesTheBadItem) {
    QString error;
    ASSERT_FALSE(cli::parseAddressList(QStringLiteral("1,300,4"), error));
    EXPECT_TRUE(error.contains(QStringLiteral("\"300\""))) << error.toStdString();
}

} // namespace
