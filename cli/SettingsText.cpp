#include "SettingsText.h"

#include "data/CellText.h"

namespace cli {

QString settingsText(const TSettingsBlock& settings, const QLocale& locale) {
    QString text = cell::deviceAddressCaption() + u' ' + QString::number(settings.DeviceAddress) +
                   u'\n' + cell::archivePeriodCaption() + u' ' +
                   QString::number(settings.ArchivePeriod) + u' ' + cell::secondsUnit() + u'\n';
    const QStringList captions = cell::channelLineCaptions();
    for (int channel = 0; channel < ChannelCount; ++channel) {
        text += u'\n' + cell::channelCaption(channel) + u'\n';
        const QStringList values = cell::channelLineValues(settings, channel, locale);
        for (qsizetype line = 0; line < captions.size(); ++line)
            text += QStringLiteral("  ") + captions[line] + u' ' + values[line] + u'\n';
    }
    return text;
}

} // namespace cli
