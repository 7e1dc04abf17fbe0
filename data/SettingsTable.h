#pragma once
// The settings page as a table of texts: the device address and archive period, and a row of
// four values per channel under the captions of the page's lines.

#include "NumberText.h"
#include "Records.h"

#include <QLocale>
#include <QString>
#include <QStringList>

namespace cell {

class SettingsTable {
public:
    SettingsTable(const TSettingsBlock& settings, const QLocale& locale);

    QString deviceAddress() const;
    QString archivePeriod() const;
    // "Нижняя уставка:", "Верхняя уставка:", "Коэфициент:", "Уровень нуля:"
    QStringList header() const;
    int rowCount() const { return ChannelCount; }
    // "Канал 1 - ~220 В" ...
    QString rowTitle(int channel) const;
    // The values of a channel in the order of the header: plain integers and the coefficient
    // with two decimals.
    QStringList row(int channel) const;

private:
    TSettingsBlock Settings;
    NumberFormat Numbers;
};

} // namespace cell
