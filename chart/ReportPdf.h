#pragma once
// The report of an archive as one PDF: landscape A4, every page headed by the device or file,
// the device's address, the period the records cover and when they were read, and numbered;
// a first page with the device's settings and the summary of the four channels, then one page
// per channel with its chart and its dips by residual voltage and duration.

#include "data/Archive.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QSizeF>
#include <QString>
#include <optional>

struct ReportSource {
    QString name; // the device or the file
    // When the records were read, or failing that when their file was written.
    std::optional<QDateTime> readAt;
    bool readAtIsFileTime = false;
    QDateTime madeAt;
};

QByteArray reportPdf(const TArchive& archive, const TSettingsBlock& settings,
                     const ReportSource& source, const QLocale& locale);

// The size a channel's chart is drawn at on its page, in the page's units (96 per inch).
QSizeF reportChartSize();
