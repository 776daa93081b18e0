#pragma once
// The settings editor of one system, its "General" page as plain values: the fill from
// the system tables (`vulmetdata`), the commit back (`check_data`, `bewaar_global`,
// "Apply"), the type change, the quick-key choice and the page's commands. The window
// shows `page()` and forwards what the user does; every rule lives here.
#include "core/interfaces.h"
#include "core/workspace.h"
#include "settings_editor/quick_key_display.h"
#include "settings_editor/trunk_settings.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kyn {

// --- the page's lists, in the order shown ---

inline constexpr std::array<std::string_view, 6> delay_list { "Off", "1", "2", "3", "4", "5" };
/// The short type list the user picks from; a trunked type adds its own name after them.
inline constexpr std::array<std::string_view, 2> short_type_list { "Conventional", "Race" };
/// The full type list, by system type number; the page's layout follows it.
inline constexpr std::array<std::string_view, 14> full_type_list { "Conventional", "Motorola Type 1 Standard",
    "Motorola Type 1 Splinter", "Motorola Type 2 800 MHz Standard", "Motorola Type 2 800 MHz Splinter",
    "Motorola Type 2 900 MHz", "Motorola Type 2 VHF", "Motorola Type 2 UHF", "Edacs Narrow",
    "Edacs Standard/Wide", "Edacs SCT", "LTR", "Race", "Motorola APCO25" };
inline constexpr std::array<std::string_view, 3> modulation_list { "Auto", "FM", "NFM" };
inline constexpr std::array<std::string_view, 3> apco_mode_list { "Auto", "Manual", "Default" };
inline constexpr std::array<std::string_view, 10> alert_tone_list { "Off", "1", "2", "3", "4", "5", "6", "7",
    "8", "9" };

inline constexpr int kSystemNameMax = 16;
inline constexpr int kHoldTimeMax = 255;
inline constexpr int kHoldTimeBoxMax = 4;
inline constexpr int kThresholdMax = 20;
inline constexpr int kConventionalType = 0;
inline constexpr int kRaceType = 12;
inline constexpr int kStartZoom = 10;

inline constexpr const char* kJustifyTip = "Center/Left Justify System Name";
inline constexpr const char* kHoldTimeTip = "1-255 Seconds";
inline constexpr const char* kEasyPickTileTip = "Click To see Systems / Double Click To Select";
inline constexpr const char* kEasyPickListTip = "Systemlist, click Qkeynumber to see list of systems";
inline constexpr const char* kClearFileNamesQuestion
    = "All filenames of all systems will be cleared. Are you sure?";
inline constexpr const char* kClearFileNamesTitle = "Delete Filenames?";

// --- text rules of the page ---

/// The cleaner of web sites and call signs: "," and double quote become "_", then every
/// character of code 1..34, 36..37, 39..45 or 123..255 is removed (space, "!", "%", "'",
/// "(", ")", "*", "+" and "-" among them).
std::string clean_link(std::string_view text);

/// "Justify": a name that starts with a space is left justified (trimmed, first 16
/// characters); any other is trimmed and, when shorter than 16, centred with
/// (16 - length) / 2 spaces in front.
std::string justify_name(std::string_view name);

/// The address "Open WebSite" may hand to the browser: http and https addresses as they
/// stand, a text without a scheme ("www.x.org") with "http://" in front. A text with any
/// other scheme ("file:", "javascript:"), a path or a network share, and an empty text
/// give nothing: the web-site text comes from system files that users share.
std::optional<std::string> website_address(std::string_view text);

/// Keys the "System Name:" box takes: control codes and the printable characters 32..126
/// except "," and the double quote.
bool name_key_accepted(unsigned code);
/// Keys the "System Website:" box takes: every key but ",".
bool website_key_accepted(unsigned code);
/// Keys the hold-time box takes: digits and control codes.
bool hold_time_key_accepted(unsigned code);

/// True when the hold-time box's value lies outside 0..255 (the box turns light red).
bool hold_time_out_of_range(std::string_view text);
/// The hold time the scroll bar shows for a box text: its value when within 0..255.
std::optional<int> hold_time_scroll_value(std::string_view text);

/// The unit beside the delay list: "Second" for "1", "" for "Off" (hidden), else "Seconds".
std::string delay_unit(int position);

/// Every control of the "General" page, and the values the page holds without showing
/// them, as the window shows them. List choices are positions, -1 for no selection.
struct GeneralPage {
    std::string name; ///< "System Name:"
    std::string website; ///< "System Website:"
    std::string file_name; ///< "Path + Filename:" (read-only)
    int quick_key = 0; ///< "Quick Key:" list position: 0 none, p key p - 1
    std::string hold_time; ///< "System Hold Time:" box
    int delay = 2; ///< "Channel Delay Time:" position
    bool lockout = false;
    bool attenuator = false; ///< shown on the trunk page
    bool data_skip = false;
    bool alert = false;
    int type = kConventionalType; ///< the full type list's position (system type number)
    std::array<bool, kGroupQuickKeys> group_keys {}; ///< keys "1".."9", "0"
    // Held, not shown in this edition.
    int modulation = 0;
    int apco_mode = 0;
    std::string threshold;
    std::string latitude;
    std::string longitude;
    int zoom = kStartZoom;
    std::string call_sign;
    int alert_tone = 0;
    int alert_level = 0;
};

/// The settings editor over one workspace. It always works on the system it was last
/// filled from (`system()`), which the main window keeps equal to the current system.
class SettingsEditor {
public:
    explicit SettingsEditor(Workspace& ws);

    /// The system the page holds; 0 before the first fill.
    int system() const { return m_system; }
    const GeneralPage& page() const { return m_page; }
    /// The two trunk pages of a trunked system, filled and committed with the page.
    TrunkSettings& trunk() { return m_trunk; }
    const TrunkSettings& trunk() const { return m_trunk; }
    /// The plain values (texts, boxes, the delay) are edited here; everything with a
    /// side effect goes through the operations below.
    GeneralPage& page() { return m_page; }

    /// `vulmetdata`: fills the page from system n's parameters, normalising empty
    /// stored values on the way (quick key "0", delay "2", modulation and APCO mode "0",
    /// alert tone and level "0", the group key string to ten digits).
    void fill(int n);

    /// `check_data`: commits the page into system n's parameters and the alert tone and
    /// level trunk parameters. Nothing happens unless n is the system the page holds:
    /// one system's values are never written into another's.
    void check_data(int n);

    /// `bewaar_global`: the commit, the trunk pages' commit while they are shown, then
    /// the node's text and icons, and the tree is asked to refresh its labels.
    void bewaar_global(int n);

    /// "Apply" (Enter in the name or web-site box, saving): the commit of the shown
    /// system and its node takes the name.
    void apply();

    // --- system type ---

    /// The full type list moves to `number` (0..13): the type change. The kind number
    /// follows at once; race also clears the quick key and hides the quick-key row. A
    /// loaded system's grids follow the kind.
    void set_type(int number);
    /// The user picks an entry of the short list: "Conventional" or "Race" change the
    /// type; the trunked type's own entry changes nothing.
    void choose_short_type(int entry);
    /// The short list as shown: "Conventional", "Race", and the type's own name while the
    /// system has a trunked type (a system read from the scanner keeps its type until
    /// the user picks one of the first two).
    std::vector<std::string> short_type_entries() const;
    int short_type_position() const;
    bool quick_key_row_shown() const { return m_page.type != kRaceType; }
    /// The "Trunk System Parameters" and "Trunk Frequencies" pages.
    bool trunk_pages_shown() const { return m_page.type != kConventionalType && m_page.type != kRaceType; }

    // --- name ---

    /// The name box changed: the page and the system's node take the text (at most 16
    /// characters).
    void edit_name(std::string text);
    void justify();
    /// A double click on a caption puts the chosen quick-key entry in front of the name
    /// (when the name has at most 14 characters and a key is chosen).
    void prefix_quick_key();

    // --- quick keys ---

    /// A choice in the quick-key list: written to the system at once, the tree asked to
    /// refresh its labels.
    void choose_quick_key(int position);
    /// A double click on an EasyPick tile: selects its key, or none when it is the key
    /// already chosen.
    void easy_pick_double_click(int key);
    QuickKeyDisplay quick_key_display() const;
    std::vector<std::string> easy_pick_list(int key) const;
    std::array<bool, kGroupQuickKeys> group_key_warnings() const;
    void set_all_group_keys(bool on);

    // --- commands ---

    /// Setup ▸ "Enable Group Qkeys for all Systems": every system's group key string
    /// becomes "1111111111" and every box is ticked.
    void enable_group_keys_for_all_systems();
    /// File ▸ "Clear Filenames of All Systems", after the question. True when cleared.
    bool clear_file_names(Prompter& prompter);
    /// "..." of "Default path for files:": a chosen folder becomes the user data folder.
    bool choose_default_folder(Prompter& prompter);
    /// What "Open WebSite" opens (see `website_address`).
    std::optional<std::string> website_to_open() const { return website_address(m_page.website); }
    /// The "Path + Filename:" box takes the system's file name entry again (saves set it).
    void refresh_file_name();

private:
    SystemRecord* shown();
    void rename_node();

    Workspace& m_ws;
    int m_system = 0;
    GeneralPage m_page;
    TrunkSettings m_trunk;
};

} // namespace kyn
