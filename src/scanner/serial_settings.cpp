/*
 * Reads and writes the scanner link's serial settings as a "com" ini section, and derives from
 * them the device to open, the line-settings text and the link's timing. Reading replaces each
 * out-of-range value with a bound or a default, so later code can rely on a valid port and a
 * listed rate.
 */
#include "scanner/serial_settings.h"

#include "core/folders.h"
#include "core/text.h"

#include <algorithm>
#include <cmath>

namespace kyn::scanner {

SerialSettings read_serial_settings(const std::filesystem::path& ini)
{
    SerialSettings s;
    // Out-of-range ports are clamped rather than replaced: "port=25" gives 19 and "port=0" gives
    // 1.
    s.port = std::clamp(leading_int(read_ini(ini, "com", "port", "1")), 1, kMaxPort);
    int baud = leading_int(read_ini(ini, "com", "baud", std::to_string(kDefaultBaud)));
    // A rate missing from kBaudRates, such as 4800, is not rounded to a neighbour; it falls back
    // to kDefaultBaud.
    s.baud = std::find(kBaudRates.begin(), kBaudRates.end(), baud) != kBaudRates.end() ? baud : kDefaultBaud;
    s.device = read_ini(ini, "com", "device", "");
    // Only exactly 1 turns cautious timing on; 2 reads as off.
    s.cautious = leading_int(read_ini(ini, "com", "cautious", "0")) == 1;
    return s;
}

WriteResult write_serial_settings(const std::filesystem::path& ini, const SerialSettings& settings)
{
    // The device and cautious keys are left out when unset, so reading the file back gives the
    // same defaults.
    std::vector<std::string> lines { "[com]", "port=" + std::to_string(settings.port),
        "baud=" + std::to_string(settings.baud), "usbc=0" };
    if (!settings.device.empty())
        lines.push_back("device=" + settings.device);
    if (settings.cautious)
        lines.emplace_back("cautious=1");
    return write_file_atomic(ini, join_crlf(lines));
}

int clamp_port(std::string_view typed)
{
    return std::clamp(leading_int(typed), 1, kMaxPort);
}

std::string line_settings_text(int baud)
{
    return std::to_string(baud) + ",n,8,1";
}

std::string port_device(int port)
{
    // Port numbers start at 1 and devices at 0: port 1 is /dev/ttyS0 and port 19 is /dev/ttyS18.
    return "/dev/ttyS" + std::to_string(port - 1);
}

std::string device_of(const SerialSettings& settings)
{
    return settings.device.empty() ? port_device(settings.port) : settings.device;
}

LinkTiming::Ms read_timeout(std::string_view setting)
{
    double seconds = leading_value(setting);
    // Both bounds are exclusive, so 2 or 30 give 8 s, and the negated test also sends a NaN to the
    // default; 2.5 becomes 2500 ms.
    if (!(seconds > 2 && seconds < 30))
        seconds = 8;
    return LinkTiming::Ms(static_cast<long long>(std::llround(seconds * 1000)));
}

LinkTiming link_timing(const SerialSettings& settings, std::string_view readtimeout_setting)
{
    LinkTiming timing;
    timing.cautious = settings.cautious;
    timing.write_limit = read_timeout(readtimeout_setting);
    return timing;
}

} // namespace kyn::scanner
