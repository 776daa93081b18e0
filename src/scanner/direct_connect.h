#pragma once
// The short exchanges of the global lockout window and the system quick-key status
// window: each opens the port itself, wakes the scanner into program mode, does its few
// commands, and leaves program mode again.
#include "scanner/link.h"
#include "scanner/serial_settings.h"

#include <string_view>

namespace kyn::scanner {

inline constexpr std::string_view kComportNotAvailable = "Error, comport not available";
inline constexpr std::string_view kScannerNotConnected = "Scanner not connected.";

enum class DirectConnect {
    Connected,
    PortFailed, ///< "Error, comport not available"
    NotConnected, ///< "Scanner not connected.": program mode got no answer
    Cancelled,
};

/// Closes `port` if open, opens it with `settings`, then "KEY,H,P" and "PRG" with the
/// short program-mode step; a reply of at most one character means no scanner. Failures
/// show their message through `link`, which must run over `port`.
DirectConnect connect_direct(Port& port, const SerialSettings& settings, Link& link);

/// "EPG", then the port is closed (what closing the window does); also after a cancel,
/// which `link` may carry.
void disconnect_direct(Port& port, Link& link);

} // namespace kyn::scanner
