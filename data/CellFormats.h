#pragma once
// The regional formats of the cells, worked out once for a table: the short date and long time
// patterns taken apart, the number separators looked up. The texts are exactly those of the
// per-cell functions of CellText.h; where a pattern is one that DateTimePattern does not model,
// or its texts would differ from Qt's for this locale, those functions write the cell instead.

#include "DateTimePattern.h"
#include "NumberText.h"
#include "Records.h"

#include <QLocale>
#include <QString>

namespace cell {

class CellFormats {
public:
    explicit CellFormats(const QLocale& locale);

    const QLocale& locale() const { return Locale; }
    void appendDateTime(QString& out, TDateTime value) const;
    void appendDate(QString& out, TDateTime value) const;
    void appendTime(QString& out, double dayFraction) const;
    void appendValue(QString& out, uint16_t raw, float coefficient) const;
    void appendCoefficient(QString& out, float coefficient) const;

private:
    // The pattern covers the value: years that Qt writes as four digits.
    static bool inFastRange(const CivilDateTime& value);
    void appendDateOf(QString& out, const CivilDateTime& civil, TDateTime value) const;
    void appendTimeOf(QString& out, const CivilDateTime& civil, TDateTime value) const;

    QLocale Locale;
    NumberFormat Numbers;
    DateTimePattern Date;
    DateTimePattern Time;
    bool DateFast;
    bool TimeFast;
};

} // namespace cell
