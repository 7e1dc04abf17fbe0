#pragma once
// The report of an archive as one PDF: A4, a first page with the device's settings and the
// summary of the four channels, then one page per channel with its chart and its summary.

#include "data/Archive.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>

QByteArray reportPdf(const TArchive& archive, const TSettingsBlock& settings,
                     const QString& sourceName, const QDateTime& madeAt, const QLocale& locale);
