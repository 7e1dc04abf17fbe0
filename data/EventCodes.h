#pragma once
// The event codes that the program names; every other code is an unknown event.

#include <cstdint>

enum EventCode : uint8_t {
    evOutOfTolerance = 3,   // "Выход за допуск"
    evPowerOn = 5,          // "Включение питания"
    evBackInTolerance = 12, // "Вход в допуск"
};
