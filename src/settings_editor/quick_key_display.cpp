/*
 * Counts how many systems sit on each quick key and turns those counts into the entries and
 * coloured tiles of the quick-key picker. A system's key is read from its quick-key parameter as a
 * 0-based value. `quick_key_display` builds the list, with "None" first and then one entry per
 * key, marking unused keys "/Free". `systems_on_key` lists the systems that share one key, and
 * `group_key_warnings` flags group keys used by groups but not enabled.
 */
#include "settings_editor/quick_key_display.h"

#include "core/text.h"

#include <algorithm>

namespace kyn {

namespace {

// The quick key a system is on (parameter 2 minus 1), -1 for none or an unreadable value.
int system_key_of(const SystemRecord& system)
{
    const std::string& p = system.params[param::quick_key];
    if (!starts_with_number(p))
        return -1;
    const int value = leading_int(p);
    // The stored value is 1-based. For example, "3" gives key 2, while 0 or anything past
    // kCountedQuickKeys gives -1.
    return value > 0 && value <= kCountedQuickKeys ? value - 1 : -1;
}

} // namespace

QuickKeyCounts quick_key_counts(const SystemTables& tables)
{
    QuickKeyCounts counts {};
    for (int n = 1; n <= kSystemLimit; ++n)
        if (const int key = system_key_of(tables[n]); key >= 0)
            ++counts[static_cast<std::size_t>(key)];
    return counts;
}

TileColour tile_colour(int count)
{
    // A count of 0 is Free, 1 is Single, 2 to 10 is Multiple, and 11 or more is Crowded.
    if (count <= 0)
        return TileColour::Free;
    if (count == 1)
        return TileColour::Single;
    if (count <= 10)
        return TileColour::Multiple;
    return TileColour::Crowded;
}

unsigned tile_rgb(TileColour colour)
{
    switch (colour) {
    case TileColour::Free:
        return 0xC0FFC0;
    case TileColour::Single:
        return 0xFFE0C0;
    case TileColour::Multiple:
        return 0xFFC0C0;
    case TileColour::Crowded:
        return 0xFF8080;
    }
    // Reached only for a value outside the enum, which then falls back to the Free colour.
    return 0xC0FFC0;
}

QuickKeyDisplay quick_key_display(const SystemTables& tables, int list_position)
{
    QuickKeyDisplay d;
    d.counts = quick_key_counts(tables);
    d.entries[0] = "None";
    for (int k = 0; k < kEasyPickKeys; ++k) {
        const int count = d.counts[static_cast<std::size_t>(k)];
        // The list is shifted by one for "None", so key k is at entry k + 1.
        d.entries[static_cast<std::size_t>(k) + 1] = num(k) + (count == 0 ? "    /Free" : "");
        d.tiles[static_cast<std::size_t>(k)] = tile_colour(count);
        d.tile_shown[static_cast<std::size_t>(k)] = k != 0;
    }
    // Key 0 is not offered in this edition.
    d.entries[1] = " ";
    // The bordered tile is the list position minus one, matching the +1 shift above. Position 0
    // ("None") and positions out of range border no tile.
    d.bordered = list_position >= 1 && list_position < kQuickKeyEntries ? list_position - 1 : -1;
    return d;
}

std::vector<std::string> systems_on_key(const SystemTables& tables, int key)
{
    std::vector<std::string> list;
    for (int n = 1; n <= kSystemLimit; ++n)
        if (system_key_of(tables[n]) == key)
            list.push_back(num(key) + ":" + tables[n].name());
    std::sort(list.begin(), list.end());
    return list;
}

std::array<bool, kGroupQuickKeys> group_key_warnings(
    const SystemRecord& system, const std::array<bool, kGroupQuickKeys>& enabled)
{
    std::array<bool, kGroupQuickKeys> warn {};
    for (int g = 1; g <= kLimits.groups; ++g) {
        // Group keys are compared 1-based against the enabled array, so key 4 is checked at index
        // 3.
        const int key = leading_int(system.groups[g][group_field::quick_key]);
        if (key >= 1 && key <= kGroupQuickKeys && !enabled[static_cast<std::size_t>(key - 1)])
            warn[static_cast<std::size_t>(key - 1)] = true;
    }
    return warn;
}

} // namespace kyn
