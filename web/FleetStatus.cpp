/*
 * Joins the devices of the history with the monitors of the fleet by name and counts dips and
 * excursions for each window. A device is loaded once, for the longest window, and the shorter
 * window is filtered from that archive instead of being queried again. The result is cleared first
 * and then grows device by device, so after a failure part way it holds only the rows finished by
 * then.
 */
#include "FleetStatus.h"

#include "data/ChannelSummary.h"
#include "data/DateTime.h"

#include <algorithm>

namespace web {

namespace {

// The archive's events from the day on; the lists stay newest first.
TArchive eventsSince(const TArchive& archive, QDate day) {
    const TDateTime bound = encodeDate(day);
    TArchive recent;
    for (std::size_t list = 0; list < archive.Events.size(); ++list)
        for (const TIntArch& record : archive.Events[list])
            if (record.DateTime >= bound)
                recent.Events[list].push_back(record);
    return recent;
}

} // namespace

history::Status fleetStatus(history::HistoryDatabase& database, const fleet::Fleet& monitors,
                            TDateTime now, std::vector<FleetRow>& rows) {
    std::vector<history::DeviceSummary> devices;
    history::Status status = history::listDevices(database, devices);
    rows.clear();
    std::vector<fleet::MonitorStatus> collected;
    if (status.ok())
        status = fleet::loadFleetStatus(database, monitors, now, collected);
    if (!status.ok())
        return status;
    // A monitor of the fleet that was never read is a row too: it is the one to look at.
    for (const fleet::MonitorStatus& monitor : collected)
        if (std::none_of(devices.begin(), devices.end(),
                         [&](const auto& d) { return d.name == monitor.name; }))
            devices.push_back({monitor.name, 0, 0, {}, {}, {}, {}});
    const QDate today = dateOf(now);
    const int longest = FleetRow::Windows.back();
    history::Range range;
    // Today is one of the days, hence 1 - longest: with 30 days and today the 30th, the range
    // starts on the 1st.
    range.from = today.addDays(1 - longest);
    range.to = today;
    range.firstList = ListIndex(rkDips, 0);
    range.lastList = ListIndex(rkExcursions, ChannelCount - 1);
    for (history::DeviceSummary& device : devices) {
        FleetRow row;
        for (const fleet::MonitorStatus& monitor : collected)
            if (monitor.name == device.name)
                row.status = monitor;
        history::DeviceHistory loaded;
        // A monitor with no reads and no event is not queried; its empty archive goes through the
        // same counting.
        if (device.reads > 0 || device.lastEvent)
            status = history::loadDevice(database, device.name, range, loaded);
        if (!status.ok())
            return status;
        for (std::size_t w = 0; w < FleetRow::Windows.size(); ++w) {
            const int days = FleetRow::Windows[w];
            TArchive recent;
            // The longest window is the loaded range itself and needs no copy; for 7 days the
            // bound is today minus 6.
            if (days != longest)
                recent = eventsSince(loaded.archive, today.addDays(1 - days));
            const TArchive& window = days == longest ? loaded.archive : recent;
            for (int channel = 0; channel < ChannelCount; ++channel) {
                const ChannelSummary summary = summarizeChannel(window, loaded.settings, channel);
                row.dips[w] += summary.dips;
                row.excursions[w] += summary.excursions;
            }
        }
        // The device is moved only now, after its name has served the match and the load.
        row.device = std::move(device);
        rows.push_back(std::move(row));
    }
    return status;
}

} // namespace web
