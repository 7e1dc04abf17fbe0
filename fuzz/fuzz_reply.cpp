// Every decoding of a device reply on any bytes (the input, padded with empty slots to a full
// reply): no crash, at most one record per slot and channel, every event dated in 2000, every
// day in the years the device can name, every list newest first.
#include "data/QV.h"
#include "data/ReplyDecoding.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr double FirstDayOf2000 = 36526;
constexpr double FirstDayOf2001 = 36892;
constexpr double FirstDayOf2166 = 97158;

template <typename Record> bool newestFirst(const std::vector<Record>& list) {
    return std::is_sorted(list.begin(), list.end(), [](const Record& a, const Record& b) {
        return CompareNewestFirst(a, b) < 0;
    });
}

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> reply(ReplyBytes, 0xFF);
    std::memcpy(reply.data(), data, std::min(size, ReplyBytes));
    const ReplyView view(reply.data(), ReplyBytes);

    for (const auto& list : decodeEventReply(view)) {
        check(list.size() <= 2048 && newestFirst(list));
        for (const TIntArch& r : list)
            check(r.DateTime >= FirstDayOf2000 && r.DateTime < FirstDayOf2001);
    }
    for (const auto& list : decodeDailyReply(view)) {
        check(list.size() <= 30 && newestFirst(list));
        for (const TExtArch& r : list)
            check(r.Date >= FirstDayOf2000 && r.Date < FirstDayOf2166 && r.MinTime >= 0 &&
                  r.MaxTime >= 0);
    }
    const TSettingsBlock settings = decodeSettingsReply(view);
    check(settings.LowSetpoint[0] == reply[0] && settings.DeviceAddress == reply[33]);
    return 0;
}
