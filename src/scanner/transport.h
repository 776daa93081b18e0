#pragma once
// The serial line as the scanner link sees it: bytes out, bytes in with a deadline.
// The window layer implements it over its serial port class, the command line and the
// tests over a device file or the simulated scanner.
#include <chrono>
#include <string>
#include <string_view>

namespace kyn::scanner {

/// A byte stream to the scanner.
class Transport {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Transport() = default;
    virtual bool is_open() const = 0;
    /// Writes all of `bytes`; false when the line is closed or the write failed.
    virtual bool write(std::string_view bytes) = 0;
    /// What has arrived: returns at once when something is there, else waits until
    /// something arrives or `deadline` passes (then returns ""). The deadline is on the
    /// monotonic clock the link measures with.
    virtual std::string read(TimePoint deadline) = 0;
    /// Throws away everything that has arrived and not been read.
    virtual void discard_input() = 0;
};

/// Why a port did not open. The scanner link window tells a missing or busy port
/// (its codes 8002 and 8005) from every other failure; `Permission` is a device the user
/// may not open (one of the other failures, with its own help).
enum class OpenError { None, Missing, Busy, Permission, Other };

inline constexpr int kPortMissingCode = 8002;
inline constexpr int kPortBusyCode = 8005;
inline constexpr int kPortFailedCode = 8010; ///< the device exists but could not be opened
inline constexpr int kPortSettingsCode = 8015; ///< the line settings could not be applied

struct OpenStatus {
    OpenError error = OpenError::None;
    int code = 0; ///< 0 when open, else one of the codes above
    std::string detail; ///< the operating system's words, for the log
    explicit operator bool() const { return error == OpenError::None; }
};

/// A transport that can be opened on a device at a line rate (always 8N1) and closed.
class Port : public Transport {
public:
    virtual OpenStatus open(const std::string& device, int baud) = 0;
    virtual void close() = 0;
};

} // namespace kyn::scanner
