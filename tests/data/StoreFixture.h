#pragma once
// Stores with known content for the store and file tests.

#include "data/QV.h"

#include <cstring>
#include <vector>

namespace teststore {

// Distinct records in every list, so a record in the wrong list or place shows.
inline void fill(TArchive& archive, int recordsPerList) {
    for (int i = 0; i < EventListCount; ++i)
        for (int n = 0; n < recordsPerList; ++n)
            archive.Events[i].push_back(
                {36000.0 + i + n / 100.0, uint8_t(i + n), uint16_t(1000 * i + n)});
    for (int c = 0; c < DailyListCount; ++c)
        for (int n = 0; n < recordsPerList; ++n)
            archive.Daily[c].push_back({40000.0 + c * 100 + n, 0.25 + n / 1000.0,
                                        uint16_t(c * 10 + n), 0.75 - n / 1000.0,
                                        uint16_t(60000 + c * 10 + n)});
}

inline TSettingsBlock unusualSettings() {
    TSettingsBlock s;
    s.LowSetpoint = {1, 2, 3, 4};
    s.HighSetpoint = {250, 251, 252, 253};
    s.ArchivePeriod = 60;
    s.DeviceAddress = 200;
    s.Coefficient = {1.1f, 0.5f, -2.25f, 1e-3f};
    s.ZeroLevel = {0, 1, 0xABCD, 65535};
    return s;
}

// Puts a completed transaction's reply into the idle driver, as the driver thread leaves it.
inline void putReply(TQV& store, uint8_t result, const std::vector<uint8_t>& reply) {
    store.Com->Result = result;
    std::memcpy(store.Com->Buffer.get(), reply.data(), reply.size());
}

} // namespace teststore
