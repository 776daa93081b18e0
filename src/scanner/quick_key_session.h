#pragma once
// The system quick-key status ("QSL") read from and sent to the scanner by the
// "System Quickkeys " window, each with its own connect.
#include "scanner/direct_connect.h"
#include "settings_editor/quick_keys.h"

#include <optional>

namespace kyn::scanner {

struct QuickKeyStatusResult {
    DirectConnect connect = DirectConnect::Connected;
    SessionEnd end = SessionEnd::Done;
    /// The scanner's status; nothing when its reply was not ten blocks of ten digits.
    std::optional<SystemQuickKeyStatus> status;
};

/// "Read From Scanner": connect, "QSL", leave program mode, close the port.
QuickKeyStatusResult read_quick_key_status(Port& port, const SerialSettings& settings, Link& link);

/// "Send To Scanner": connect, "QSL" with the ten blocks of `status`, leave program mode,
/// close the port. The reply is not examined.
QuickKeyStatusResult send_quick_key_status(
    Port& port, const SerialSettings& settings, Link& link, const SystemQuickKeyStatus& status);

} // namespace kyn::scanner
