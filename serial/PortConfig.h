#pragma once
// Line settings of the port, kept in the shape of the Win32 device control block so that the
// values read from Config.ini and shown in the port dialog mean what they always meant.

#include <cstdint>

struct TDCB {
    uint32_t DCBlength = 28;
    uint32_t BaudRate = 57600;
    // Bit 1 fParity, bits 4-5 fDtrControl, bits 12-13 fRtsControl; the rest stays 0.
    uint32_t Flags = 2;
    uint16_t XonLim = 0;
    uint16_t XoffLim = 0;
    uint8_t ByteSize = 8;
    uint8_t Parity = NoParity;
    uint8_t StopBits = OneStopBit;
    char XonChar = 0;
    char XoffChar = 0;
    char ErrorChar = 0;
    char EofChar = 0;
    char EvtChar = 0;

    static constexpr uint8_t ControlDisable = 0;
    static constexpr uint8_t ControlEnable = 1;

    // The values of Parity.
    static constexpr uint8_t NoParity = 0;
    static constexpr uint8_t OddParity = 1;
    static constexpr uint8_t EvenParity = 2;
    static constexpr uint8_t MarkParity = 3;
    static constexpr uint8_t SpaceParity = 4;

    // The values of StopBits.
    static constexpr uint8_t OneStopBit = 0;
    static constexpr uint8_t OneAndAHalfStopBits = 1;
    static constexpr uint8_t TwoStopBits = 2;

    uint8_t DtrControl() const { return (Flags >> 4) & 3u; }
    void SetDtrControl(uint8_t mode) { Flags = (Flags & ~(3u << 4)) | ((mode & 3u) << 4); }
    uint8_t RtsControl() const { return (Flags >> 12) & 3u; }
    void SetRtsControl(uint8_t mode) { Flags = (Flags & ~(3u << 12)) | ((mode & 3u) << 12); }
};

struct TPortConfig {
    uint32_t dwSize = sizeof(TPortConfig);
    TDCB dcb;
};
