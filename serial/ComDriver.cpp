#include "ComDriver.h"

#include "ExecuteNotifyEvent.h"

#include <QByteArray>
#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

constexpr int ChunkSize = 1024;
constexpr int EchoedReplySize = TComDriver::ReplySize + 2;
// A line that never falls silent must still end the transaction: the input is drained at most
// this far before the request goes out, and a reply ends once this much has come in all.
constexpr int MaxDrainBytes = 64 * 1024;
constexpr int MaxReplyBytes = 4 * EchoedReplySize;
// Read time-outs are cut to this so that AbortRequest is seen promptly.
constexpr int AbortPollMs = 10;

using Clock = std::chrono::steady_clock;

int elapsedMs(Clock::time_point since) {
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

} // namespace

TComDriver::TComDriver(SerialLineFactory lineFactory)
    : Buffer(std::make_unique<uint8_t[]>(BufferSize)), LineFactory(std::move(lineFactory)) {
    Notifier = std::make_unique<TExecuteNotifyEvent>(this);
    // The thread parks before doing anything and runs its first transaction when woken.
    start(QThread::TimeCriticalPriority);
}

TComDriver::~TComDriver() {
    requestInterruption();
    Park.wake();
    Park.waitUntilEnded();
    wait();
    Notifier.reset();
    Buffer.reset();
}

// The port is open only inside a transaction, on the driver thread, and the owner calls the
// setters only while the driver is idle, so on the owner's thread Handle is always clear in
// them and the line is never touched from there.

bool TComDriver::OpenPort() {
    if (!Handle) {
        if (!Line)
            Line = LineFactory ? LineFactory() : makeQtSerialLine();
        const QString path = DevicePath();
        if (Line->open(path))
            Handle = true;
        else
            OpenError = path + QStringLiteral(": ") + Line->errorText();
    }
    if (Handle) {
        Line->setup(InQueueSize, OutQueueSize);
        Line->applyState(PortConfig.dcb);
    }
    return Handle;
}

bool TComDriver::ClosePort() {
    if (Handle) {
        Line->close();
        Handle = false;
    }
    return !Handle;
}

void TComDriver::SetPortNumber(uint8_t n) {
    if (n == PortNumber)
        return;
    if (Handle) {
        const bool closed = ClosePort();
        PortNumber = n;
        if (closed)
            OpenPort();
    } else {
        PortNumber = n;
    }
}

void TComDriver::SetBaudIndex(uint8_t i) {
    if (i < BaudTable.size())
        PortConfig.dcb.BaudRate = BaudTable[i];
    SetCommState();
}

std::optional<uint8_t> TComDriver::BaudIndexOf(uint32_t rate) {
    const auto it = std::find(BaudTable.begin(), BaudTable.end(), rate);
    if (it == BaudTable.end())
        return std::nullopt;
    return uint8_t(it - BaudTable.begin());
}

uint8_t TComDriver::GetBaudIndex() const {
    return BaudIndexOf(PortConfig.dcb.BaudRate).value_or(6);
}

void TComDriver::StartTransaction(uint8_t address, uint8_t command) {
    RequestFrame = {address, command};
    AbortRequest = 0;
    Park.wake();
}

void TComDriver::SetCommState() {
    if (Handle)
        Line->applyState(PortConfig.dcb);
}

void TComDriver::SetPortMapping(uint8_t portNumber, const QString& devicePath) {
    Mappings[portNumber] = devicePath;
}

void TComDriver::ClearPortMapping(uint8_t portNumber) {
    Mappings.erase(portNumber);
}

QString TComDriver::DevicePath(uint8_t portNumber) const {
    const QString fromEnvironment =
        qEnvironmentVariable(PortEnvironmentName(portNumber).constData());
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    if (const auto it = Mappings.find(portNumber); it != Mappings.end())
        return it->second;
    return QStringLiteral("/dev/ttyS") + QString::number(portNumber);
}

QByteArray TComDriver::PortEnvironmentName(uint8_t portNumber) {
    return "ZIDAVE_COM" + QByteArray::number(portNumber + 1);
}

bool TComDriver::IsParked() const {
    return Park.isParked();
}

void TComDriver::WaitUntilParked() const {
    Park.waitUntilParked();
}

void TComDriver::run() {
    Park.park();
    Execute();
    // The line was made on this thread and goes with it.
    Line.reset();
    Park.end();
}

void TComDriver::Execute() {
    while (!isInterruptionRequested()) {
        Result = Transact();
        ClosePort();
        Notifier->Notify(true, OnComplete);
        Park.park();
    }
}

uint8_t TComDriver::Transact() {
    Received = 0;
    OpenError.clear();
    if (!OpenPort() || AbortRequest)
        return ResultPortError;
    DrainInput();
    SwitchLine(true);
    Line->write(RequestFrame.data(), int(RequestFrame.size()));
    SwitchLine(false);
    const bool overrun = !ReceiveReply();

    if (AbortRequest)
        return ResultAborted;
    if (overrun)
        return ResultWrongData;
    if (Received == ReplySize)
        return ResultOk;
    if (Received == EchoedReplySize) {
        std::memmove(Buffer.get(), Buffer.get() + 2, ReplySize);
        return ResultOk;
    }
    return ResultWrongData;
}

void TComDriver::DrainInput() {
    int drained = 0;
    while (drained < MaxDrainBytes) {
        const int n = Line->read(Buffer.get(), ChunkSize, 1);
        if (n <= 0)
            return;
        drained += n;
    }
}

void TComDriver::SwitchLine(bool beforeWrite) {
    TDCB& dcb = PortConfig.dcb;
    const uint8_t on = beforeWrite ? TDCB::ControlEnable : TDCB::ControlDisable;
    const uint8_t off = beforeWrite ? TDCB::ControlDisable : TDCB::ControlEnable;
    switch (LineControl) {
    case 1:
        dcb.SetRtsControl(on);
        break;
    case 2:
        dcb.SetRtsControl(off);
        break;
    case 3:
        dcb.SetDtrControl(on);
        break;
    case 4:
        dcb.SetDtrControl(off);
        break;
    default:
        return;
    }
    SetCommState();
}

bool TComDriver::ReceiveReply() {
    // Received restarts at 0 once it passes the echoed size, so before every read it is at most
    // 32770 and the furthest byte written stays well inside Buffer.
    Received = 0;
    int received = 0;
    int total = 0;
    auto gapStart = Clock::now();
    for (int quiet = 0; !AbortRequest && (quiet = elapsedMs(gapStart)) < WaitTime;) {
        const int timeout = std::min(AbortPollMs, WaitTime - quiet);
        const int n = Line->read(Buffer.get() + received, ChunkSize, timeout);
        if (n < 0)
            return true; // the line is gone: what came so far is the reply
        if (n == 0)
            continue;
        received += n;
        total += n;
        if (received > EchoedReplySize)
            received = 0;
        Received = uint16_t(received);
        if (total > MaxReplyBytes)
            return false;
        gapStart = Clock::now();
    }
    return true;
}
