#pragma once
// Connecting to the scanner: the port is opened, the model checked, the system count,
// first system, memory use and firmware asked, and the chain of systems stored in the
// scanner walked with their group quick keys. What the scanner link window shows after
// "Connect To Scanner".
#include "core/settings.h"
#include "scanner/link.h"
#include "scanner/serial_settings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kyn::scanner {

inline constexpr std::string_view kPortUnavailable
    = "Serial port is not available or used by other software.";
inline constexpr std::string_view kNoScannerDetected
    = "No USC230 detected. Check scanner is connected and switched on.";
inline constexpr std::string_view kWaitReading = "WAIT reading data from scanner";
/// The system list is walked while the position is below this.
inline constexpr int kListPositionLimit = 7603;

/// "No communication:" and what to check, ending with where the serial settings are made.
std::string no_communication_message();

/// The text the system list shows for a scanner system type code: "Conv.", "Mot. Type1",
/// ... "Race", "Mot. Apco25" by the code's beginning; "" for a code it does not know.
std::string system_type_text(std::string_view code);

/// One system of the scanner's chain: a row of "Systems Stored In Scanner:".
struct ScannerSystem {
    int position = 0; ///< 1.. in chain order
    int index = 0; ///< the scanner's index of the system record
    int next = -1; ///< the next system's index, -1 after the last
    int head_group = -1; ///< field 12: the first group; a trunked system's trunk group
    int tail_group = -1; ///< field 13: the last group
    int kind = 0; ///< 0 conventional or race, 1 trunked
    bool race = false;
    std::string name;
    std::string type_code;
    std::string type_text;
    std::string group_keys; ///< the "QGL" value; "0" when that reply was not two fields
    std::vector<std::string> fields; ///< the "SIN" reply's fields, field 0 first
};

enum class ConnectOutcome {
    Connected,
    PortFailed, ///< the port did not open (the message says why)
    WrongModel, ///< not a USC230: the window closes a second later
    NoCommunication, ///< no first system index: Connect is offered again
    ListStopped, ///< the system list went unanswered, failed too often, or the line closed
    Cancelled,
};

struct ConnectResult {
    ConnectOutcome outcome = ConnectOutcome::PortFailed;
    OpenStatus open;
    std::string model; ///< the "MDL" reply
    std::string system_count; ///< the "SCT" value
    std::string first_index; ///< the "SIH" value
    int memory_percent = 0; ///< the "MEM" value, 0..100
    std::optional<std::string> firmware; ///< the "VER" value, when it was asked
    std::vector<ScannerSystem> systems;
    std::string quick_key_status; ///< the "QSL" reply after the list
};

/// The connect sequence of the scanner link window over `port`, opened with `settings`.
/// Messages, the status line and the log go through `link`, which must run over `port`.
ConnectResult connect_scanner(Port& port, const SerialSettings& settings, Link& link);

/// The first system index: "SIH", asked again (three times in all) while its reply comes
/// but holds something that is not an index; nothing when there is no usable index (no
/// reply, "0", or broken every time). `raw` gets the reply's value.
std::optional<int> first_system_index(Link& link, std::string& raw);

/// The scanner's system list from `first_index` on, then the group quick keys of every
/// system and the system quick-key status. `expected` (the system count) scales progress;
/// "SIN,ERR" ends the list only at an index the scanner did not name, or for a scanner
/// that counts no system.
/// Outcome Connected or ListStopped. A step of a session: run it inside `run_session`,
/// which turns a cancel or a closed line into the session's end.
ConnectOutcome read_system_list(Link& link, int first_index, int expected, ConnectResult& result);

/// Stores what a connect learned: the firmware as `firmwarescanner`.
void store_connect_result(SettingsStore& store, const ConnectResult& result);

/// The end of an exchange: after the close delay, "POF" when the scanner is to be switched
/// off, then program mode is left.
void close_link(Link& link, bool switch_off);

} // namespace kyn::scanner
