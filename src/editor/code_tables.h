#pragma once
// The fixed vocabularies that describe systems, channels and talk groups, and the rules
// that turn typed or imported text into the canonical text the work files store.
// Everything here is a constant table or a pure function from text to text.
#include "core/system_kind.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace kyn {

// ---------------------------------------------------------------------------------------
// System types
// ---------------------------------------------------------------------------------------

/// Which talk-group ID rule a system type uses (see `verid`).
enum class IdRule { None, Mot1, Mot2, Edacs, Ltr };

/// One row of the system type table; the number is field 10 of the system parameters.
struct SystemType {
    int number;
    std::string_view code; ///< the scanner's system type code ("CNV", "M81S", ...)
    std::string_view long_name; ///< used by printing
    std::string_view short_name; ///< used by the scanner link's system lists
    SystemKind kind;
    IdRule id_rule;
    std::string_view entry_hint; ///< "" when the type shows no hint
};

inline constexpr std::string_view kHintMot1 = "MOT Type 1 Format: xx-nnn";
inline constexpr std::string_view kHintMot2 = "Format: nnnnn (00000-65536) or innnnn (icall)";
inline constexpr std::string_view kHintEdacs
    = "Format: AA-FFS A=Agency(00-15) F=Fleet(00-15) S=Subfleet(0-7)";
inline constexpr std::string_view kHintLtr
    = "Format: AHHUU: A=AREA (0-1) HH=HOME (01-20) UUU=User ID (000-254)";

/// The system types 0..13, indexed by their number.
inline constexpr std::array<SystemType, 14> systype_table { {
    { 0, "CNV", "Conventional", "Conv.", SystemKind::Conventional, IdRule::None, "" },
    { 1, "M81S", "Mot. type 1 Standard", "Mot. Type1", SystemKind::Trunked, IdRule::Mot1, kHintMot1 },
    { 2, "M81P", "Mot. type 1 Splinter", "Mot. Type1 - Splinter", SystemKind::Trunked, IdRule::Mot1,
        kHintMot1 },
    { 3, "M82S", "Mot. type 2 800MHz", "Mot. Type2 - 800", SystemKind::Trunked, IdRule::Mot2, kHintMot2 },
    { 4, "M82P", "Mot. type 2 800MHz Splinter", "Mot. Type2 - 800 - Splinter", SystemKind::Trunked,
        IdRule::Mot2, kHintMot2 },
    { 5, "M92", "Mot. type 2 900MHz", "Mot. Type2 - 900", SystemKind::Trunked, IdRule::Mot2, kHintMot2 },
    { 6, "MV2", "Mot. type 2 VHF", "Mot. Type2 - VHF", SystemKind::Trunked, IdRule::Mot2, kHintMot2 },
    { 7, "MU2", "Mot. type 2 UHF", "Mot. Type2 - UHF", SystemKind::Trunked, IdRule::Mot2, kHintMot2 },
    { 8, "EDN", "Edacs Narrow", "Edacs - Narrow", SystemKind::Trunked, IdRule::Edacs, kHintEdacs },
    { 9, "EDW", "Edacs Standard/Wide", "Edacs - Wide", SystemKind::Trunked, IdRule::Edacs, kHintEdacs },
    { 10, "EDS", "Edacs SCT", "Edacs - Sct", SystemKind::Trunked, IdRule::Edacs, "" },
    { 11, "LTR", "LTR", "LTR", SystemKind::Trunked, IdRule::Ltr, kHintLtr },
    { 12, "RACE", "Race", "Race", SystemKind::Race, IdRule::None, "" },
    { 13, "MP25", "Mot. Apco 25", "Mot. Apco25", SystemKind::Trunked, IdRule::Mot2, "" },
} };

/// The row of a system type number, or nullptr outside 0..13, so a caller reading a
/// damaged table cannot index past the end.
const SystemType* find_system_type(int number);

/// The type number of a scanner system type code ("M82S" gives 3); -1 for an unknown
/// code. Reading from the scanner turns its codes back into numbers with this.
int system_type_from_code(std::string_view code);

/// Motorola family (types 1..7 and 13): these IDs may carry a leading zero to drop and
/// get the six-digit treatment of channel entry.
constexpr bool is_motorola_family(int type)
{
    return (type >= 1 && type <= 7) || type == 13;
}

/// Motorola Type 2 family (types 3..7): the only IDs whose low four bits are status bits.
constexpr bool is_motorola_type2(int type)
{
    return type >= 3 && type <= 7;
}

// ---------------------------------------------------------------------------------------
// Talk-group status, tones
// ---------------------------------------------------------------------------------------

/// Names of the status bits (the low four bits of a Motorola Type 2 ID), index 1..15;
/// index 0 is never a status.
inline constexpr std::array<std::string_view, 16> tgstatus_names { "", "All TalkGroup", "Emergency",
    "talkgroup patch to another", "Emergency Patch", "Emergency multi-group", "N/A",
    "Multi-select (initiated by dispatcher)", "DES Encryption talkgroup", "DES All Talkgroup",
    "DES Emergency", "DES Talkgroup patch", "DES Emergency Patch", "DES Emergency multi-group", "N/A",
    "Multi-select DES TG" };

/// The 50 CTCSS tones at index 1..50; index 0 holds "0" and is never offered or matched.
inline constexpr std::array<std::string_view, 51> ctcss_list { "0", "67.0", "69.3", "71.9", "74.4", "77.0",
    "79.7", "82.5", "85.4", "88.5", "91.5", "94.8", "97.4", "100.0", "103.5", "107.2", "110.9", "114.8",
    "118.8", "123.0", "127.3", "131.8", "136.5", "141.3", "146.2", "151.4", "156.7", "159.8", "162.2",
    "165.5", "167.9", "171.3", "173.8", "177.3", "179.9", "183.5", "186.2", "189.9", "192.8", "196.6",
    "199.5", "203.5", "206.5", "210.7", "218.1", "225.7", "229.1", "233.6", "241.8", "250.3", "254.1" };

/// The 104 DCS codes, index 0..103, in ascending order.
inline constexpr std::array<std::string_view, 104> dcs_list { "023", "025", "026", "031", "032", "036", "043",
    "047", "051", "053", "054", "065", "071", "072", "073", "074", "114", "115", "116", "122", "125", "131",
    "132", "134", "143", "145", "152", "155", "156", "162", "165", "172", "174", "205", "212", "223", "225",
    "226", "243", "244", "245", "246", "251", "252", "255", "261", "263", "265", "266", "271", "274", "306",
    "311", "315", "325", "331", "332", "343", "346", "351", "356", "364", "365", "371", "411", "412", "413",
    "423", "431", "432", "445", "446", "452", "454", "455", "462", "464", "465", "466", "503", "506", "516",
    "523", "526", "532", "546", "565", "606", "612", "624", "627", "631", "632", "654", "662", "664", "703",
    "712", "723", "731", "732", "734", "743", "754" };

inline constexpr int kToneCodeCount = 232;
inline constexpr int kToneSearch = 127;

/// The scanner's tone numbers 0..231 and their grid texts: 0 "" (no tone), 64..113 the
/// CTCSS tones, 127 "Search", 128..231 the DCS codes; every other number is "" too.
inline constexpr std::array<std::string_view, kToneCodeCount> tone_codes = [] {
    std::array<std::string_view, kToneCodeCount> table {};
    for (std::size_t i = 1; i < ctcss_list.size(); ++i)
        table[63 + i] = ctcss_list[i];
    table[kToneSearch] = "Search";
    for (std::size_t i = 0; i < dcs_list.size(); ++i)
        table[128 + i] = dcs_list[i];
    return table;
}();

/// The grid text of a scanner tone number; "" for numbers the scanner does not use or
/// outside 0..231, so a reply with an odd number shows as no tone.
std::string_view tone_text(int number);

/// The scanner tone number of a grid text: 64..113, 127 or 128..231; 0 for "" (no
/// tone); -1 for a text that is not in the table (also ctcss_list[0]). The scanner link
/// sends an empty field for 0 and -1 alike.
int tone_number(std::string_view text);

// ---------------------------------------------------------------------------------------
// Channel vocabularies and the editor's selection lists (in the order shown)
// ---------------------------------------------------------------------------------------

inline constexpr std::size_t kNameLength = 16; ///< Name cell, after `clean_text`
inline constexpr std::size_t kCommentLength = 32; ///< Comments: cell, after `clean_text`

/// Choices of L/Out, Tone L/Out, ATT and Alert.
inline constexpr std::array<std::string_view, 2> on_off_list { "Off", "On" };
/// The Priority cell holds "PRI" or nothing.
inline constexpr std::array<std::string_view, 2> priority_list { "PRI", "" };
/// The step selector.
inline constexpr std::array<std::string_view, 11> step_list { "5.0", "6.25", "7.5", "8.33", "10.0", "12.5",
    "20.0", "25.0", "50.0", "100.0", "Auto" };
/// The in-cell step selector: an empty entry before the step list.
inline constexpr std::array<std::string_view, 12> step_cell_list { "", "5.0", "6.25", "7.5", "8.33", "10.0",
    "12.5", "20.0", "25.0", "50.0", "100.0", "Auto" };
/// The step the band plan may write besides the step list.
inline constexpr std::string_view kBandPlanOnlyStep = "15.0";
/// The alert level selector (the column is hidden in this edition).
inline constexpr std::array<std::string_view, 16> alert_level_list { "Auto", "1", "2", "3", "4", "5", "6",
    "7", "8", "9", "10", "11", "12", "13", "14", "15" };
inline constexpr std::array<std::string_view, 5> mode_list_conventional { "Auto", "FM", "NFM", "AM", "WFM" };
inline constexpr std::array<std::string_view, 4> mode_list_race { "Auto", "FM", "NFM", "AM" };
/// Group and race-car quick keys: position 0 none, p = key p for 1..9, 10 = key "0".
inline constexpr std::array<std::string_view, 11> quick_key_list { "None", "1", "2", "3", "4", "5", "6", "7",
    "8", "9", "0" };

/// The tone selector: "", "Search", the CTCSS tones, then the DCS codes (156 entries).
inline constexpr std::array<std::string_view, 156> tone_selector_list = [] {
    std::array<std::string_view, 156> list {};
    list[0] = "";
    list[1] = "Search";
    std::size_t n = 2;
    for (std::size_t i = 1; i < ctcss_list.size(); ++i)
        list[n++] = ctcss_list[i];
    for (std::string_view code : dcs_list)
        list[n++] = code;
    return list;
}();

/// The mode list of a system kind (race systems have no WFM).
std::span<const std::string_view> mode_list(SystemKind kind);

/// True when `text` is exactly one of the entries (exact text comparison).
bool in_list(std::span<const std::string_view> list, std::string_view text);

/// The entry after `current`, wrapping to the first: what a double click or space does
/// in a cell with a fixed choice. A text not in the list moves to the first entry.
std::string_view next_in_list(std::span<const std::string_view> list, std::string_view current);

// ---------------------------------------------------------------------------------------
// Frequency, tone and ID rules
// ---------------------------------------------------------------------------------------

/// Fixed-width decimal text: `width` digits with the point at 1-based `dot` (8 and 5 give
/// "0151.8125"). Decimals past the width are cut, never rounded; a longer integer part is
/// kept. The work files and the scanner's 8-digit frequency field both rely on this form.
std::string format_freq(std::string_view text, int width = 8, int dot = 5);

/// `norm_freq` with what the raster test found.
struct FreqResult {
    std::string text; ///< canonical frequency, "" for ""
    bool is_833 = false; ///< kept, and its decimals are those of an 8.33 kHz channel
};

/// The canonical channel frequency plus whether the raster test kept it as an 8.33 kHz
/// (airband) channel, so the editor can offer the 8.33 step without deriving it again.
FreqResult norm_freq_result(std::string_view text);

/// Canonical channel frequency of a typed or imported text: band gaps clamped to the
/// band below, off-raster values moved down onto the 5 kHz raster, four decimals and no
/// leading zero ("151,8125" gives "151.8125"); "" stays "".
std::string norm_freq(std::string_view text);

/// Canonical trunk (control channel) frequency: 136..956 MHz, any of the 5, 6.25 and
/// 7.5 kHz rasters, nine characters with leading zeros ("0851.0125").
std::string norm_trunkfreq(std::string_view text);

/// The nearest tone the scanner knows for a typed value: a text with "." is a CTCSS
/// tone (nearest entry, the lower on a tie), one without is a DCS code (the code itself
/// or the next lower one). Out-of-range values take the first or last entry.
std::string versub(std::string_view text);

/// The talk-group ID rule of a system type applied to `text`; "" for types without a
/// rule (0, 12) and unknown numbers, in which case the caller keeps its text.
std::string verid(std::string_view text, int type);

/// Motorola Type 1 IDs: a value above 65536 becomes "0"; a short individual call
/// ("I5") becomes "i" and five digits ("i00005").
std::string check_id_mot1(std::string_view text);

/// Motorola Type 2 and APCO 25 IDs: out-of-range values become "0"; individual calls
/// take the scanner's form "7nnnnn" ("i5" gives "700005", "i12345" gives "712345").
std::string check_id_mot2(std::string_view text);

/// EDACS IDs: individual calls as for Type 1 (limit 16383), agency-fleet-subfleet texts
/// brought to "AA-FFS" with each part clamped, plain numbers 1..2047 kept, others "0".
std::string check_id_edacs(std::string_view text);

/// LTR IDs as AHHUUU: short numbers padded into area 0, home 01, then area, home and
/// user clamped ("5" gives "001005", "399999" gives "120254"). Texts with "-" stay.
std::string check_id_ltr(std::string_view text);

/// Names, comments and system names as they may be stored: "," and double quote become
/// "_" (they would break a record line), and every byte below 32 or above 122 is dropped.
/// The caller applies the length limit.
std::string clean_text(std::string_view text);

/// The Frequency/Trunk ID column's characters: digits, "-", ".", "I" and "i" are kept,
/// everything else (including "/") is removed.
std::string clean_id(std::string_view text);

/// The status comment of a Motorola Type 2 ID (types 3..7) whose low four bits are set,
/// "16000+1=All TalkGroup" for 16001; "" when none applies. The caller fills it only into
/// an empty Comments: cell.
std::string status_comment(std::string_view id, int type);

} // namespace kyn
