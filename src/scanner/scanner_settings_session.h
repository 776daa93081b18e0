#pragma once
// The configuration editor's two exchanges: read the scanner's global settings, and send
// them. Each opens the port with the serial settings, enters program mode, does its
// commands through the link (which owns the waits, cancel and progress) and leaves
// program mode and closes the port again.
//
// The link carries the cancel flag and the progress sink: make it over `port` with the
// caller's observer and flag. Progress runs 0..100.
#include "scanner/direct_connect.h"
#include "scanner/scanner_config.h"

#include <string>
#include <string_view>
#include <vector>

namespace kyn::scanner {

/// The scanner refused settings, or did not answer for them; the lists follow.
inline constexpr std::string_view kSettingsNotTaken = "The scanner did not take every setting.";
/// A send stopped at a reply of "NG": the scanner left program mode.
inline constexpr std::string_view kSettingsSendStopped
    = "The scanner is not in program mode (it answered \"NG\"): the settings send stopped at ";
/// A read stopped at a reply of "NG"; nothing read is shown.
inline constexpr std::string_view kSettingsReadStopped
    = "The scanner is not in program mode (it answered \"NG\"): no settings were read.";
/// Settings whose reply did not come, or was a refusal, keep what the editor showed.
inline constexpr std::string_view kSettingsNotRead
    = "These settings were not read from the scanner and keep the values shown:";

struct ScannerSettingsResult {
    DirectConnect connect = DirectConnect::Connected;
    SessionEnd end = SessionEnd::Done;
    /// Read: the settings as read (what was not read as the base had it). Send: the
    /// settings as checked and sent.
    ScannerConfig config;
    std::string model; ///< "Model:" (read)
    std::string firmware; ///< "Firmware:" (read); kept as `firmwarescanner` when 4 or more characters
    /// The settings the scanner refused ("ERR"), by the names the messages use.
    std::vector<std::string> refused;
    /// The settings whose reply did not come (or, on a read, came broken).
    std::vector<std::string> unanswered;
    bool not_in_program_mode = false; ///< a reply was "NG": the exchange stopped there
    /// The messages the exchange showed, one per line; "" when there were none.
    std::string message;

    /// Connected, ran to its end, and every setting was taken (send) or read (read).
    bool ok() const
    {
        return connect == DirectConnect::Connected && end == SessionEnd::Done && refused.empty()
            && unanswered.empty() && !not_in_program_mode;
    }
};

/// "Read From Scanner": "CSG", "SCO", "MDL", "VER", "BLT", "BSV", "KBP", "PRI", "OMS",
/// "CLC" and "CSP" for the ten ranges, then "EPG". What is not read keeps its value in
/// `base`; the contrast is never read (the scanner only takes it).
ScannerSettingsResult read_scanner_settings(
    Port& port, const SerialSettings& serial, Link& link, const ScannerConfig& base = {});

/// "Send To Scanner": the entries checked (`checked_for_send`), then "SCO", "CLC", "CNT",
/// "CSG", "OMS", "BLT", "BSV", "KBP", "PRI" and "CSP" for every range with a start and an
/// end, then "EPG". Every reply is examined: the settings refused are listed and the send
/// stops at "NG".
ScannerSettingsResult send_scanner_settings(
    Port& port, const SerialSettings& serial, Link& link, const ScannerConfig& config);

// The "SCO" command in its two forms: a send writes pager screen mode sixth and sub tone
// search seventh; the scanner answers a read with sub tone search sixth and pager screen
// mode seventh.

/// The "SCO" command a send writes.
std::string search_settings_command(const ScannerConfig& config);
/// Sets the search tab from a "SCO" reply (read form).
void apply_search_settings_reply(ScannerConfig& config, std::string_view reply);

} // namespace kyn::scanner
