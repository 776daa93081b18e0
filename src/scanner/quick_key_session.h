#pragma once
// The system quick-key status ("QSL") read from and sent to the scanner by the
// "System Quickkeys " window, each with its own connect.
#include "scanner/direct_connect.h"
#include "settings_editor/quick_keys.h"

#include <optional>
#include <string_view>

namespace kyn::scanner {

inline constexpr std::string_view kStatusNotRead
    = "The system quick-key status could not be read from the scanner.";
inline constexpr std::string_view kStatusNotStored
    = "The system quick-key status was not stored in the scanner.";

struct QuickKeyStatusResult {
    DirectConnect connect = DirectConnect::Connected;
    SessionEnd end = SessionEnd::Done;
    /// The scanner's status, or the status it took; nothing when it did not answer with
    /// ten blocks of ten digits or refused the status (the session then ends Stopped with
    /// a message).
    std::optional<SystemQuickKeyStatus> status;
};

/// "Read From Scanner": connect, "QSL" (asked again while its reply is broken), leave
/// program mode, close the port.
QuickKeyStatusResult read_quick_key_status(Port& port, const SerialSettings& settings, Link& link);

/// "Send To Scanner": connect, "QSL" with the ten blocks of `status` (written again while
/// the reply is a refusal or does not come), leave program mode, close the port.
QuickKeyStatusResult send_quick_key_status(
    Port& port, const SerialSettings& settings, Link& link, const SystemQuickKeyStatus& status);

} // namespace kyn::scanner
