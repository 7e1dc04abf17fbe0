/*
 * Ties the serial driver to the stored device data: the driver's completion callback leads back
 * into this object, and decoding turns the driver's buffer into the lists or settings of the
 * current kind.
 */
#include "QV.h"

#include "ReplyDecoding.h"

TQV::TQV(SerialLineFactory lineFactory)
    : Com(std::make_unique<TComDriver>(std::move(lineFactory))) {
    // The callback holds this object's address, which stays valid because the class cannot be
    // copied or moved.
    Com->OnComplete = [this](TComDriver* sender) { OneDone(sender); };
}

// The driver goes first: its thread must be gone before anything it could call back into.
TQV::~TQV() {
    Com.reset();
}

void TQV::SetOnClosureFailure(TClosureFailure handler) {
    Com->Notifier->OnClosureFailure = std::move(handler);
}

void TQV::Clear() {
    if (ReadRunning)
        return;
    Archive.ClearAll();
    Settings = TSettingsBlock{};
    ReadAt.reset();
    SettingsRead = false;
}

void TQV::DecodeReply() {
    ErrorCode = Com->Result;
    // A failed request changes only ErrorCode; data decoded earlier stays.
    if (ErrorCode != TComDriver::ResultOk)
        return;
    const ReplyView reply(Com->Buffer.get(), ReplyBytes);
    switch (Kind) {
    case rkDips:
    case rkExcursions:
    case rkExcursionValues: {
        EventLists lists = decodeEventReply(reply);
        // Lists are replaced, not extended: kind 1, channel 2 overwrites list 6.
        for (int c = 0; c < ChannelCount; ++c)
            Archive.Events[ListIndex(Kind, c)] = std::move(lists[c]);
        break;
    }
    case rkDaily: {
        DailyLists lists = decodeDailyReply(reply);
        for (int c = 0; c < ChannelCount; ++c)
            Archive.Daily[c] = std::move(lists[c]);
        break;
    }
    case rkSettings:
        Settings = decodeSettingsReply(reply);
        SettingsRead = true;
        break;
    default:
        break;
    }
}
