#include "DeviceRead.h"

#include <QEventLoop>
#include <QTimer>

namespace cli {

namespace {

constexpr int progressIntervalMs = 100;

} // namespace

uint8_t runDeviceRead(TQV& store, uint8_t address, std::optional<uint8_t> kind,
                      InterruptWatch& interrupt, const std::function<void(int)>& onProgress) {
    if (interrupt.interrupted())
        return TComDriver::ResultAborted;
    QEventLoop loop;
    store.OnDone = [&loop](TComDriver*) { loop.quit(); };
    const bool started = kind ? store.ReadOne(address, *kind) : store.ReadEverything(address);
    if (!started) {
        // Only while another read runs: its port is taken, and nothing would end the loop.
        store.OnDone = {};
        return TComDriver::ResultPortError;
    }
    const auto abort = [&store] { store.Abort(); };
    interrupt.setOnInterrupt(abort);

    // Each block's StartTransaction clears AbortRequest, so a Ctrl-C that lands between two
    // blocks of a whole-device read is asserted again at every tick.
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        if (interrupt.interrupted())
            abort();
        onProgress(store.Progress());
    });
    ticks.start(progressIntervalMs);
    loop.exec();
    ticks.stop();
    interrupt.setOnInterrupt({});
    store.OnDone = {};
    if (interrupt.interrupted())
        return TComDriver::ResultAborted;
    if (store.ErrorCode == TComDriver::ResultOk)
        onProgress(100);
    return store.ErrorCode;
}

} // namespace cli
