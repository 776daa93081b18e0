#pragma once
// The serial settings of the scanner link, kept in "com246.ini" in the data folder:
// port number 1..19 (or a device path), line rate, and the cautious-timing choice.
#include "core/file_io.h"
#include "scanner/link_timing.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace kyn::scanner {

inline constexpr std::array<int, 5> kBaudRates { 9600, 19200, 38400, 57600, 115200 };
inline constexpr int kDefaultBaud = 115200;
inline constexpr int kMaxPort = 19;

struct SerialSettings {
    int port = 1; ///< 1..19; port N is the device /dev/ttyS(N-1)
    int baud = kDefaultBaud;
    std::string device; ///< a device path chosen instead of a port number ("" for none)
    bool cautious = false; ///< the full pauses between commands

    bool operator==(const SerialSettings&) const = default;
};

/// Reads "com246.ini": section "com", keys "port" and "baud" by their numeric value, plus
/// "device" and "cautious". A missing file or key gives the defaults; a port outside
/// 1..19 is clamped and a rate that is not one of the five gives 115200.
SerialSettings read_serial_settings(const std::filesystem::path& ini);

/// Writes "com246.ini": "[com]", "port=N", "baud=N", "usbc=0", then "device=" and
/// "cautious=1" when set.
WriteResult write_serial_settings(const std::filesystem::path& ini, const SerialSettings& settings);

/// The port number typed under "other:": clamped to 1..19; 0 or a text without a number
/// gives 1.
int clamp_port(std::string_view typed);

/// The settings text of a line rate: "115200,n,8,1".
std::string line_settings_text(int baud);

/// The device of a port number: "/dev/ttyS" followed by the number less one.
std::string port_device(int port);

/// The device the settings name: the device path when one is set, else the port's device.
std::string device_of(const SerialSettings& settings);

/// The `readtimeout` setting as a wait limit: seconds above 2 and below 30 are taken as
/// they are; anything else gives 8 seconds.
LinkTiming::Ms read_timeout(std::string_view setting);

/// The link's times for a session: the cautious choice of the settings, and the wait for
/// a write command's reply from the `readtimeout` setting.
LinkTiming link_timing(const SerialSettings& settings, std::string_view readtimeout_setting);

} // namespace kyn::scanner
