#pragma once
// One read of the store, run to its end in an event loop on the main thread, where the driver
// delivers its completions.

#include "InterruptWatch.h"

#include "data/QV.h"

#include <functional>
#include <optional>

namespace cli {

// Kind 0..4 reads one block, none the whole device. Returns the driver's result code of the
// read (0 success, 1 port, 2 wrong data, 3 aborted); a Ctrl-C during the read gives 3.
// onProgress gets the store's percent about ten times a second. A store that refuses to start
// (a read of its own runs) gives 1 at once.
uint8_t runDeviceRead(TQV& store, uint8_t address, std::optional<uint8_t> kind,
                      InterruptWatch& interrupt, const std::function<void(int)>& onProgress);
// The same on any thread with an event loop of its own: the read ends with 3 within
// milliseconds once cancelled() turns true (the interrupt, if given, ends it at once).
uint8_t runDeviceRead(TQV& store, uint8_t address, std::optional<uint8_t> kind,
                      const std::function<bool()>& cancelled,
                      const std::function<void(int)>& onProgress,
                      InterruptWatch* interrupt = nullptr);

} // namespace cli
