#pragma once
// What the settings editor shows about system quick keys: how many systems use each
// key, the texts of the quick-key list, the colours of the EasyPick tiles, the systems on
// one key, and which group quick keys are assigned to groups but not enabled.
#include "core/system_tables.h"

#include <array>
#include <string>
#include <vector>

namespace kyn {

/// System quick keys 0..99 can be counted; this edition offers keys 1..9 (key 0 is not
/// offered), group quick keys are the ten keys "1".."9", "0".
inline constexpr int kCountedQuickKeys = 100;
inline constexpr int kEasyPickKeys = 10;
inline constexpr int kGroupQuickKeys = 10;
/// The quick-key list: "None", then one entry per key 0..9.
inline constexpr int kQuickKeyEntries = 11;

using QuickKeyCounts = std::array<int, kCountedQuickKeys>;

/// The number of systems 1..200 on each key: a system whose parameter 2 is a number p
/// above 0 counts for key p - 1.
QuickKeyCounts quick_key_counts(const SystemTables& tables);

/// How full a key is, as its EasyPick tile shows it.
enum class TileColour {
    Free, ///< no system (light green)
    Single, ///< one system (light orange)
    Multiple, ///< 2..10 systems (light red)
    Crowded ///< more than 10 systems (red)
};

/// The tile colour of a usage count, and its RGB value.
TileColour tile_colour(int count);
unsigned tile_rgb(TileColour colour);

/// The legend texts of the first three colours (the red of more than ten has none).
inline constexpr std::array<const char*, 3> kTileLegend { "Qkey Free", "Qkey Used by Single System",
    "Qkey Used by Multiple Systems" };

/// Light red: the warning colour of the hold-time box and the group quick-key boxes.
inline constexpr unsigned kWarningRgb = 0xFFC0C0;
inline constexpr const char* kGroupKeyWarningTip = "red = Qkey is assigned to a group but not enabled";

/// Everything the quick-key display refresh shows.
struct QuickKeyDisplay {
    QuickKeyCounts counts {};
    /// The quick-key list: "None", then key k at k + 1 as its digit, followed by
    /// "    /Free" when no system uses it; key 0 (position 1) is a single space.
    std::array<std::string, kQuickKeyEntries> entries;
    std::array<TileColour, kEasyPickKeys> tiles {};
    std::array<bool, kEasyPickKeys> tile_shown {};
    /// The key whose tile has a border (the key chosen in the list), -1 for none.
    int bordered = -1;
};

/// The display for the quick-key list standing at `list_position`.
QuickKeyDisplay quick_key_display(const SystemTables& tables, int list_position);

/// The EasyPick list of a key: "k:" and the name of every system 1..200 on key k, sorted.
std::vector<std::string> systems_on_key(const SystemTables& tables, int key);

/// Group quick-key boxes to warn about: box k (0..9, for keys "1".."9", "0") when one of
/// the system's groups 1..20 has group quick key k + 1 and the box is not ticked.
std::array<bool, kGroupQuickKeys> group_key_warnings(
    const SystemRecord& system, const std::array<bool, kGroupQuickKeys>& enabled);

} // namespace kyn
