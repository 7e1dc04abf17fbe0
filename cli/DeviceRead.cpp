#include "DeviceRead.h"

#include <QEventLoop>
#include <QTimer>

namespace cli {

namespace {

constexpr int progressIntervalMs = 100;
// A cancel that only a tick sees (from another thread, or a time limit) waits at most this.
constexpr int cancelCheckMs = 10;

} // namespace

uint8_t runDeviceRead(TQV& store, uint8_t address, std::optional<uint8_t> kind,
                      InterruptWatch& interrupt, const std::function<void(int)>& onProgress) {
    return runDeviceRead(
        store, address, kind, [&interrupt] { return interrupt.interrupted(); }, onProgress,
        &interrupt);
}

uint8_t runDeviceRead(TQV& store, uint8_t address, std::optional<uint8_t> kind,
                      const std::function<bool()>& cancelled,
                      const std::function<void(int)>& onProgress, InterruptWatch* interrupt) {
    if (cancelled())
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
    if (interrupt)
        interrupt->setOnInterrupt(abort);

    // Each block's StartTransaction clears AbortRequest, so a Ctrl-C that lands between two
    // blocks of a whole-device read is asserted again at every tick.
    QTimer ticks;
    int sinceProgress = 0;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        if (cancelled())
            abort();
        sinceProgress += interrupt ? progressIntervalMs : cancelCheckMs;
        if (sinceProgress >= progressIntervalMs) {
            sinceProgress = 0;
            onProgress(store.Progress());
        }
    });
    // With the watch a cancel takes effect at once; without it the tick has to see it.
    ticks.start(interrupt ? progressIntervalMs : cancelCheckMs);
    loop.exec();
    ticks.stop();
    if (interrupt)
        interrupt->setOnInterrupt({});
    store.OnDone = {};
    if (cancelled())
        return TComDriver::ResultAborted;
    if (store.ErrorCode == TComDriver::ResultOk)
        onProgress(100);
    return store.ErrorCode;
}

} // namespace cli
