#include "ComDriver.h"

#include "ExecuteNotifyEvent.h"

#include <QByteArray>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include <sys/prctl.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Micros = std::chrono::microseconds;

constexpr int ChunkSize = 1024;
using device::EchoedReplySize;
// A line that never falls silent must still end the transaction. The input before the request
// is drained at most this far, and for at most the time this takes at the line's rate (plus
// a margin), but never longer than MaxDrainTime.
constexpr int MaxDrainBytes = 64 * 1024;
constexpr auto MaxDrainTime = 1500ms;
constexpr auto TimeMargin = 100ms;

// Bits of one byte on the line: start bit, data bits, parity bit and stop bits.
double bitsPerByte(const TDCB& dcb) {
    const double dataBits = dcb.ByteSize >= 5 && dcb.ByteSize <= 8 ? dcb.ByteSize : 8;
    const double stopBits = dcb.StopBits == TDCB::OneStopBit            ? 1
                            : dcb.StopBits == TDCB::OneAndAHalfStopBits ? 1.5
                                                                        : 2;
    return 1 + dataBits + (dcb.Parity != TDCB::NoParity ? 1 : 0) + stopBits;
}

double lineRate(const TDCB& dcb) {
    return dcb.BaudRate ? dcb.BaudRate : TComDriver::BaudTable.front();
}

Micros byteTimeOf(const TDCB& dcb) {
    return Micros(std::llround(bitsPerByte(dcb) * 1e6 / lineRate(dcb)));
}

// How long a drain of the line may go on: the time of MaxDrainBytes at the rate, with an eighth
// more and TimeMargin, and never more than MaxDrainTime.
Clock::duration drainBound(Micros byteTime) {
    return std::min<Clock::duration>(byteTime * MaxDrainBytes * 9 / 8 + TimeMargin, MaxDrainTime);
}

Micros microsUntil(Clock::time_point when) {
    return std::chrono::duration_cast<Micros>(when - Clock::now());
}

} // namespace

TComDriver::TComDriver(SerialLineFactory lineFactory)
    : Buffer(std::make_unique<uint8_t[]>(BufferSize)), LineFactory(std::move(lineFactory)),
      // The thread is made by the first transaction's wake and parks between transactions. It
      // keeps the default priority: a higher one needs real-time rights on Linux.
      Park([this] { run(); }) {
    Notifier = std::make_unique<TExecuteNotifyEvent>(this);
}

TComDriver::~TComDriver() {
    // A running transaction ends at the cancel; its completion is dropped, as is one that is
    // waiting for the home thread (this very thread, perhaps inside it).
    Ending = true;
    AbortRequest = 1;
    Notifier->Stop();
    Park.join();
    Notifier.reset();
    Buffer.reset();
}

// The port is open only inside a transaction, on the driver thread, and the owner calls the
// setters only while the driver is idle, so on the owner's thread Handle is always clear in
// them and the line is never touched from there.

bool TComDriver::OpenPort() {
    if (!Handle) {
        if (!Line) {
            Line = LineFactory ? LineFactory() : makeSystemSerialLine();
            Line->watchCancel(AbortRequest.eventFd());
        }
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
    return BaudIndexOf(PortConfig.dcb.BaudRate).value_or(FallbackBaudIndex);
}

bool TComDriver::StartTransaction(uint8_t address, uint8_t command) {
    // Before the last completion has begun the driver thread may still be running: its request
    // would change under it, and the two threads would wait for each other.
    if (Pending.exchange(true))
        return false;
    RequestFrame = {address, command};
    AbortRequest = 0;
    Park.wake();
    return true;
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
    QString fromEnvironment = qEnvironmentVariable(PortEnvironmentName(portNumber).constData());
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
    // The silence after a reply is timed in microseconds; the kernel's default slack would add
    // up to 50 of them to each wait.
    prctl(PR_SET_TIMERSLACK, 1UL);
    Park.park();
    Execute();
    // The line was made on this thread and goes with it.
    Line.reset();
}

void TComDriver::Execute() {
    while (!Ending) {
        Result = Transact();
        ClosePort();
        if (Ending)
            break;
        Notifier->Notify(true, OnComplete);
        Park.park();
    }
}

uint8_t TComDriver::Wrong(WrongData cause) {
    WrongDataCause = cause;
    return ResultWrongData;
}

uint8_t TComDriver::Transact() {
    Received = 0;
    WrongDataCause = WrongData::None;
    OpenError.clear();
    // A cancel always wins, also one given while the port was opening.
    if (AbortRequest)
        return ResultAborted;
    if (!OpenPort())
        return AbortRequest ? ResultAborted : ResultPortError;
    if (AbortRequest)
        return ResultAborted;
    if (const auto end = DrainInput(byteTimeOf(PortConfig.dcb)))
        return *end;
    SwitchLine(true);
    // A write that fails sends nothing: the silence that follows ends the reply as no reply.
    [[maybe_unused]] const bool written =
        Line->write(RequestFrame.data(), int(RequestFrame.size()));
    SwitchLine(false);
    return ReceiveReply();
}

std::optional<uint8_t> TComDriver::DrainInput(Micros byteTime) {
    // What waits is thrown away at once; what keeps coming after that is read and thrown away
    // too, for as long as a byte is there each time, so a quiet line costs no wait.
    Line->flushInput();
    const auto deadline = Clock::now() + drainBound(byteTime);
    int drained = 0;
    for (;;) {
        if (drained > MaxDrainBytes || Clock::now() >= deadline)
            return Wrong(WrongData::EndlessInput);
        const int n = Line->read(Buffer.get(), ChunkSize, Micros(0));
        if (AbortRequest)
            return ResultAborted;
        if (n < 0)
            return Wrong(WrongData::LineClosed);
        if (n == 0)
            return std::nullopt;
        drained += n;
    }
}

void TComDriver::SwitchLine(bool beforeWrite) {
    TDCB& dcb = PortConfig.dcb;
    const uint8_t on = beforeWrite ? TDCB::ControlEnable : TDCB::ControlDisable;
    const uint8_t off = beforeWrite ? TDCB::ControlDisable : TDCB::ControlEnable;
    switch (LineControl) {
    case device::RtsOnWhileSending:
        dcb.SetRtsControl(on);
        break;
    case device::RtsOffWhileSending:
        dcb.SetRtsControl(off);
        break;
    case device::DtrOnWhileSending:
        dcb.SetDtrControl(on);
        break;
    case device::DtrOffWhileSending:
        dcb.SetDtrControl(off);
        break;
    default:
        return;
    }
    SetCommState();
}

std::chrono::milliseconds TComDriver::ReplyTimeLimit() const {
    const TDCB& dcb = PortConfig.dcb;
    const double atHalfRateMs = 2 * LongestReplyBytes * bitsPerByte(dcb) * 1e3 / lineRate(dcb);
    return std::chrono::milliseconds(int64_t(std::ceil(atHalfRateMs))) +
           std::chrono::milliseconds(WaitTime) * LongestReplyPieces + ReplyTimeMargin;
}

uint8_t TComDriver::ReceiveReply() {
    // The first byte may come up to WaitTime after the request, each later one up to WaitTime
    // after the one before; the reply is over once WaitTime has passed without a byte. The whole
    // remaining silence is one wait, which the cancel event cuts short. Received never passes
    // the echoed size by more than one byte, so Buffer cannot overflow.
    const Micros waitTime = std::chrono::milliseconds(WaitTime);
    auto lastByte = Clock::now();
    // Set by the first byte: the end of the time a reply of the line's rules can take.
    std::optional<Clock::time_point> deadline;
    int received = 0;
    bool lineClosed = false;
    for (;;) {
        if (AbortRequest)
            return ResultAborted;
        const auto now = Clock::now();
        const Micros silence = waitTime - std::chrono::duration_cast<Micros>(now - lastByte);
        if (silence.count() <= 0)
            break;
        if (deadline && now >= *deadline)
            return DiscardUntilQuiet(Wrong(WrongData::EndlessReply));
        const Micros wait = deadline ? std::min(silence, microsUntil(*deadline)) : silence;
        const int n = Line->read(Buffer.get() + received,
                                 std::min(ChunkSize, EchoedReplySize + 1 - received), wait);
        if (n < 0) {
            lineClosed = true;
            break;
        }
        if (n == 0)
            continue;
        lastByte = Clock::now();
        if (!deadline)
            deadline = lastByte + ReplyTimeLimit();
        received += n;
        Received = uint16_t(received);
        if (received > EchoedReplySize)
            return DiscardUntilQuiet(Wrong(WrongData::Length));
    }
    if (AbortRequest)
        return ResultAborted;
    return Classify(received, lineClosed);
}

uint8_t TComDriver::DiscardUntilQuiet(uint8_t result) {
    // The far end may still be sending the rest of what was cut off; none of it may reach the
    // next reply. What comes is read into the room past the longest reply and thrown away
    // until the line has been silent for WaitTime, for no longer than a drain before the
    // request may take (plus that silence).
    const Micros waitTime = std::chrono::milliseconds(WaitTime);
    auto lastByte = Clock::now();
    const auto deadline = lastByte + drainBound(byteTimeOf(PortConfig.dcb)) + waitTime;
    uint8_t* const scratch = Buffer.get() + EchoedReplySize + 1;
    for (;;) {
        if (AbortRequest)
            return ResultAborted;
        const auto now = Clock::now();
        const Micros silence = waitTime - std::chrono::duration_cast<Micros>(now - lastByte);
        if (silence.count() <= 0 || now >= deadline)
            return result;
        const int n = Line->read(scratch, ChunkSize, std::min(silence, microsUntil(deadline)));
        if (n < 0)
            return AbortRequest ? ResultAborted : result;
        if (n > 0)
            lastByte = Clock::now();
    }
}

uint8_t TComDriver::Classify(int received, bool lineClosed) {
    if (received == ReplySize)
        return ResultOk;
    if (received == EchoedReplySize) {
        // The echo of the request comes first on some lines; anything else in its place means
        // that the block is not where it should be.
        if (Buffer[0] != RequestFrame[0] || Buffer[1] != RequestFrame[1])
            return Wrong(WrongData::EchoMismatch);
        std::memmove(Buffer.get(), Buffer.get() + device::RequestSize, ReplySize);
        return ResultOk;
    }
    if (lineClosed)
        return Wrong(WrongData::LineClosed);
    return Wrong(received == 0 ? WrongData::NoReply : WrongData::Length);
}
