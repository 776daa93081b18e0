#pragma once
// kyn230e-cli's scanner commands: read, send, delete, lockouts, settings and info over
// a serial device or the simulated scanner, through the sessions the windows run.
#include <string>
#include <vector>

namespace kyn::cli {

/// The usage lines and descriptions of the scanner commands.
extern const char* const kScannerUsage;

/// True when `args` (the command word first) is a scanner command: "read", "send",
/// "delete", "lockouts", "settings", or "info" with "--port".
bool is_scanner_command(const std::vector<std::string>& args);

/// Runs a scanner command; returns the exit status.
int scanner_command(const std::vector<std::string>& args);

} // namespace kyn::cli
