#pragma once
// TQV: the one store of device data: sixteen record lists, the settings block, and the serial
// driver through which they are read.

#include "Archive.h"
#include "NewestFirst.h"
#include "Records.h"
#include "serial/ComDriver.h"
#include "serial/ExecuteNotifyEvent.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TQV {
public:
    static constexpr std::array<uint8_t, device::KindCount> CommandTable = device::CommandBytes;

    explicit TQV(SerialLineFactory lineFactory = {});
    ~TQV();
    TQV(const TQV&) = delete;
    TQV& operator=(const TQV&) = delete;

    uint8_t ReadAll = 0;
    uint8_t Address = 0;
    uint8_t Kind = 0;
    std::unique_ptr<TComDriver> Com;
    TArchive Archive;
    TSettingsBlock Settings;
    // Where the data came from, for what is kept of it and the year of its events: the moment
    // of the read that filled the store (a file's: its modification time) when known, and
    // whether Settings are the device's own rather than the defaults of an empty store.
    std::optional<TDateTime> ReadAt;
    bool SettingsRead = false;
    TNotifyClosure OnDone;
    uint8_t ErrorCode = 0;
    // Called by StepDone with the kind just decoded, before the next block is asked for; the
    // window shows its "Proba" box here, headless fronts leave it empty.
    std::function<void(uint8_t kind)> OnBlockDecoded;

    // Refused (does nothing) while a read runs.
    void Clear();

    void DecodeReply();

    // Both return false, and change nothing, while a read runs.
    [[nodiscard]] bool SaveToFile(const QString& fileName) const;
    // The same, with why it failed in reason.
    [[nodiscard]] bool SaveToFile(const QString& fileName, QString& reason) const;
    [[nodiscard]] bool LoadFromFile(const QString& fileName);

    // Both return false, and start nothing, while a read runs.
    [[nodiscard]] bool ReadOne(uint8_t address, uint8_t kind);
    [[nodiscard]] bool ReadEverything(uint8_t address);
    int Progress() const;
    // True from the start of a read until just before OnDone is called.
    bool Reading() const { return ReadRunning; }

    // What the fronts need of the driver, so that they do not reach into it: whether it holds
    // the port open (the busy test), the device that the port in use opens, a cancel of the
    // running read, and who hears of a completion that could not be delivered.
    bool PortHeld() const { return Com->Handle; }
    QString DevicePath() const { return Com->DevicePath(); }
    void Abort() { Com->AbortRequest = 1; }
    void SetOnClosureFailure(TClosureFailure handler);

    void SendRequest();
    void OneDone(TComDriver* Sender);
    void StepDone(TComDriver* Sender);

private:
    void FinishRead(TComDriver* Sender);
    bool ReadRunning = false;
};
