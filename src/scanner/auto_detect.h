#pragma once
// "AutoDetect Scanner" of the RS232 setup window: which ports open, then on each that
// does, which line rate gets an answer to "MDL" that names a scanner this program knows.
// Writes nothing itself: the caller keeps the log lines as "comdetect.txt".
#include "scanner/link.h"

#include <array>
#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace kyn::scanner {

/// The rates tried on each port, in order.
inline constexpr std::array<int, 5> kDetectRates { 115200, 57600, 9600, 19200, 38400 };

inline constexpr std::string_view kNotDetected
    = " Software has not detected your scanner, please check scanner is switched ON and connected. Read "
      "instructions how to setup scanner communication.";

/// A port to try: a port number 1..19, or a device path (port 0).
struct DetectPort {
    int port = 0;
    std::string device;

    /// How the log names it: the number, or the path.
    std::string label() const;
};

/// Whether the answer to "MDL" at `baud` counts: at 115200 only "BR330T"; at the other
/// rates also "BC" with "246T", or "USC" with "230".
bool detect_reply_counts(int baud, std::string_view reply);

/// The edition's name and " has succesfully detected your scanner!".
std::string detect_success_message();
/// The last reply followed by `kNotDetected`.
std::string detect_failure_message(std::string_view last_reply);

struct DetectResult {
    bool found = false;
    DetectPort where; ///< the port that answered
    int baud = 0;
    std::string last_reply;
    std::vector<bool> available; ///< per port asked for: it opened
    std::vector<std::string> log; ///< the lines of "comdetect.txt"
    bool cancelled = false;
};

/// Opens and closes each of `ports` ("comport#3 Status: Available" lines), then tries the
/// rates on each that opened: open, "MDL", 0.2 s, "MDL" again, 0.2 s, read what came. The
/// first answer that counts ends the search. `link` must run over `port`.
DetectResult auto_detect(Port& port, Link& link, const std::vector<DetectPort>& ports);

} // namespace kyn::scanner
