// Reading the device: one request per kind, a whole-device read as five in a row.
#include "QV.h"

#include "ScopeExit.h"

namespace {

constexpr int BlockBytes = TComDriver::ReplySize;
constexpr int WholeDeviceBlocks = device::KindCount;

} // namespace

bool TQV::ReadOne(uint8_t address, uint8_t kind) {
    if (ReadRunning || kind > rkSettings)
        return false;
    ReadRunning = true;
    Address = address;
    ReadAll = 0;
    Kind = kind;
    Com->OnComplete = [this](TComDriver* sender) { OneDone(sender); };
    SendRequest();
    return true;
}

bool TQV::ReadEverything(uint8_t address) {
    if (ReadRunning)
        return false;
    ReadRunning = true;
    Address = address;
    Kind = device::FirstOfWholeDevice;
    ReadAll = 1;
    Com->OnComplete = [this](TComDriver* sender) { StepDone(sender); };
    SendRequest();
    return true;
}

int TQV::Progress() const {
    const int received = Com->Received;
    if (ReadAll == 0)
        return received * 100 / BlockBytes;
    return ((device::FirstOfWholeDevice - Kind) * BlockBytes + received) * 100 /
           (WholeDeviceBlocks * BlockBytes);
}

void TQV::SendRequest() {
    if (Kind < CommandTable.size())
        Com->StartTransaction(Address, CommandTable[Kind]);
}

void TQV::OneDone(TComDriver* Sender) {
    // Whatever throws below, the read has ended: nothing would ever release it otherwise.
    ScopeExit ended([this] { ReadRunning = false; });
    DecodeReply();
    FinishRead(Sender);
}

void TQV::StepDone(TComDriver* Sender) {
    ScopeExit ended([this] { ReadRunning = false; });
    DecodeReply();
    if (OnBlockDecoded)
        OnBlockDecoded(Kind);
    // A cancel that came after this block's transaction had ended would be cleared by the
    // next StartTransaction: it ends the read here.
    const bool more = Kind != device::LastOfWholeDevice;
    if (ErrorCode == TComDriver::ResultOk && more && Com->AbortRequest)
        ErrorCode = TComDriver::ResultAborted;
    if (ErrorCode == TComDriver::ResultOk && more) {
        --Kind;
        SendRequest();
        ended.dismiss();
        return;
    }
    FinishRead(Sender);
}

void TQV::FinishRead(TComDriver* Sender) {
    ReadRunning = false;
    if (OnDone)
        OnDone(Sender);
}
