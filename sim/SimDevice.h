#pragma once
// The device simulator: serves the replies of a scenario on a pseudo-terminal. It builds every
// reply from the layout tables on its own and shares no code with the program.

#include "StartFailure.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sim {

enum class Scenario { Demo, Empty, Full };
// Silent: no reply. Short, Long, Overlong: 32767, 32769, 33000 bytes. Gap: a pause of gapMs in
// the middle. Noise: bytes that never stop while they are read. Hangup: the far end closes half
// way and the device stops serving. Stale: junk waits in the line at the start and again gapMs
// after each reply has been read. The echo (Options::echo) comes in every mode.
enum class Fault { None, Silent, Short, Long, Overlong, Gap, Noise, Hangup, Stale };

// What a scenario holds, in the device's terms (the simulator's own view of its data).
struct Event {
    uint8_t month, day, hour, minute, second;
    uint8_t channel; // 1..4, or any other value for all four channels
    uint8_t event;
    uint16_t value;
};
struct DailyEntry {
    uint8_t year; // years since 2000
    uint8_t month, day;
    uint8_t minHour, minMinute, minSecond;
    uint16_t minValue;
    uint8_t maxHour, maxMinute, maxSecond;
    uint16_t maxValue;
};
struct Settings {
    std::array<uint8_t, 4> lowSetpoint;
    std::array<uint8_t, 4> highSetpoint;
    uint8_t archivePeriod;
    uint8_t deviceAddress;
    std::array<float, 4> coefficient;
    std::array<uint16_t, 4> zeroLevel;
};
struct ScenarioData {
    std::array<std::vector<Event>, 3> events;     // by command 0xA0, 0xA4, 0xA8
    std::array<std::vector<DailyEntry>, 4> daily; // by channel 0..3, at most 30 each
    Settings settings;
};

ScenarioData scenarioData(Scenario scenario);
// The junk that Fault::Stale leaves waiting in the line.
std::vector<uint8_t> staleJunk();
// The 32768-byte block that the device sends for a command byte; empty for an unknown command.
std::vector<uint8_t> replyBlock(const ScenarioData& data, uint8_t command);

struct Options {
    uint8_t address = 1;
    // More devices on the same line, each answering at its address with the same scenario
    // (and the same fault).
    std::vector<uint8_t> busAddresses{};
    Scenario scenario = Scenario::Demo;
    bool echo = false;
    int baud = 0; // 0: as fast as the pseudo-terminal takes it
    int bitsPerByte = 10;
    Fault fault = Fault::None;
    int gapMs = 1000;       // pause of Fault::Gap
    std::string logPath{};  // one request a line, in hex
    std::string linkPath{}; // symlink to the slave
};

// A running simulator on a pseudo-terminal, served by a thread of its own.
class Device {
public:
    explicit Device(const Options& options);
    // Serves data instead of the scenario of options (its device address is used as it is).
    Device(Options options, ScenarioData data);
    ~Device(); // stops serving and closes the pseudo-terminal
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Opens the pseudo-terminal and starts serving; false with the reason in failure.
    [[nodiscard]] bool start(StartFailure& failure);
    // The same, with the reason as its English line.
    [[nodiscard]] bool start(std::string& error);
    void stop();
    std::string slavePath() const;
    // Puts bytes into the line at once, as junk waiting for the next reader.
    void inject(const std::vector<uint8_t>& bytes);
    // Every request received so far, addressed to this device or not.
    std::vector<std::array<uint8_t, 2>> requests() const;
    // The line settings that the client had set when each of those requests came, as
    // "9600 8E1": what a converter in front of the device made of its commands.
    std::vector<std::string> lineSettingsAtRequests() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace sim
