/*
 * Formats a settings block as texts for display. The constructor keeps its own copy of the block
 * and a number format for the locale, so later changes to the caller's block do not show in the
 * getters.
 */
#include "SettingsTable.h"

#include "CellText.h"

namespace cell {

SettingsTable::SettingsTable(const TSettingsBlock& settings, const QLocale& locale)
    : Settings(settings), Numbers(locale) {}

QString SettingsTable::deviceAddress() const {
    return QString::number(Settings.DeviceAddress);
}

QString SettingsTable::archivePeriod() const {
    return QString::number(Settings.ArchivePeriod);
}

QStringList SettingsTable::header() const {
    return channelLineCaptions();
}

QString SettingsTable::rowTitle(int channel) const {
    return channelCaption(channel);
}

// channel indexes the arrays unchecked, so it must lie in 0..rowCount() - 1. The four texts match
// the captions of header() by position only.
QStringList SettingsTable::row(int channel) const {
    const auto c = static_cast<std::size_t>(channel);
    QString coefficient;
    Numbers.appendFixed(coefficient, static_cast<double>(Settings.Coefficient[c]), 2);
    return {QString::number(Settings.LowSetpoint[c]), QString::number(Settings.HighSetpoint[c]),
            coefficient, QString::number(Settings.ZeroLevel[c])};
}

} // namespace cell
