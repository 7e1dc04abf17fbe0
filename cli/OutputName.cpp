#include "OutputName.h"

namespace cli {

QString expandOutputName(const QString& pattern, const QString& placeholder, const QString& value,
                         bool several) {
    if (pattern.contains(placeholder)) {
        QString name = pattern;
        return name.replace(placeholder, value);
    }
    if (!several)
        return pattern;
    // The extension is the last dot of the file name itself, not of a folder, and a name that
    // starts with its only dot (".qv") has none.
    const qsizetype nameStart = pattern.lastIndexOf(u'/') + 1;
    const qsizetype dot = pattern.lastIndexOf(u'.');
    const qsizetype insertAt = dot > nameStart ? dot : pattern.size();
    return pattern.left(insertAt) + u'-' + value + pattern.mid(insertAt);
}

QString deviceOutputName(const QString& pattern, int address, bool severalDevices) {
    return expandOutputName(pattern, QStringLiteral("{addr}"), QString::number(address),
                            severalDevices);
}

} // namespace cli
