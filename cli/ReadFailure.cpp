/*
 * Turns the result code of a failed transaction into one sentence for the operator. failureText
 * chooses by the code, and for wrong data it asks wrongDataText, which reads the cause, the number
 * of bytes received and the time limits out of the same driver object. The sentence therefore
 * describes whatever transaction that object last recorded.
 */
#include "ReadFailure.h"

#include "PortProblem.h"
#include "Text.h"

namespace cli {

namespace {

// Why the driver took what came for wrong data.
QString wrongDataText(const TComDriver& driver) {
    using WrongData = TComDriver::WrongData;
    const int received = driver.Received;
    switch (driver.WrongDataCause) {
    case WrongData::NoReply:
        return Text::tr("nothing came within %1 ms").arg(driver.WaitTime);
    case WrongData::Length:
        // Beyond this bound the text names the bound instead of the count: were ReplySize 100,
        // then 103 bytes would read "more than 102 bytes", while 40 or 102 would be given exactly.
        if (received > TComDriver::ReplySize + 2)
            return Text::tr("a reply of the wrong length, more than %1 bytes")
                .arg(TComDriver::ReplySize + 2);
        return Text::tr("a reply of the wrong length, %1 bytes instead of %2")
            .arg(received)
            .arg(TComDriver::ReplySize);
    case WrongData::LineClosed:
        return Text::tr("the line closed (hang-up or read error) after %1 bytes").arg(received);
    case WrongData::EchoMismatch:
        return Text::tr("%1 bytes came, but the first two are not the echo of the request")
            .arg(received);
    case WrongData::EndlessInput:
        return Text::tr("the line never fell silent before the request, so none was sent");
    case WrongData::EndlessReply:
        return Text::tr("the reply did not end within %1 ms of its first byte, the time the "
                        "longest reply takes at half this rate with a pause of WaitTime for "
                        "each KiB of it (%2 bytes came)")
            .arg(driver.ReplyTimeLimit().count())
            .arg(received);
    // This cause has no text of its own and leaves the switch for the general words after it.
    case WrongData::None:
        break;
    }
    return Text::tr("wrong data");
}

} // namespace

QString failureText(uint8_t result, const TComDriver& driver, const QString& port) {
    switch (result) {
    case TComDriver::ResultPortError:
        return portOpenProblem(driver);
    case TComDriver::ResultWrongData:
        // The two-argument arg() fills both places in one pass, so a port name that itself holds
        // "%2" is not taken for a place to fill.
        return Text::tr("no valid reply on %1: %2").arg(port, wrongDataText(driver));
    // Every other code ends here, success included, so a caller must ask only after a failure.
    default:
        return Text::tr("aborted");
    }
}

} // namespace cli
