#pragma once
// A monitor's page for a period: the chart of each channel, the summary of the four channels,
// one list at a time as the window's grid shows it, a page of rows at a time, and the
// downloads of the period.

#include "PageLayout.h"
#include "Period.h"

#include "history/HistoryQuery.h"

#include <QLocale>

namespace web {

struct MonitorView {
    static constexpr int RowsPerPage = 100;

    QString name;
    Period period;
    int list = 0; // 0..15
    int page = 0; // from 0
};

// "name=...&from=...&to=..." for the links of a view.
QString monitorQuery(const QString& name, const Period& period);

QString monitorPage(const MonitorView& view, const history::DeviceHistory& device,
                    const QLocale& locale, PageFrame frame);

} // namespace web
