/*
 * Copies a driver's port settings into a plain struct that tests can compare with == and that
 * GoogleTest prints through operator<< when a comparison fails.
 */
#pragma once
// The driver fields that Config.ini and the port settings dialog carry, to compare in one go.

#include "serial/ComDriver.h"

#include <cstdint>
#include <ostream>

struct DriverValues {
    uint8_t portNumber;
    uint32_t baudRate;
    uint8_t stopBits;
    uint8_t parity;
    uint8_t lineControl;
    uint16_t waitTime;
    bool operator==(const DriverValues&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const DriverValues& v) {
    // uint8_t streams as a character, so those fields are cast to print as numbers.
    return out << "port " << int(v.portNumber) << ", " << v.baudRate << " baud, stop bits "
               << int(v.stopBits) << ", parity " << int(v.parity) << ", line control "
               << int(v.lineControl) << ", wait " << v.waitTime;
}

inline DriverValues valuesOf(const TComDriver& driver) {
    // The values are positional: keep them in the order of the members.
    return {driver.PortNumber,
            driver.PortConfig.dcb.BaudRate,
            driver.PortConfig.dcb.StopBits,
            driver.PortConfig.dcb.Parity,
            driver.LineControl,
            driver.WaitTime};
}
