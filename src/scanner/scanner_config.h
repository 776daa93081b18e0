#pragma once
// The scanner's own global settings, which belong to no system: Close Call, the ten
// custom search ranges, the search settings, the opening message, backlight, contrast,
// priority mode, battery saver and key beep, plus the weather settings this edition
// keeps in the file only. The configuration editor shows one `ScannerConfig`; the
// settings file ".cg2" stores it as "key=value" lines of the single section "[test]".
//
// Lists are held as the list position the window shows (and the file stores); ticks as
// bools; texts as typed (Windows-1252 bytes).
#include "core/file_io.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kyn::scanner {

inline constexpr int kSearchRanges = 10;
inline constexpr int kCloseCallBands = 7; ///< the last two are hidden, kept in the file
inline constexpr int kVisibleBands = 5; ///< the bands "CLC" carries
inline constexpr int kSameGroups = 5;
inline constexpr int kFipsCodes = 8;
inline constexpr std::size_t kTagLength = 16; ///< search tags, message lines, SAME names
inline constexpr std::size_t kRangeFreqLength = 9; ///< "Start:" and "End:"
inline constexpr std::size_t kFipsLength = 6;

/// A list the window shows: its captions and the codes the scanner's commands carry.
struct ChoiceList {
    std::vector<std::string_view> captions;
    std::vector<std::string_view> codes; ///< empty when the command carries the position
    int size() const { return static_cast<int>(captions.size()); }
    /// The code of list position `pos` (the first code for a position out of range).
    std::string_view code(int pos) const;
    /// The position of `code`; nothing when it is not in the list.
    std::optional<int> position(std::string_view code) const;
};

const ChoiceList& close_call_modes(); ///< "Off", "On", "DoNotDisturb"
const ChoiceList& alert_modes(); ///< "None" .. "Beep / Light", letters "N", "B", "L", "A"
const ChoiceList& close_call_bands(); ///< the seven band captions, visible ones first
const ChoiceList& range_modes(); ///< custom search: "Auto", "Am", "Fm", "Nfm"
const ChoiceList& search_modes(); ///< search tab: as `range_modes` and "Wfm"
const ChoiceList& search_steps(); ///< "Auto", "5.0" .. "100.0"; codes "AUTO", "500" .. "10000"
const ChoiceList& delays(); ///< "0" .. "5"
const ChoiceList& backlights(); ///< "Infinite" .. "Squelch"; codes "IF", "10", "30", "KY", "SQ"
const ChoiceList& contrasts(); ///< "1" .. "15"
const ChoiceList& priority_modes(); ///< "Off", "On", "Plus"

/// The row label and the scanner's range number of custom search row `row` (1..10):
/// rows 1..9 are "1".."9", row 10 is "0".
std::string range_number(int row);

struct SearchRange {
    bool enabled = true; ///< CSENA: the scanner's "CSG" carries "0" for a ticked row
    std::string start; ///< CSSTR
    std::string end; ///< CSEND
    std::string tag; ///< CSTAG
    int mode = 0; ///< CSMOD, in `range_modes`
    int step = 0; ///< CSSTP, in `search_steps`
    int delay = 0; ///< CSDLY, in `delays`
    bool att = false; ///< CSATT
    bool data_skip = false; ///< CSDSK

    bool operator==(const SearchRange&) const = default;
};

struct SameGroup {
    std::string name; ///< SAMg0
    std::array<std::string, kFipsCodes> fips; ///< SAMg1 .. SAMg8

    bool operator==(const SameGroup&) const = default;
};

/// One settings set. A default-made one is what the editor shows before anything is
/// read or opened.
struct ScannerConfig {
    // Weather (kept in the file only)
    std::array<SameGroup, kSameGroups> same;
    bool weather_priority = false; ///< WXPRI

    // Close Call tab
    bool close_call_enabled = false; ///< CCENE (hidden)
    int close_call_mode = 0; ///< CCMDE, in `close_call_modes`
    bool close_call_override = false; ///< CCOVE
    int alert_mode = 3; ///< CCAMD, in `alert_modes`: "Beep / Light"
    std::array<bool, kCloseCallBands> bands {}; ///< CCBND0 .. CCBND6

    // Custom search tab
    std::array<SearchRange, kSearchRanges> ranges;

    // Scanner tab
    int contrast = 7; ///< KONTR, in `contrasts`: "8"
    int backlight = 0; ///< BL, in `backlights`
    int priority = 0; ///< PRIO, in `priority_modes`
    bool battery_saver = false; ///< BATSV
    bool key_beep = false; ///< KEYBP
    std::array<std::string, 2> opening_message; ///< OPM0, OPM1

    // Search tab
    std::string max_auto_store; ///< SRCMAX, digits
    bool search_att = false; ///< SRCATT
    bool search_data_skip = false; ///< SRCDS
    bool pager_screen = false; ///< SRCPS (hidden)
    bool repeater_find = false; ///< SRCRF (hidden)
    bool sub_tone_search = false; ///< SRCST
    int search_delay = 2; ///< SRCDLY, in `delays`
    int search_mode = 0; ///< SRCMODE, in `search_modes`
    int search_step = 0; ///< SRCSTEP, in `search_steps`

    bool operator==(const ScannerConfig&) const = default;

    /// "All On": every band ticked, the hidden ones too.
    void all_bands_on() { bands.fill(true); }
};

// ---------------------------------------------------------------------------------------
// The settings file
// ---------------------------------------------------------------------------------------

/// The file dialogs' filter, as the prompter takes it.
inline constexpr std::string_view kSettingsFileFilter = "KYN config files|*.cg2";

/// The name a settings file is saved under: ".cg2" appended unless the name already
/// holds ".cg2" or ".cgf" (either case).
std::filesystem::path settings_file_name(const std::filesystem::path& chosen);

/// The file's lines in the order written, "[test]" first.
std::vector<std::string> settings_file_lines(const ScannerConfig& config);

/// What reading a settings file gave.
struct SettingsFileRead {
    std::optional<ScannerConfig> config; ///< nothing when the file could not be used
    /// Why nothing was read, or (with a config) which values were not valid and were left
    /// at their defaults. "" when all is well.
    std::string message;
};

/// Reads the text of a settings file. A missing key takes its default ("" for the SAM,
/// CSSTR, CSEND, CSTAG, OPM and SRCMAX keys, "7" for KONTR, "1" for CCAMD, "0" for the
/// others); a value a control cannot show takes that default too and is named in the
/// message. A text without a "[test]" section is no settings file: nothing is read.
SettingsFileRead parse_settings_file(std::string_view text);

/// `parse_settings_file` over a file; a file that cannot be opened is named.
SettingsFileRead read_settings_file(const std::filesystem::path& path);

/// Writes the file whole or not at all (through a temporary file and a rename).
WriteResult write_settings_file(const std::filesystem::path& path, const ScannerConfig& config);

// ---------------------------------------------------------------------------------------
// Entries
// ---------------------------------------------------------------------------------------

/// Leaving a "Start:" field: the typed text normalised as a channel frequency ("" stays "").
std::string normalised_range_freq(std::string_view typed);

/// The entries as a send checks them before anything is written: message lines cleaned,
/// cut to 16 characters and "_" when empty; SAME names cleaned and cut; FIPS codes six
/// digits or "------" when empty; search starts and ends normalised and swapped when the
/// end is below the start (an empty one counts as 0); tags cut and cleaned.
ScannerConfig checked_for_send(const ScannerConfig& config);

} // namespace kyn::scanner
