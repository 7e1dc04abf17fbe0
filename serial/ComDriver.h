#pragma once
// TComDriver: one request-and-reply transaction at a time on a thread of its own. Between
// transactions the thread is parked and the port is closed.

#include "AbortFlag.h"
#include "DeviceProtocol.h"
#include "PortConfig.h"
#include "SerialLine.h"
#include "ThreadPark.h"

#include <QString>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class TComDriver;
class TExecuteNotifyEvent;

// Completion closure; Sender is the driver whose transaction ended.
using TNotifyClosure = std::function<void(TComDriver* Sender)>;

// The threads are standard ones, whose start and join the thread sanitizer sees.
class TComDriver {
public:
    static constexpr std::array<uint32_t, 15> BaudTable{110,   300,   600,    1200,   2400,
                                                        4800,  9600,  14400,  19200,  38400,
                                                        56000, 57600, 115200, 128000, 256000};
    // The index of rate in BaudTable; nothing for a rate outside it.
    static std::optional<uint8_t> BaudIndexOf(uint32_t rate);
    // What GetBaudIndex gives for a rate outside the table: 9600 baud.
    static constexpr uint8_t FallbackBaudIndex = 6;
    static constexpr int BufferSize = 65535;
    static constexpr int ReplySize = device::ReplyBlockSize;

    // Result codes of a transaction.
    static constexpr uint8_t ResultOk = device::ResultOk;
    static constexpr uint8_t ResultPortError = device::ResultPortError;
    static constexpr uint8_t ResultWrongData = device::ResultWrongData;
    static constexpr uint8_t ResultAborted = device::ResultAborted;

    // Why a transaction ended with ResultWrongData.
    enum class WrongData : uint8_t {
        None,         // the result is not ResultWrongData
        NoReply,      // not a byte came within WaitTime
        Length,       // a reply of Received bytes (more than 32770: cut off there)
        LineClosed,   // the line went away (hang-up, read error) before a whole reply
        EchoMismatch, // 32770 bytes whose first two are not the request
        EndlessInput, // the input before the request never fell silent
        EndlessReply, // the reply went on past ReplyTimeLimit() after its first byte
    };

    // A reply that never ends (a line that never falls silent, a slow endless trickle) is cut
    // off this long after its first byte: the time of the longest reply, LongestReplyBytes,
    // at half the line's rate, plus WaitTime for each of its pieces of 1 KiB (the pauses
    // between them and the closing silence), plus ReplyTimeMargin, which covers the scheduling
    // of this thread and the latency of a USB adapter many times over. A device that sends at half
    // its rate or faster, with pauses below WaitTime between pieces of 1 KiB or more, always ends
    // in time.
    static constexpr int LongestReplyBytes = device::EchoedReplySize + 1;
    static constexpr int LongestReplyPieces = (LongestReplyBytes + 1023) / 1024;
    static constexpr std::chrono::milliseconds ReplyTimeMargin{250};
    std::chrono::milliseconds ReplyTimeLimit() const;

    // The factory makes the port line inside the driver thread; empty means the system's line
    // (makeSystemSerialLine: the termios line, or a network line for tcp:// and rfc2217://).
    // Completions are delivered on the thread that constructs the driver, between the events
    // of its event loop: that thread must keep its loop running while a transaction is out.
    explicit TComDriver(SerialLineFactory lineFactory = {});
    // Aborts a running transaction, drops its completion and waits until both threads have
    // ended; also from inside OnComplete.
    ~TComDriver();
    TComDriver(const TComDriver&) = delete;
    TComDriver& operator=(const TComDriver&) = delete;

    std::unique_ptr<TExecuteNotifyEvent> Notifier;
    TPortConfig PortConfig;
    // True while the driver thread holds the port open; the owner's busy test.
    std::atomic<bool> Handle{false};
    // Setting it ends the running transaction within milliseconds, whatever its phase.
    AbortFlag AbortRequest;
    uint8_t PortNumber = 0;
    uint32_t InQueueSize = 1024;
    uint32_t OutQueueSize = 1024;
    uint8_t LineControl = device::RtsOnWhileSending;
    std::atomic<uint16_t> Received{0};
    std::array<uint8_t, 2> RequestFrame{0, 0};
    std::unique_ptr<uint8_t[]> Buffer;
    uint16_t WaitTime = 500;
    uint8_t Result = 0;
    WrongData WrongDataCause = WrongData::None;
    TNotifyClosure OnComplete;

    // The driver thread's own: the line is made and used there only.
    bool OpenPort();
    bool ClosePort();
    void SetPortNumber(uint8_t n);
    void SetBaudIndex(uint8_t i);
    uint8_t GetBaudIndex() const;
    // Only while idle: before the first transaction or from inside OnComplete. Refused (false,
    // nothing starts, no completion comes) while an earlier transaction has not yet begun
    // its completion.
    bool StartTransaction(uint8_t address, uint8_t command);
    // Passes PortConfig to the port if it is open (after the owner changed StopBits or Parity).
    void SetCommState();

    // "COM"n on Linux: ZIDAVE_COMn from the environment, else the mapping set here, else
    // /dev/ttyS(n-1). PortNumber 0 is COM1.
    void SetPortMapping(uint8_t portNumber, const QString& devicePath);
    void ClearPortMapping(uint8_t portNumber);
    const std::map<uint8_t, QString>& PortMappings() const { return Mappings; }
    QString DevicePath(uint8_t portNumber) const;
    // The environment variable that names the device of "COM"n: ZIDAVE_COM1 for port 0.
    static QByteArray PortEnvironmentName(uint8_t portNumber);
    QString DevicePath() const { return DevicePath(PortNumber); }

    // The system's reason when the last transaction could not open the port; read it in
    // OnComplete.
    QString OpenError;

    // Parking of the driver thread, for the notifier.
    bool IsParked() const;
    void WaitUntilParked() const;
    // From the notifier, when the completion begins: a new transaction may start from here on.
    void CompletionBegins() { Pending = false; }

protected:
    void run();
    void Execute();

private:
    // Steps of one transaction, in the order Execute runs them; each returns a result code
    // that ends the transaction, or nothing to go on.
    uint8_t Transact();
    std::optional<uint8_t> DrainInput(std::chrono::microseconds byteTime);
    void SwitchLine(bool beforeWrite);
    uint8_t ReceiveReply();
    // After a reply cut off while the far end may still be sending: waits for a quiet line,
    // then gives result (or ResultAborted on a cancel).
    uint8_t DiscardUntilQuiet(uint8_t result);
    uint8_t Classify(int received, bool lineClosed);
    uint8_t Wrong(WrongData cause);

    SerialLineFactory LineFactory;
    std::unique_ptr<SerialLine> Line;
    std::map<uint8_t, QString> Mappings;
    ThreadPark Park;
    std::atomic<bool> Pending{false};
    std::atomic<bool> Ending{false};
};
