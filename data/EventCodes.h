#pragma once
// The event codes of the dip and excursion archives that the tables name; any other code is an
// unknown event.

#include <cstdint>

enum TEventCode : uint8_t {
    ecOutOfTolerance = 3,   // "Выход за допуск"
    ecPowerOn = 5,          // "Включение питания", a record without a value to show
    ecBackInTolerance = 12, // "Вход в допуск"
};

// Power-on records carry no reading: their value cell names the event instead.
constexpr bool showsValue(uint8_t event) {
    return event != ecPowerOn;
}
