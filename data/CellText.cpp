#include "CellText.h"

#include "DateTime.h"

#include <QStringView>
#include <array>
#include <charconv>
#include <cmath>

namespace cell {

namespace {

constexpr int significantDigits = 15;

const QString powerOnText = QStringLiteral("Включение питания");

// The digits of |value| rounded to 15 significant digits, then to `decimals` places, half
// away from zero on the decimal digits: 0.15 gives 0.2 with one decimal, as the operator reads
// it, although the binary value is a little below.
struct FixedDigits {
    QString integerPart;
    QString fraction;
    bool isZero = true;
};

FixedDigits roundToFixed(double value, int decimals) {
    std::array<char, 40> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                      std::chars_format::scientific, significantDigits - 1);
    Q_ASSERT(error == std::errc());
    const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    const std::size_t exponentAt = text.find('e');
    std::string digits;
    for (char c : text.substr(0, exponentAt))
        if (c != '.')
            digits += c;
    int exponent = 0;
    const std::string_view exponentText = text.substr(exponentAt + 1);
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);

    // digits[i] has the place value 10^(exponent - i); keep the places down to 10^-decimals.
    const int kept = exponent + 1 + decimals;
    if (kept < 0)
        digits.clear();
    else if (kept < static_cast<int>(digits.size())) {
        const bool roundUp = digits[static_cast<std::size_t>(kept)] >= '5';
        digits.resize(static_cast<std::size_t>(kept));
        if (roundUp) {
            int i = kept - 1;
            for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i)
                digits[static_cast<std::size_t>(i)] = '0';
            if (i >= 0)
                ++digits[static_cast<std::size_t>(i)];
            else {
                digits.insert(digits.begin(), '1');
                ++exponent;
            }
        }
    }
    digits.resize(static_cast<std::size_t>(std::max(exponent + 1 + decimals, 0)), '0');
    // At least one digit before the decimal places.
    const auto minimum = static_cast<std::size_t>(decimals + 1);
    if (digits.size() < minimum)
        digits.insert(0, minimum - digits.size(), '0');
    const std::size_t split = digits.size() - static_cast<std::size_t>(decimals);

    FixedDigits result;
    result.integerPart = QString::fromLatin1(digits.data(), static_cast<qsizetype>(split));
    result.fraction =
        QString::fromLatin1(digits.data() + split, static_cast<qsizetype>(digits.size() - split));
    result.isZero = digits.find_first_not_of('0') == std::string::npos;
    return result;
}

QString groupedInteger(const QString& digits, const QLocale& locale) {
    if (locale.numberOptions() & QLocale::OmitGroupSeparator)
        return digits;
    const QString separator = locale.groupSeparator();
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += separator;
        grouped += digits[i];
    }
    return grouped;
}

// Fixed point with grouping, like FloatToStrF in number format at precision 15.
QString numberText(double value, int decimals, const QLocale& locale) {
    if (!std::isfinite(value))
        return locale.toString(value);
    const FixedDigits fixed = roundToFixed(value, decimals);
    QString text = groupedInteger(fixed.integerPart, locale);
    if (decimals > 0)
        text += locale.decimalPoint() + fixed.fraction;
    if (value < 0 && !fixed.isZero)
        text.prepend(locale.negativeSign());
    return text;
}

bool isMidnight(QTime time) {
    return time.hour() == 0 && time.minute() == 0 && time.second() == 0;
}

} // namespace

QString kindCaption(int kind) {
    static const std::array<QString, 5> captions{
        QStringLiteral("Напряжения провалов"), QStringLiteral("Выходы за допуск"),
        QStringLiteral("Значения выходов за допуск"), QStringLiteral("Суточные значения"),
        QStringLiteral("Настройки")};
    return kind >= 0 && kind < static_cast<int>(captions.size())
               ? captions[static_cast<std::size_t>(kind)]
               : QString();
}

QString channelCaption(int channel) {
    static const std::array<QString, ChannelCount> captions{
        QStringLiteral("Канал 1 - ~220 В"), QStringLiteral("Канал 2 - 220 В"),
        QStringLiteral("Канал 3 - 110 В"), QStringLiteral("Канал 4 - 27 В")};
    return channel >= 0 && channel < ChannelCount ? captions[static_cast<std::size_t>(channel)]
                                                  : QString();
}

QStringList eventHeader() {
    return {QStringLiteral("Дата и время"), QStringLiteral("Тип события"),
            QStringLiteral("Напряжение")};
}

QStringList dailyHeader() {
    return {QStringLiteral("Дата"), QStringLiteral("Время минимума"), QStringLiteral("Минимум"),
            QStringLiteral("Время максимума"), QStringLiteral("Максимум")};
}

QString eventName(uint8_t event) {
    switch (event) {
    case 3:
        return QStringLiteral("Выход за допуск");
    case 5:
        return powerOnText;
    case 12:
        return QStringLiteral("Вход в допуск");
    default:
        return QStringLiteral("Неизвестное событие");
    }
}

QString longTimeFormat(const QLocale& locale) {
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't') {
            result += c;
            continue;
        }
        while (i + 1 < format.size() && format[i + 1] == u't')
            ++i;
        // "(t)" goes with its brackets.
        if (result.endsWith(u'(') && i + 1 < format.size() && format[i + 1] == u')') {
            result.chop(1);
            ++i;
        }
        while (!result.isEmpty() && result.back().isSpace())
            result.chop(1);
        if (result.isEmpty())
            while (i + 1 < format.size() && format[i + 1].isSpace())
                ++i;
    }
    return result;
}

QString dateTimeText(TDateTime value, const QLocale& locale) {
    const QString date = dateText(value, locale);
    const QTime time = timeOf(value);
    if (isMidnight(time))
        return date;
    return date + u' ' + locale.toString(time, longTimeFormat(locale));
}

QString dateText(TDateTime value, const QLocale& locale) {
    return locale.toString(dateOf(value), QLocale::ShortFormat);
}

QString timeText(double dayFraction, const QLocale& locale) {
    return locale.toString(timeOf(dayFraction), longTimeFormat(locale));
}

QString valueText(uint16_t raw, float coefficient, const QLocale& locale) {
    return numberText(static_cast<double>(raw) * static_cast<double>(coefficient), 1, locale);
}

QString coefficientText(float coefficient, const QLocale& locale) {
    return numberText(static_cast<double>(coefficient), 2, locale);
}

QStringList eventRow(const TIntArch& record, float coefficient, const QLocale& locale) {
    if (record.Event == 5)
        return {dateTimeText(record.DateTime, locale), powerOnText, powerOnText};
    return {dateTimeText(record.DateTime, locale), eventName(record.Event),
            valueText(record.Value, coefficient, locale)};
}

QStringList dailyRow(const TExtArch& record, float coefficient, const QLocale& locale) {
    return {dateText(record.Date, locale), timeText(record.MinTime, locale),
            valueText(record.MinValue, coefficient, locale), timeText(record.MaxTime, locale),
            valueText(record.MaxValue, coefficient, locale)};
}

QString deviceAddressCaption() {
    return QStringLiteral("Адрес прибора:");
}
QString archivePeriodCaption() {
    return QStringLiteral("Период архивации:");
}
QString secondsUnit() {
    return QStringLiteral("сек.");
}

QStringList channelLineCaptions() {
    return {QStringLiteral("Нижняя уставка:"), QStringLiteral("Верхняя уставка:"),
            QStringLiteral("Коэфициент:"), QStringLiteral("Уровень нуля:")};
}

QStringList channelLineValues(const TSettingsBlock& settings, int channel, const QLocale& locale) {
    const auto c = static_cast<std::size_t>(channel);
    return {QString::number(settings.LowSetpoint[c]), QString::number(settings.HighSetpoint[c]),
            coefficientText(settings.Coefficient[c], locale),
            QString::number(settings.ZeroLevel[c])};
}

} // namespace cell
