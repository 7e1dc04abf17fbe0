// The summary of a channel and the dip classes over small hand-made lists.
#include "data/ChannelSummary.h"
#include "data/DateTime.h"
#include "data/QV.h"
#include "data/SummaryText.h"
#include "tests/support/NamedCases.h"

#include <gtest/gtest.h>

void PrintTo(const QString& text, std::ostream* os) {
    *os << text.toStdString();
}

namespace {

using named::PrintTo;

const QLocale ru(QLocale::Russian, QLocale::Russia);

constexpr double minute = 1.0 / 1440;

// 1 March 2000, the year every event carries in the store.
const TDateTime base = encodeDate(QDate(2000, 3, 1));

TDateTime at(int minutes) {
    return base + minutes * minute;
}

TIntArch out(int minutes, uint16_t value = 250) {
    return {at(minutes), 3, value};
}
TIntArch backIn(int minutes, uint16_t value = 220) {
    return {at(minutes), 12, value};
}
TIntArch powerOn(int minutes) {
    return {at(minutes), 5, 0};
}

std::vector<TIntArch>& list(TArchive& archive, int kind, int channel) {
    return archive.Events[static_cast<std::size_t>(ListIndex(kind, channel))];
}

// Newest first, as decoding leaves a list.
void put(TArchive& archive, int kind, int channel, std::vector<TIntArch> records) {
    std::sort(records.begin(), records.end(),
              [](const TIntArch& a, const TIntArch& b) { return a.DateTime > b.DateTime; });
    list(archive, kind, channel) = std::move(records);
}

struct Period {
    int start, end;
    bool open;
};

struct PairingCase {
    const char* name;
    std::vector<TIntArch> excursions; // channel 0
    std::vector<TIntArch> dips;       // channel 0
    std::vector<Period> periods;
    int excursionCount;
};

class Pairing : public testing::TestWithParam<PairingCase> {};

TEST_P(Pairing, OutsPairWithTheNextBackInOfTheChannel) {
    const PairingCase& c = GetParam();
    TArchive archive;
    put(archive, rkExcursions, 0, c.excursions);
    put(archive, rkDips, 0, c.dips);
    // Another channel's excursion must not reach channel 0.
    put(archive, rkExcursions, 1, {out(1), backIn(500)});
    const ChannelSummary s = summarizeChannel(archive, TSettingsBlock{}, 0);

    ASSERT_EQ(s.periods.size(), c.periods.size());
    double total = 0;
    for (std::size_t i = 0; i < c.periods.size(); ++i) {
        EXPECT_NEAR(s.periods[i].start, at(c.periods[i].start), 1e-9) << i;
        EXPECT_NEAR(s.periods[i].end, at(c.periods[i].end), 1e-9) << i;
        EXPECT_EQ(s.periods[i].open, c.periods[i].open) << i;
        total += (c.periods[i].end - c.periods[i].start) * minute;
    }
    EXPECT_NEAR(s.outOfToleranceDays, total, 1e-9);
    EXPECT_EQ(s.excursions, c.excursionCount);
    EXPECT_EQ(s.endsOpen(), !c.periods.empty() && c.periods.back().open);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Pairing,
    testing::Values(
        PairingCase{"paired", {out(10), backIn(15)}, {}, {{10, 15, false}}, 1},
        PairingCase{"two_paired",
                    {out(10), backIn(15), out(100), backIn(160)},
                    {},
                    {{10, 15, false}, {100, 160, false}},
                    2},
        // Open at the end: counted to the channel's last record, a dip 30 minutes later.
        PairingCase{"left_open",
                    {out(10), backIn(15), out(40)},
                    {out(70, 150)},
                    {{10, 15, false}, {40, 70, true}},
                    2},
        PairingCase{"open_and_last", {out(40)}, {}, {{40, 40, true}}, 1},
        PairingCase{"two_outs_in_a_row", {out(10), out(12), backIn(15)}, {}, {{10, 15, false}}, 2},
        PairingCase{
            "back_in_without_out", {backIn(5), out(10), backIn(15)}, {}, {{10, 15, false}}, 1},
        PairingCase{
            "power_on_between", {out(10), powerOn(12), backIn(15)}, {}, {{10, 15, false}}, 1},
        PairingCase{"nothing", {}, {}, {}, 0}),
    named::CaseName{});

TEST(Summary, LongestPeriodAndTotal) {
    TArchive archive;
    put(archive, rkExcursions, 0, {out(0), backIn(3), out(10), backIn(20), out(30), backIn(31)});
    const ChannelSummary s = summarizeChannel(archive, TSettingsBlock{}, 0);
    ASSERT_TRUE(s.longest);
    EXPECT_NEAR(s.longest->start, at(10), 1e-9);
    EXPECT_NEAR(s.longest->days(), 10 * minute, 1e-9);
    EXPECT_NEAR(s.outOfToleranceDays, 14 * minute, 1e-9);
    EXPECT_EQ(summary::durationText(s.outOfToleranceDays), QStringLiteral("0:14:00"));
}

struct BandCase {
    const char* name;
    uint16_t raw; // channel 0: nominal 220 V, coefficient 1
    DipBand band;
};

class Bands : public testing::TestWithParam<BandCase> {};

TEST_P(Bands, ResidualOnAnEdgeGoesToTheShallowerClass) {
    const BandCase& c = GetParam();
    TArchive archive;
    put(archive, rkDips, 0, {out(10, c.raw), backIn(11)});
    const ChannelSummary s = summarizeChannel(archive, TSettingsBlock{}, 0);
    std::array<int, DipBandCount> expected{};
    expected[static_cast<std::size_t>(c.band)] = 1;
    EXPECT_EQ(s.dipBands, expected);
    EXPECT_EQ(s.dips, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, Bands,
                         testing::Values(BandCase{"at_90", 198, DipBand::From90Up},
                                         BandCase{"below_90", 197, DipBand::From90To80},
                                         BandCase{"at_80", 176, DipBand::From90To80},
                                         BandCase{"below_80", 175, DipBand::From80To70},
                                         BandCase{"at_70", 154, DipBand::From80To70},
                                         BandCase{"below_70", 153, DipBand::From70To40},
                                         BandCase{"at_40", 88, DipBand::From70To40},
                                         BandCase{"below_40", 87, DipBand::From40To5},
                                         BandCase{"at_5", 11, DipBand::From40To5},
                                         BandCase{"below_5", 10, DipBand::Below5},
                                         BandCase{"zero", 0, DipBand::Below5}),
                         named::CaseName{});

TEST(Bands, UseTheChannelsNominalAndCoefficient) {
    // 27 V: 20 raw * 1.08 = 21.6 V is exactly 80 %, up to the float coefficient.
    EXPECT_EQ(dipBand(20 * 1.08, nominalVolts(3)), DipBand::From90To80);
    EXPECT_EQ(dipBand(21.5, nominalVolts(3)), DipBand::From80To70);
    EXPECT_EQ(dipBand(44.0, nominalVolts(2)), DipBand::From70To40); // 40 % of 110 V
    EXPECT_EQ(nominalVolts(0), 220);
    EXPECT_EQ(nominalVolts(1), 220);
}

TEST(Summary, EmptyListsGiveNothingAndDashes) {
    const TArchive archive;
    const ChannelSummary s = summarizeChannel(archive, TSettingsBlock{}, 2);
    EXPECT_EQ(s.dips + s.excursions + s.powerOns, 0);
    EXPECT_FALSE(s.deepestDip || s.lowestDay || s.highestDay || s.firstRecord || s.lastRecord ||
                 s.longest);
    const QStringList values = summary::values(s, TSettingsBlock{}, QLocale::c());
    ASSERT_EQ(values.size(), summary::captions().size());
    EXPECT_EQ(values[0], QStringLiteral("0"));
    EXPECT_EQ(values[3], QStringLiteral("0:00:00"));
    for (int line : {4, 5, 6, 7, 8, 9})
        EXPECT_EQ(values[line], QStringLiteral("—")) << line;
}

TEST(Summary, OneDipIsTheDeepestAndFirstAndLast) {
    TArchive archive;
    put(archive, rkDips, 1, {out(61, 132)}); // 132 * 1.1 = 145.2 V, 66 % of 220
    TSettingsBlock settings;
    settings.Coefficient[1] = 1.1f;
    const ChannelSummary s = summarizeChannel(archive, settings, 1);
    EXPECT_EQ(s.dips, 1);
    ASSERT_TRUE(s.deepestDip);
    EXPECT_EQ(s.deepestDip->record.Value, 132);
    EXPECT_EQ(s.dipBands[static_cast<std::size_t>(DipBand::From70To40)], 1);
    ASSERT_TRUE(s.firstRecord && s.lastRecord);
    EXPECT_EQ(*s.firstRecord, *s.lastRecord);
    EXPECT_EQ(summary::values(s, settings, ru)[5],
              QStringLiteral("145,2 В (66,0 %), 01.03.2000 01:01:00"));
    const QStringList us =
        summary::values(s, settings, QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_TRUE(us[5].startsWith(QStringLiteral("145.2 В (66.0 %), 3/1/00")))
        << us[5].toStdString();
}

TEST(Summary, DeepestDipIsTheLowestOutOfTheDipList) {
    TArchive archive;
    // The back-in carries a lower value but is no dip; the excursion list is not looked at.
    put(archive, rkDips, 0, {out(1, 190), backIn(2, 100), out(5, 160), backIn(6), out(9, 170)});
    put(archive, rkExcursions, 0, {out(3, 50)});
    const ChannelSummary s = summarizeChannel(archive, TSettingsBlock{}, 0);
    EXPECT_EQ(s.dips, 3);
    ASSERT_TRUE(s.deepestDip);
    EXPECT_EQ(s.deepestDip->record.Value, 160);
    EXPECT_NEAR(s.deepestDip->at, at(5), 1e-9);
}

TEST(Summary, PowerOnsAreCountedOncePerMoment) {
    TArchive archive;
    // An all-channel power-on lands in the dip and the excursion list at the same moment.
    put(archive, rkDips, 0, {powerOn(0), powerOn(100)});
    put(archive, rkExcursions, 0, {powerOn(0), powerOn(200)});
    put(archive, rkDips, 3, {powerOn(300)});
    EXPECT_EQ(summarizeChannel(archive, TSettingsBlock{}, 0).powerOns, 3);
}

TEST(Summary, DailyExtremesAndTheirDays) {
    TArchive archive;
    archive.Daily[0] = {{encodeDate(QDate(2026, 3, 3)), 0.25, 190, 0.75, 230},
                        {encodeDate(QDate(2026, 3, 2)), 0.5, 185, 0.5, 240},
                        {encodeDate(QDate(2026, 3, 1)), 0.25, 195, 0.75, 225}};
    const ChannelSummary s = summarizeChannel(archive, TSettingsBlock{}, 0);
    ASSERT_TRUE(s.lowestDay && s.highestDay);
    EXPECT_EQ(s.lowestDay->MinValue, 185);
    EXPECT_EQ(s.highestDay->MaxValue, 240);
    EXPECT_EQ(dateOf(*s.firstRecord), QDate(2026, 3, 1));
    EXPECT_EQ(dateOf(*s.lastRecord), QDate(2026, 3, 3));
    const QStringList values = summary::values(s, TSettingsBlock{}, ru);
    EXPECT_EQ(values[6], QStringLiteral("185,0 В, 02.03.2026 12:00:00"));
    EXPECT_EQ(values[7], QStringLiteral("240,0 В, 02.03.2026 12:00:00"));
    EXPECT_EQ(values[8], QStringLiteral("01.03.2026"));
}

TEST(Summary, AnExcursionAcrossTheNewYearIsPairedInOrder) {
    TArchive archive;
    archive.Daily[0] = {{encodeDate(QDate(2026, 1, 10)), 0.25, 200, 0.75, 210}};
    const TDateTime out = encodeDateTime(QDate(2000, 12, 31), QTime(23, 50, 0));
    const TDateTime in = encodeDateTime(QDate(2000, 1, 1), QTime(0, 10, 0));
    put(archive, rkExcursions, 0, {{out, 3, 250}, {in, 12, 220}});
    const ChannelSummary s = summarizeChannel(archive, TSettingsBlock{}, 0);
    ASSERT_EQ(s.periods.size(), 1u);
    EXPECT_FALSE(s.periods[0].open);
    EXPECT_NEAR(s.outOfToleranceDays, 20 * minute, 1e-9);
    EXPECT_EQ(dateOf(*s.firstRecord), QDate(2025, 12, 31));
}

TEST(SummaryText, Durations) {
    EXPECT_EQ(summary::durationText(0), QStringLiteral("0:00:00"));
    EXPECT_EQ(summary::durationText(72.0 / 86400), QStringLiteral("0:01:12"));
    EXPECT_EQ(summary::durationText(2.125), QStringLiteral("51:00:00"));
    EXPECT_EQ(summary::durationText(0.4999 / 86400), QStringLiteral("0:00:00"));
}

} // namespace
