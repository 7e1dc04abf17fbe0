// The texts of grid cells and settings values in fixed locales.
#include "data/CellText.h"
#include "tests/support/NamedCases.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

using named::PrintTo;

// TDateTime counts days, with the time of day as the fraction.
constexpr TDateTime christmas2000 = 36885; // 25.12.2000
// For example, 13:45:30 is 49530 seconds, or about 0.573 of a day. Such fractions are rarely exact
// in binary, so the code under test has to round to get whole seconds back.
constexpr double secondsOfDay(int h, int m, int s) {
    return (h * 3600 + m * 60 + s) / 86400.0;
}

const QLocale ru(QLocale::Russian, QLocale::Russia);
const QLocale us(QLocale::English, QLocale::UnitedStates);
// The no-break space that separates groups of digits in Russian; an ordinary space in an expected
// text would not match.
const QString nbsp(QChar(0x00A0));

// The text expected is raw times coefficient, once for each locale.
struct ValueCase {
    const char* name;
    uint16_t raw;
    float coefficient;
    QString usText;
    QString ruText;
};

class ValueTextTest : public testing::TestWithParam<ValueCase> {};

// Both locales get the same number, so a difference between them can only lie in the separators.
TEST_P(ValueTextTest, RoundsToOneDecimalWithRegionalGrouping) {
    const ValueCase& c = GetParam();
    EXPECT_EQ(cell::valueText(c.raw, c.coefficient, us), c.usText);
    EXPECT_EQ(cell::valueText(c.raw, c.coefficient, ru), c.ruText);
}

// Halves go away from zero: 0.25 becomes 0.3, where rounding to even would give 0.2. Grouping
// comes after rounding, so 999.96 turns into 1,000.0 and not 1000.0. The product 100 * 1.1f lies
// slightly above 110 because the float is not exactly 1.1, and one decimal hides that. A result
// that rounds to zero, such as -0.01, drops its minus sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueTextTest,
    testing::Values(ValueCase{"zero", 0, 1.0f, "0.0", "0,0"},
                    ValueCase{"below_a_thousand_not_grouped", 999, 1.0f, "999.0", "999,0"},
                    ValueCase{"thousand_grouped", 1000, 1.0f, "1,000.0", "1" + nbsp + "000,0"},
                    ValueCase{"half_tenth_kept", 2469, 0.5f, "1,234.5", "1" + nbsp + "234,5"},
                    ValueCase{"millions_grouped_twice", 65535, 1000.0f, "65,535,000.0",
                              "65" + nbsp + "535" + nbsp + "000,0"},
                    ValueCase{"float_coefficient_widened", 100, 1.1f, "110.0", "110,0"},
                    ValueCase{"coefficient_zero", 1234, 0.0f, "0.0", "0,0"},
                    ValueCase{"exact_half_rounds_away_from_zero", 1, 0.25f, "0.3", "0,3"},
                    ValueCase{"below_half_rounds_down", 1, 0.04f, "0.0", "0,0"},
                    ValueCase{"carry_into_units", 1, 9.96f, "10.0", "10,0"},
                    ValueCase{"carry_into_new_group", 1, 999.96f, "1,000.0", "1" + nbsp + "000,0"},
                    ValueCase{"negative_coefficient", 3, -0.5f, "-1.5", "-1,5"},
                    ValueCase{"negative_rounding_to_zero_loses_sign", 1, -0.01f, "0.0", "0,0"}),
    named::CaseName{});

struct CoefficientCase {
    const char* name;
    float coefficient;
    QString ruText;
};

class CoefficientTextTest : public testing::TestWithParam<CoefficientCase> {};

// Two decimals here, against one for measured values.
TEST_P(CoefficientTextTest, TwoDecimalsWithRegionalGrouping) {
    EXPECT_EQ(cell::coefficientText(GetParam().coefficient, ru), GetParam().ruText);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoefficientTextTest,
    testing::Values(CoefficientCase{"one", 1.0f, "1,00"},
                    CoefficientCase{"grouped", 1234.5f, "1" + nbsp + "234,50"},
                    CoefficientCase{"below_half_hundredth_is_zero", 0.004f, "0,00"},
                    // 0.005f is stored a little below 0.005.
                    CoefficientCase{"float_just_below_half_hundredth", 0.005f, "0,00"},
                    CoefficientCase{"above_half_hundredth", 0.006f, "0,01"},
                    CoefficientCase{"exact_binary_half_rounds_up", 0.125f, "0,13"},
                    CoefficientCase{"float_of_2_675_is_below", 2.675f, "2,67"},
                    CoefficientCase{"zero", 0.0f, "0,00"},
                    CoefficientCase{"large", 1.0e9f,
                                    "1" + nbsp + "000" + nbsp + "000" + nbsp + "000,00"}),
    named::CaseName{});

// Here the comma groups and the point marks the decimals, the reverse of a fixed Russian format
// slipping through.
TEST(CoefficientText, FollowsTheLocaleSeparators) {
    EXPECT_EQ(cell::coefficientText(1234.5f, us), "1,234.50");
}

// Infinity and NaN have no digits to round or group. The test asks only for some text, not for a
// particular one.
TEST(CoefficientText, NonFiniteValuesHaveAText) {
    EXPECT_FALSE(cell::coefficientText(std::numeric_limits<float>::infinity(), us).isEmpty());
    EXPECT_FALSE(cell::coefficientText(std::numeric_limits<float>::quiet_NaN(), us).isEmpty());
}

// A locale and the time format expected once the zone is taken out of its long one.
struct FormatCase {
    const char* name;
    QLocale locale;
    QString longTime;
};

class LongTimeFormatTest : public testing::TestWithParam<FormatCase> {};

// In Qt's format strings the zone is the letter t; what joins it to the rest has to go as well.
TEST_P(LongTimeFormatTest, DropsTheTimeZonePart) {
    EXPECT_EQ(cell::longTimeFormat(GetParam().locale), GetParam().longTime);
}

// The long formats come from the locale data that Qt carries, so a Qt with other data can change
// these expectations without any change to longTimeFormat. The cases differ in where the zone
// stands: behind, in front, in brackets, after a comma, or next to the AM/PM marker.
INSTANTIATE_TEST_SUITE_P(
    Cases, LongTimeFormatTest,
    testing::Values(
        FormatCase{"russian", ru, "HH:mm:ss"}, FormatCase{"us", us, "h:mm:ss AP"},
        FormatCase{"zone_in_brackets", QLocale(QLocale::Spanish, QLocale::Spain), "H:mm:ss"},
        FormatCase{"zone_in_front", QLocale(QLocale::Chinese, QLocale::China), "HH:mm:ss"},
        FormatCase{"hour_without_leading_zero", QLocale(QLocale::Czech, QLocale::CzechRepublic),
                   "H:mm:ss"},
        // The separators and brackets that join the zone go with it.
        FormatCase{"zone_after_a_comma", QLocale(QLocale::Belarusian, QLocale::Belarus),
                   "HH:mm:ss"},
        FormatCase{"zone_in_square_brackets", QLocale(QLocale::Chinese, QLocale::Taiwan),
                   "Bh:mm:ss"},
        FormatCase{"zone_after_the_day_period_and_a_comma",
                   QLocale(QLocale::Albanian, QLocale::Albania), "h:mm:ss AP"},
        FormatCase{"zone_before_the_day_period", QLocale(QLocale::Chinese, QLocale::HongKong),
                   "APh:mm:ss"},
        // Quoted words stay whole, with the dot that ends them.
        FormatCase{"zone_after_a_quoted_abbreviation",
                   QLocale(QLocale::Bulgarian, QLocale::Bulgaria), "H:mm:ss 'ч'."},
        FormatCase{"quoted_word_in_front", QLocale(QLocale::NorwegianNynorsk, QLocale::Norway),
                   "'kl'. HH:mm:ss"},
        FormatCase{"quoted_units", QLocale(QLocale::French, QLocale::Canada),
                   "HH 'h' mm 'min' ss 's'"}),
    named::CaseName{});

// One moment with its text in each of the two locales.
struct DateTimeCase {
    const char* name;
    TDateTime value;
    QString ruText;
    QString usText;
};

class DateTimeTextTest : public testing::TestWithParam<DateTimeCase> {};

// The text is the locale's short date, a space and the long time without its zone.
TEST_P(DateTimeTextTest, ShortDateAndLongTime) {
    EXPECT_EQ(cell::dateTimeText(GetParam().value, ru), GetParam().ruText);
    EXPECT_EQ(cell::dateTimeText(GetParam().value, us), GetParam().usText);
}

// Exactly midnight shows the date alone, and one second later the time is back. In the 12-hour
// clock that second reads 12:00:01 AM, so the hour 0 must become 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateTimeTextTest,
    testing::Values(DateTimeCase{"afternoon", christmas2000 + secondsOfDay(13, 45, 30),
                                 "25.12.2000 13:45:30", "12/25/00 1:45:30 PM"},
                    DateTimeCase{"midnight_shows_date_alone", christmas2000, "25.12.2000",
                                 "12/25/00"},
                    DateTimeCase{"one_second_after_midnight", christmas2000 + secondsOfDay(0, 0, 1),
                                 "25.12.2000 00:00:01", "12/25/00 12:00:01 AM"},
                    DateTimeCase{"last_second_of_day", christmas2000 + secondsOfDay(23, 59, 59),
                                 "25.12.2000 23:59:59", "12/25/00 11:59:59 PM"}),
    named::CaseName{});

// Written out, a moment in every locale that Qt knows shows no zone, and no bracket or separator
// left over from it.
TEST(LongTimeFormat, OfEveryLocaleLeavesNothingOfTheZone) {
    // The time zone is the machine's own, so its abbreviation is asked for below instead of being
    // written into the test.
    const QDateTime moment(QDate(2026, 12, 20), QTime(13, 5, 9));
    const QString zone = moment.timeZoneAbbreviation();
    // Each string contains the empty string, so an empty abbreviation would make the check below
    // fail for all locales.
    ASSERT_FALSE(zone.isEmpty());
    for (const QLocale& locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                          QLocale::AnyTerritory)) {
        const QString text = locale.toString(moment, cell::longTimeFormat(locale));
        SCOPED_TRACE(locale.name().toStdString() + ": " + text.toStdString());
        // Needed before front() and back(), which must not be called on an empty string.
        ASSERT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.contains(zone));
        // Empty brackets are what would remain if only the zone inside them were removed.
        EXPECT_FALSE(text.contains(u"()") || text.contains(u"[]"));
        EXPECT_FALSE(text.front().isSpace() || text.back().isSpace());
        EXPECT_FALSE(text.startsWith(u',') || text.endsWith(u','));
    }
}

// Unlike dateTimeText, which leaves out the time at midnight, timeText has no date to fall back on
// and writes 00:00:00.
TEST(TimeText, MidnightIsAlwaysWrittenAsATime) {
    EXPECT_EQ(cell::timeText(0.0, ru), "00:00:00");
    EXPECT_EQ(cell::timeText(secondsOfDay(12, 0, 0), us), "12:00:00 PM");
}

// 3 and 12 are known events. 0, 4 and 255 are not, and get the text for an unknown event while the
// value is still scaled and shown: 2000 * 0.5 = 1000,0.
TEST(EventRow, NamesTheEventAndScalesTheValue) {
    struct Case {
        uint8_t event;
        QString name;
    };
    for (const Case& c :
         {Case{3, "Выход за допуск"}, Case{12, "Вход в допуск"}, Case{0, "Неизвестное событие"},
          Case{4, "Неизвестное событие"}, Case{255, "Неизвестное событие"}}) {
        const TIntArch record{christmas2000 + secondsOfDay(13, 45, 30), c.event, 2000};
        EXPECT_EQ(cell::eventRow(record, 0.5f, ru),
                  QStringList({"25.12.2000 13:45:30", c.name, "1" + nbsp + "000,0"}))
            << int(c.event);
    }
}

// For event 5 the value column repeats the event's name, so the 2000 in the record must not appear
// anywhere.
TEST(EventRow, PowerOnHidesTheValue) {
    const TIntArch record{christmas2000, 5, 2000};
    EXPECT_EQ(cell::eventRow(record, 1.0f, ru),
              QStringList({"25.12.2000", "Включение питания", "Включение питания"}));
}

// The two times are fractions of a day without a date and go through the time format; the date
// itself lies on midnight and so shows no time. One coefficient scales both values: 180 * 1.1 =
// 198,0 and 2500 * 1.1 = 2750,0.
TEST(DailyRow, DateTimesAndScaledValues) {
    const TExtArch record{christmas2000, secondsOfDay(3, 4, 5), 180, secondsOfDay(15, 0, 59), 2500};
    EXPECT_EQ(cell::dailyRow(record, 1.1f, ru),
              QStringList({"25.12.2000", "03:04:05", "198,0", "15:00:59", "2" + nbsp + "750,0"}));
}

// The order is low setpoint, high setpoint, coefficient, zero level. The first check relies on the
// defaults of TSettingsBlock.
TEST(ChannelLineValues, PlainIntegersAndTwoDecimalCoefficient) {
    TSettingsBlock settings;
    EXPECT_EQ(cell::channelLineValues(settings, 0, ru), QStringList({"90", "110", "1,00", "500"}));

    // Channel 3 gets values at the ends of their ranges. Only the coefficient is grouped: 65535
    // stays without a separator, while 1234.5 gets one.
    settings.LowSetpoint[3] = 0;
    settings.HighSetpoint[3] = 255;
    settings.Coefficient[3] = 1234.5f;
    settings.ZeroLevel[3] = 65535;
    EXPECT_EQ(cell::channelLineValues(settings, 3, ru),
              QStringList({"0", "255", "1" + nbsp + "234,50", "65535"}));
}

} // namespace
