#pragma once
// The device's event slots carry month, day and time but no year; the decoder dates them in
// 2000. The real year is the latest one in which that month, day and time are not after the
// moment of the read that first saw the event.

#include "data/Records.h"

#include <optional>

namespace history {

// raw: the event's date-time as decoded (any year; only month, day and time count).
// readAt: the local moment of the read. nullopt when raw or readAt is not a date-time.
std::optional<TDateTime> realEventTime(TDateTime raw, TDateTime readAt);

} // namespace history
