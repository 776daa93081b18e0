#pragma once
// Values between the form the tables and work files hold ("151.8125", "12.5", "On",
// "PRI", "67.0") and the codes the scanner's commands carry ("01518125", "1250", "1",
// "64"). A conversion never fails: a value outside its table gives the default named.
#include "core/system_tables.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kyn::scanner::conv {

// -- Channel values ------------------------------------------------------------------------

/// 8 digits in units of 100 Hz ("151.8125" gives "01518125"); "" when the value is 0 or
/// the text is empty, which makes the channel unsendable.
std::string freq_code(std::string_view text);
/// "01518125" gives "0151.8125" (the leading zero stays); "" for "".
std::string freq_text(std::string_view code);

/// "Auto"/"AUTO" "0", "5.0" "500" .. "100.0" "10000"; any other text "0".
std::string step_code(std::string_view text);
/// "0" "Auto", "500" "5.0" ..; a code not in the table as it came.
std::string step_text(std::string_view code);

/// "FM", "NFM", "AM" as they are; everything else (also "Auto", "WFM", "") "AUTO".
std::string mode_code(std::string_view text);
/// "AUTO" "Auto"; anything else as it came.
std::string mode_text(std::string_view code);

/// The scanner's tone number: 64..113, 128..231, "Search" 127; "" for no tone or a text
/// not in the tone table.
std::string tone_code(std::string_view text);
/// The tone text of 64..113 and 128..231, "Search" for 127, "" for anything else.
std::string tone_from_code(std::string_view code);

/// L/Out, Tone L/Out, ATT: "On" "1", anything else "0".
std::string switch_code(std::string_view text);
/// "0" "Off", "1" "On", anything else as it came.
std::string switch_text(std::string_view code);

/// Channel alert: "On" "1"; a tone number "1".."9" (as the scanner gave it) as it is;
/// anything else "0". A scanner value survives a read and a send unchanged.
std::string alert_code(std::string_view text);
/// "0" "Off"; anything else as it came.
std::string alert_text(std::string_view code);

/// "On", "Pri", "PRI" "1"; anything else "0".
std::string priority_code(std::string_view text);
/// "0" "", "1" "PRI", anything else as it came.
std::string priority_text(std::string_view code);

/// Talk-group alert: "Off" "0", a tone number "1".."9" as it is, anything else "1".
std::string talkgroup_alert_code(std::string_view text);
/// Talk-group alert level: "0" "Auto", anything else as it came.
std::string alert_level_text(std::string_view code);

/// The step sent for a conventional or race channel: the table's code, replaced by the
/// step the frequency's raster needs (the 6.25 kHz decimals, the 7.5 kHz VHF channels
/// and the band grids).
std::string channel_step(std::string_view freq, std::string_view step_code);

// -- Record lines ------------------------------------------------------------------------------

/// The "CIN" fields after the channel index (name, frequency, step, mode, tone, tone
/// lockout, lockout, priority, attenuator, alert) of a conventional or race record line's
/// 12 values; nothing when the line is short or has no frequency.
std::optional<std::vector<std::string>> channel_fields(const std::vector<std::string>& values);
/// The 12 record values of a "CIN" reply.
std::vector<std::string> channel_values(std::string_view reply);

/// The "TIN" fields after the index (name, ID, lockout, alert) of a trunked record line's
/// 7 values; nothing when the line is short or its ID cleans to "".
std::optional<std::vector<std::string>> talkgroup_fields(const std::vector<std::string>& values);
/// The 7 record values of a "TIN" reply.
std::vector<std::string> talkgroup_values(std::string_view reply);

// -- System and group values ----------------------------------------------------------------

/// The numeric value clamped to 0..max, as text; a text without a number gives "0".
std::string clamped(std::string_view text, int max);

/// System quick key stored as list position p (0 none): p-1 when that is 0..9, else
/// "."; always "." for a race system.
std::string system_quick_key_code(std::string_view stored, bool race);
/// A key k of the scanner's 0..99 gives k+1; anything else ("." for none, a number
/// out of that range) 0.
std::string system_quick_key_from_code(std::string_view code);

/// The scanner's type code of a system type number (field 10); "CNV" for an unknown one.
std::string system_type_code(std::string_view type_number);

/// The "SIN" fields after the system index: name (16), quick key, hold time, lockout,
/// attenuator, delay, data skip, alert.
std::vector<std::string> system_fields(const SystemRecord& system);

/// Group quick key stored 1..10 (10 is the key "0", 0 none): "1".."9", "0", else ".".
std::string group_quick_key_code(std::string_view stored);
/// "0" 10, "." 0, a number n >= 1 n.
std::string group_quick_key_from_code(std::string_view code);

/// The "GIN" fields after the group index: name (16), quick key, lockout.
std::vector<std::string> group_fields(const GroupRecord& group);

/// The group quick-key enable string as sent: every "0" becomes "2".
std::string group_keys_code(std::string_view keys);

/// The system quick-key status string (100 characters, filled up with "0") as ten blocks
/// of ten separated by ",".
std::string system_status_blocks(std::string_view status);

} // namespace kyn::scanner::conv
