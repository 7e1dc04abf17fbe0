#pragma once
// Every reply of the device is one block of this many bytes, after the echo of the request
// on a half-duplex line; the driver collects it and the store decodes it.

inline constexpr int ReplyBlockSize = 32768;
