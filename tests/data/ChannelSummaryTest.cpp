// The summary of a channel and the dip classes over small hand-made lists.
#include "data/ChannelSummary.h"
#include "data/DateTime.h"
#include "data/QV.h"
#include "data/SummaryText.h"
#include "tests/support/NamedCases.h"

#include <gtest/gtest.h>
#include <numeric>

// gtest finds printers by argument-dependent lookup, and QString lives in the global namespace, so
// this overload must stay outside the unnamed namespace. Without it a failed comparison would list
// the characters instead of showing readable text.
void PrintTo(const QString& text, std::ostream* os) {
    *os << text.toStdString();
}

namespace {

using named::PrintTo;

const QLocale ru(QLocale::Russian, QLocale::Russia);

// A TDateTime counts days, so one minute is 1/1440 of a day.
constexpr double minute = 1.0 / 1440;

// 1 March 2000, the year every event carries in the store.
const TDateTime base = encodeDate(QDate(2000, 3, 1));

TDateTime at(int minutes) {
    return base + minutes * minute;
}

// Code 3 opens an excursion or a dip, depending on the list it is put into; code 12 below closes
// it. The default of 250 lies above the 220 V nominal of channel 0.
TIntArch out(int minutes, uint16_t value = 250) {
    return {at(minutes), 3, value};
}
TIntArch backIn(int minutes, uint16_t value = 220) {
    return {at(minutes), 12, value};
}
// Code 5 neither opens nor closes a period; summarizeChannel counts it separately in powerOns.
TIntArch powerOn(int minutes) {
    return {at(minutes), 5, 0};
}

std::vector<TIntArch>& list(TArchive& archive, int kind, int channel) {
    return archive.Events[static_cast<std::size_t>(ListIndex(kind, channel))];
}

// Newest first, as decoding leaves a list.
void put(TArchive& archive, int kind, int channel, std::vector<TIntArch> records) {
    // Cases can name their records in any order. std::sort promises nothing about the order of
    // records with the same moment.
    std::sort(records.begin(), records.end(),
              [](const TIntArch& a, const TIntArch& b) { return a.DateTime > b.DateTime; });
    list(archive, kind, channel) = std::move(records);
}

// Expected period in minutes after base. An open one has no back-in, so its end is the moment of
// the channel's last record.
struct Period {
    int start, end;
    bool open;
};

// The count of excursions stands apart from the periods because every out is counted, while a
// period can swallow a second out: outs at 10 and 12 with a back-in at 15 give two excursions but
// one period.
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
        // Moments are sums of binary fractions of a day, hence the tolerance: 1e-9 day is about
        // 0.09 ms.
        EXPECT_NEAR(s.periods[i].start, at(c.periods[i].start), 1e-9) << i;
        EXPECT_NEAR(s.periods[i].end, at(c.periods[i].end), 1e-9) << i;
        EXPECT_EQ(s.periods[i].open, c.periods[i].open) << i;
        // Open periods count too: in left_open the total is 5 + 30 = 35 minutes.
        total += (c.periods[i].end - c.periods[i].start) * minute;
    }
    EXPECT_NEAR(s.outOfToleranceDays, total, 1e-9);
    EXPECT_EQ(s.excursions, c.excursionCount);
    // Only the last period decides this. The empty check comes first because back() on an empty
    // vector is undefined.
    EXPECT_EQ(s.endsOpen(), !c.periods.empty() && c.periods.back().open);
}

// In open_and_last the out is itself the channel's last record, so the period starts and ends at
// 40 and adds no time, yet it counts as an excursion. A back-in with no out before it is skipped,
// and a power-on in between leaves the period whole.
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

// The periods last 3, 10 and 1 minutes. The longest is in the middle, so simply taking the first
// or the last would fail.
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

// The edges of 220 V fall on whole readings: 90 % is 198, 80 % is 176, 70 % is 154, 40 % is 88 and
// 5 % is 11. Each is paired with the reading one lower, so 198 stays in From90Up while 197, about
// 89.5 %, drops to From90To80.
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
    EXPECT_EQ(values[4], QStringLiteral("0:00:00"));
    // Counts and durations print as zero when nothing happened, while the lines that need a
    // record, a day or a period to describe show a dash.
    for (int line : {5, 6, 7, 8, 9, 10})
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
    // 61 minutes after midnight give 01:01:00, 145.2 of 220 V gives 66.0 %, and the ending marks a
    // dip without a back-in.
    EXPECT_EQ(summary::values(s, settings, ru)[6],
              QStringLiteral("145,2 В (66,0 %), 01.03.2000 01:01:00, без «Вход в допуск»"));
    // Another locale changes the separator and the date but not the Russian unit. Only the
    // beginning is compared, so the way the time is written is not pinned.
    const QStringList us =
        summary::values(s, settings, QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_TRUE(us[6].startsWith(QStringLiteral("145.2 В (66.0 %), 3/1/00")))
        << us[6].toStdString();
}

TEST(Summary, DeepestDipIsTheLowestOutOfTheDipList) {
    TArchive archive;
    // The back-in carries a lower value but is no dip; the excursion list is not looked at.
    put(archive, rkDips, 0, {out(1, 190), backIn(2, 100), out(5, 160), backIn(6), out(9, 170)});
    put(archive, rkExcursions, 0, {out(3, 50)});
    const ChannelSummary s = summarizeChannel(archive, TSettingsBlock{}, 0);
    EXPECT_EQ(s.dips, 3);
    ASSERT_TRUE(s.deepestDip);
    // 160 beats 190 and 170. The back-in's 100 or the excursion's 50 would win here if either were
    // considered.
    EXPECT_EQ(s.deepestDip->record.Value, 160);
    EXPECT_NEAR(s.deepestDip->start, at(5), 1e-9);
}

TEST(Summary, PowerOnsAreCountedOncePerMoment) {
    TArchive archive;
    // An all-channel power-on lands in the dip and the excursion list at the same moment.
    put(archive, rkDips, 0, {powerOn(0), powerOn(100)});
    put(archive, rkExcursions, 0, {powerOn(0), powerOn(200)});
    put(archive, rkDips, 3, {powerOn(300)});
    // The distinct moments of channel 0 are 0, 100 and 200: the pair at 0 counts once, and the
    // power-on at 300 belongs to channel 3.
    EXPECT_EQ(summarizeChannel(archive, TSettingsBlock{}, 0).powerOns, 3);
}

TEST(Summary, DailyExtremesAndTheirDays) {
    TArchive archive;
    // Each row holds the date, then a fraction of the day before the minimum and another before
    // the maximum. Both extremes sit in the middle row, so taking the first or the last row would
    // fail.
    archive.Daily[0] = {{encodeDate(QDate(2026, 3, 3)), 0.25, 190, 0.75, 230},
                        {encodeDate(QDate(2026, 3, 2)), 0.5, 185, 0.5, 240},
                        {encodeDate(QDate(2026, 3, 1)), 0.25, 195, 0.75, 225}};
    const ChannelSummary s = summarizeChannel(archive, TSettingsBlock{}, 0);
    ASSERT_TRUE(s.lowestDay && s.highestDay);
    EXPECT_EQ(s.lowestDay->MinValue, 185);
    EXPECT_EQ(s.highestDay->MaxValue, 240);
    // With no events at all, the first and last record come from the daily dates.
    EXPECT_EQ(dateOf(*s.firstRecord), QDate(2026, 3, 1));
    EXPECT_EQ(dateOf(*s.lastRecord), QDate(2026, 3, 3));
    const QStringList values = summary::values(s, TSettingsBlock{}, ru);
    EXPECT_EQ(values[7], QStringLiteral("185,0 В, 02.03.2026 12:00:00"));
    EXPECT_EQ(values[8], QStringLiteral("240,0 В, 02.03.2026 12:00:00"));
    EXPECT_EQ(values[9], QStringLiteral("01.03.2026"));
}

TEST(Summary, AnExcursionAcrossTheNewYearIsPairedInOrder) {
    TArchive archive;
    // This daily date is the reference that gives the events their years: 31 December falls in
    // 2025 and 1 January in 2026.
    archive.Daily[0] = {{encodeDate(QDate(2026, 1, 10)), 0.25, 200, 0.75, 210}};
    const TDateTime out = encodeDateTime(QDate(2000, 12, 31), QTime(23, 50, 0));
    const TDateTime in = encodeDateTime(QDate(2000, 1, 1), QTime(0, 10, 0));
    // Both events are stored in the year 2000, so by stored date the back-in of 1 January precedes
    // the out of 31 December by almost a year. The years have to be placed before pairing; then
    // 23:50 to 00:10 is one closed period of 20 minutes.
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
    // Hours do not wrap into days: 2.125 days are 51 hours.
    EXPECT_EQ(summary::durationText(2.125), QStringLiteral("51:00:00"));
    EXPECT_EQ(summary::durationText(0.4999 / 86400), QStringLiteral("0:00:00"));
}

TIntArch outAt(int seconds, uint16_t value) {
    return {base + seconds / 86400.0, 3, value};
}
TIntArch backInAt(int seconds) {
    return {base + seconds / 86400.0, 12, 220};
}

struct DipCase {
    const char* name;
    std::vector<TIntArch> dips; // channel 0: nominal 220 V, coefficient 1
    // Per dip, oldest first: its duration class and whole seconds (-1 without an end).
    std::vector<std::pair<DipDuration, int>> expected;
};

class DipDurations : public testing::TestWithParam<DipCase> {};

// Dips pair differently from the excursion periods above. Each out is a dip of its own, and a
// following out leaves the earlier one without an end instead of being merged into it.
TEST_P(DipDurations, AnOutEndsAtTheNextBackInOfTheDipList) {
    const DipCase& c = GetParam();
    TArchive archive;
    put(archive, rkDips, 0, c.dips);
    // The excursion list's back-in ends no dip.
    put(archive, rkExcursions, 0, {backInAt(1)});
    const ChannelSummary s = summarizeChannel(archive, TSettingsBlock{}, 0);
    ASSERT_EQ(s.dipPeriods.size(), c.expected.size());
    long long closedSeconds = 0;
    int open = 0;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(s.dipPeriods[i].duration, c.expected[i].first) << i;
        const int seconds = c.expected[i].second;
        EXPECT_EQ(s.dipPeriods[i].end.has_value(), seconds >= 0) << i;
        if (seconds >= 0) {
            EXPECT_EQ(s.dipPeriods[i].seconds(), seconds) << i;
            closedSeconds += seconds;
        } else {
            ++open;
        }
    }
    // dipDays sums only dips that have an end, unlike outOfToleranceDays, which carries an open
    // period on to the last record. Rounding to whole seconds absorbs the error of day fractions.
    EXPECT_EQ(std::llround(s.dipDays * 86400), closedSeconds);
    EXPECT_EQ(s.openDips, open);
    // The depth-only counts are the table's row sums.
    int total = 0;
    // Each dip lies in one cell, by residual voltage and by duration, so a row adds up to its
    // entry in dipBands and all rows together to dips. NoBackIn is a column too, which keeps open
    // dips in the sums.
    for (int band = 0; band < DipBandCount; ++band) {
        const auto& row = s.dipTable[static_cast<std::size_t>(band)];
        const int sum = std::accumulate(row.begin(), row.end(), 0);
        EXPECT_EQ(sum, s.dipBands[static_cast<std::size_t>(band)]) << band;
        total += sum;
    }
    EXPECT_EQ(total, s.dips);
}

using D = DipDuration;
// An upper edge belongs to the shorter class: 5 seconds is still From1To5s and 60 still
// From5To60s, while 6 and 61 move on. A dip that ends in its own second lasts 0 and is Under1s.
// The power-on at 15 does not cut the dip from 10 to 40, which lasts 30 seconds.
INSTANTIATE_TEST_SUITE_P(
    Cases, DipDurations,
    testing::Values(
        DipCase{"same_second", {outAt(10, 150), backInAt(10)}, {{D::Under1s, 0}}},
        DipCase{"one_second", {outAt(10, 150), backInAt(11)}, {{D::From1To5s, 1}}},
        DipCase{"five_seconds", {outAt(10, 150), backInAt(15)}, {{D::From1To5s, 5}}},
        DipCase{"six_seconds", {outAt(10, 150), backInAt(16)}, {{D::From5To60s, 6}}},
        DipCase{"a_minute", {outAt(10, 150), backInAt(70)}, {{D::From5To60s, 60}}},
        DipCase{"over_a_minute", {outAt(10, 150), backInAt(71)}, {{D::Over60s, 61}}},
        DipCase{"never_back", {outAt(10, 150)}, {{D::NoBackIn, -1}}},
        // The next out comes first: the earlier dip has no end, the later one takes the back-in.
        DipCase{"two_outs",
                {outAt(10, 150), outAt(20, 100), backInAt(23)},
                {{D::NoBackIn, -1}, {D::From1To5s, 3}}},
        DipCase{"back_in_first", {backInAt(5), outAt(10, 150), backInAt(12)}, {{D::From1To5s, 2}}},
        DipCase{"power_on_inside",
                {outAt(10, 150), {base + 15 / 86400.0, 5, 0}, backInAt(40)},
                {{D::From5To60s, 30}}}),
    named::CaseName{});

TEST(DipTable, ResidualRowsByDurationColumns) {
    TArchive archive;
    // 150 V is 68 % of 220 V (70-40 %), 190 V 86 % (90-80 %), 5 V 2 % (below 5 %).
    put(archive, rkDips, 0,
        {outAt(0, 150), backInAt(0), outAt(100, 150), backInAt(103), outAt(200, 190), backInAt(300),
         outAt(400, 5)});
    const ChannelSummary s = summarizeChannel(archive, TSettingsBlock{}, 0);
    const auto cell = [&s](DipBand band, DipDuration duration) {
        return s.dipTable[static_cast<std::size_t>(band)][static_cast<std::size_t>(duration)];
    };
    EXPECT_EQ(cell(DipBand::From70To40, D::Under1s), 1);
    EXPECT_EQ(cell(DipBand::From70To40, D::From1To5s), 1);
    EXPECT_EQ(cell(DipBand::From90To80, D::Over60s), 1);
    EXPECT_EQ(cell(DipBand::Below5, D::NoBackIn), 1);
    // 0 + 3 + 100 seconds; the dip at 400 has no end and adds nothing.
    EXPECT_EQ(std::llround(s.dipDays * 86400), 103);

    const summary::Table table = summary::dipTable(s, ru);
    ASSERT_EQ(table.header.size(), 1 + DipDurationCount + 1);
    EXPECT_EQ(table.header[1], QStringLiteral("менее 1 с"));
    EXPECT_EQ(table.header[5], QStringLiteral("без «Вход в допуск»"));
    ASSERT_EQ(table.rows.size(), static_cast<std::size_t>(DipBandCount + 1));
    EXPECT_EQ(table.rows[3],
              (QStringList{QStringLiteral("70–40 %"), QStringLiteral("1"), QStringLiteral("1"),
                           QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                           QStringLiteral("2")}));
    EXPECT_EQ(table.rows.back(),
              (QStringList{QStringLiteral("Всего"), QStringLiteral("1"), QStringLiteral("1"),
                           QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1"),
                           QStringLiteral("4")}));
    const QStringList values = summary::values(s, TSettingsBlock{}, ru);
    EXPECT_EQ(values[4], QStringLiteral("0:01:43 (и 1 без «Вход в допуск»)"));
    EXPECT_EQ(values[6], QStringLiteral("5,0 В (2,3 %), 01.03.2000 00:06:40, без «Вход в допуск»"));
    // A moment at midnight still shows its time, unlike a grid's cell.
    EXPECT_EQ(summary::momentText(base, ru), QStringLiteral("01.03.2000 00:00:00"));
}

TEST(Summary, AFileOpenedTwiceCountsEachRecordOnce) {
    TArchive once;
    put(once, rkDips, 1, {outAt(0, 150), backInAt(4), outAt(60, 120)});
    put(once, rkExcursions, 1, {out(10), backIn(15), powerOn(20)});
    put(once, rkExcursionValues, 1, {out(11, 260)});
    // This row also supplies the year: with it the events of 1 March fall in 2026, which the copy
    // from the history below relies on.
    once.Daily[1] = {{encodeDate(QDate(2026, 3, 2)), 0.5, 185, 0.5, 240}};
    // "Открыть" appends: the same lists once more after themselves.
    TArchive twice = once;
    for (auto& list : twice.Events)
        list.insert(list.end(), list.begin(), list.end());
    twice.Daily[1].push_back(twice.Daily[1].front());
    // The same dip back from the history carries its real year.
    auto& dips = twice.Events[static_cast<std::size_t>(ListIndex(rkDips, 1))];
    TIntArch fromHistory = dips.front();
    // Adds the whole days between 1 March 2000 and 1 March 2026, which leaves the time of day
    // alone. Once the years are placed, this record and the original share the same moment and
    // count as one.
    fromHistory.DateTime += encodeDate(QDate(2026, 3, 1)) - encodeDate(QDate(2000, 3, 1));
    dips.push_back(fromHistory);

    const ChannelSummary single = summarizeChannel(once, TSettingsBlock{}, 1);
    const ChannelSummary doubled = summarizeChannel(twice, TSettingsBlock{}, 1);
    EXPECT_EQ(single.copies, 0);
    // Three dip records, three excursion records, one excursion value, one daily row, and the one
    // from the history.
    EXPECT_EQ(doubled.copies, 3 + 3 + 1 + 1 + 1);
    EXPECT_EQ(doubled.dips, 2);
    EXPECT_EQ(doubled.excursions, 1);
    EXPECT_EQ(doubled.powerOns, 1);
    EXPECT_EQ(doubled.dipTable, single.dipTable);
    EXPECT_EQ(doubled.outOfToleranceDays, single.outOfToleranceDays);
    EXPECT_EQ(doubled.dipDays, single.dipDays);
    const QStringList values = summary::values(doubled, TSettingsBlock{}, ru);
    EXPECT_EQ(values.back(), QStringLiteral("9"));
    EXPECT_EQ(summary::captions().back(), QStringLiteral("Повторы записей, не учтённые"));
}

TEST(Summary, TiesGoToTheEarliest) {
    TArchive archive;
    // Newest first, as decoded: the later of two equal values comes first in each list.
    put(archive, rkDips, 0, {outAt(50, 150), backInAt(51), outAt(10, 150), backInAt(12)});
    archive.Daily[0] = {{encodeDate(QDate(2026, 3, 3)), 0.25, 185, 0.75, 240},
                        {encodeDate(QDate(2026, 3, 2)), 0.5, 185, 0.5, 240}};
    const ChannelSummary s = summarizeChannel(archive, TSettingsBlock{}, 0);
    ASSERT_TRUE(s.deepestDip && s.lowestDay && s.highestDay);
    // The record keeps its stored moment in the year 2000, although the daily values place the
    // event in 2026.
    EXPECT_EQ(s.deepestDip->record.DateTime, base + 10 / 86400.0);
    // Both days share 185 and 240, so the earlier one must win even though it comes second in the
    // list.
    EXPECT_EQ(dateOf(s.lowestDay->Date), QDate(2026, 3, 2));
    EXPECT_EQ(dateOf(s.highestDay->Date), QDate(2026, 3, 2));
}

} // namespace
