#pragma once
// Fixed-point numbers as the cells write them: the value rounded to 15 significant digits,
// then to the given decimals half away from zero, the integer part grouped, in the locale's
// separators. The separators are looked up once, the digits written straight into the text.

#include <QLocale>
#include <QString>

namespace cell {

class NumberFormat {
public:
    explicit NumberFormat(const QLocale& locale);
    void appendFixed(QString& out, double value, int decimals) const;

private:
    QLocale Locale;
    QString DecimalPoint;
    QString GroupSeparator;
    QString NegativeSign;
    bool Grouped;
};

} // namespace cell
