/*
 * Converts the quick keys held as text fields of the system tables into keys, counts and lists,
 * and back again. The status string maps keys 0..99 to 100 characters through status_position.
 * QuickKeyLayout and GroupsPerSystemKey each keep a reference to the tables: build or select fills
 * a KeyLists view from the tables, the user moves entries with KeyLists::move, and apply writes
 * every entry of the view back as a key. QuickKeyLayout::select applies the shown view before it
 * switches, while GroupsPerSystemKey::select drops it. SystemQuickKeyBoxes derives one box per
 * keypad key from a status string and the usage counts, and turns them back into a status.
 */
#include "settings_editor/quick_keys.h"

#include "core/text.h"

#include <algorithm>

namespace kyn {
namespace {

// True only for a text of exactly `length` characters, each of them 0, 1 or 2.
bool status_digits(std::string_view text, std::size_t length)
{
    return text.size() == length
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '2'; });
}

// Compares lower-case copies; the callers use stable_sort, so names that differ only in case keep
// their index order.
bool less_nocase(const std::string& a, const std::string& b)
{
    return to_lower(a) < to_lower(b);
}

/// Groups take part in the overviews only while in use and named.
bool shown_group(const GroupRecord& group)
{
    // In use must be exactly "1"; a name of spaces counts as named, because it is not trimmed
    // here.
    return group[group_field::in_use] == "1" && !group[group_field::name].empty();
}

// Only a lockout field of exactly "1" marks the entry text with "/L".
std::string locked_suffix(const GroupRecord& group)
{
    return group[group_field::lockout] == "1" ? "/L" : "";
}

/// The captions of the group views: "Group QuickKey:1" .. "Group QuickKey:9", then
/// "Group QuickKey: 0".
void set_group_captions(KeyLists& view, std::string no_key_caption)
{
    for (int i = 0; i < 9; ++i)
        view.list(i).caption = "Group QuickKey:" + num(i + 1);
    view.list(9).caption = "Group QuickKey: 0";
    view.list(KeyLists::kNoKey).caption = std::move(no_key_caption);
}

/// Files a group entry under its stored key.
void file_group(KeyLists& view, const GroupRecord& group, KeyEntry entry)
{
    // group_quick_key gives 0 for a missing or out-of-range value, so such groups land in the
    // no-key list; stored 10 goes to list 9.
    const int key = group_quick_key(group);
    view.list(key == 0 ? KeyLists::kNoKey : key - 1).entries.push_back(std::move(entry));
}

/// Stores what a group view shows: list i holds key i + 1, the last list no key.
void apply_group_view(SystemTables& tables, const KeyLists& view)
{
    // Every entry is written, moved or not, so a group filed under no key because its stored value
    // was out of range is stored as 0 on apply. Entries with a bad system index or group number
    // are skipped.
    for (int i = 0; i <= KeyLists::kNoKey; ++i)
        for (const auto& e : view.list(i).entries)
            if (SystemTables::valid_index(e.system) && e.group >= 1 && e.group < kGroupSlots)
                set_group_quick_key(tables[e.system].groups[e.group], i == KeyLists::kNoKey ? 0 : i + 1);
}

} // namespace

// -- Keys ------------------------------------------------------------------------------------

std::optional<int> system_quick_key(const SystemRecord& system)
{
    // A stored value of 1..100 gives key 0..99: "4" is key 3; anything else means no key.
    const int stored = leading_int(system.params[param::quick_key]);
    if (stored < 1 || stored > kSystemQuickKeys)
        return std::nullopt;
    return stored - 1;
}

void set_system_quick_key(SystemRecord& system, std::optional<int> key)
{
    // Key 3 is stored as "4", so it reads back the same through system_quick_key.
    system.params[param::quick_key] = key ? num(*key + 1) : "0";
}

int group_quick_key(const GroupRecord& group)
{
    const int stored = leading_int(group[group_field::quick_key]);
    return stored >= 1 && stored <= kKeypadKeys ? stored : 0;
}

void set_group_quick_key(GroupRecord& group, int stored)
{
    group[group_field::quick_key] = num(stored);
}

std::string group_keys_or_default(std::string_view keys)
{
    // A valid string is kept unchanged; anything of another length or with other characters
    // becomes all on.
    return status_digits(keys, kKeypadKeys) ? std::string(keys) : std::string(kDefaultGroupKeys);
}

std::vector<int> system_indexes_on_key(const SystemTables& tables, int key)
{
    std::vector<int> out;
    // Unnamed systems are never counted, even when their key field holds a value.
    for (int n = 1; n <= kSystemLimit; ++n)
        if (!tables[n].name().empty() && system_quick_key(tables[n]) == key)
            out.push_back(n);
    return out;
}

int usage_count(const SystemTables& tables, int key)
{
    return static_cast<int>(system_indexes_on_key(tables, key).size());
}

// -- Status string ---------------------------------------------------------------------------

SystemQuickKeyStatus::SystemQuickKeyStatus(std::string_view text)
    : m_text(text.substr(0, kSystemQuickKeys))
{
    // A text shorter than 100 characters is padded with "1", so every key has a state.
    m_text.resize(kSystemQuickKeys, '1');
}

char SystemQuickKeyStatus::state(int key) const
{
    // Key 0 reads index 9, key 5 index 4, key 10 index 19; a key outside 0..99 gives an index past
    // the end or a wrapped negative, and at throws std::out_of_range.
    return m_text.at(static_cast<std::size_t>(status_position(key) - 1));
}

void SystemQuickKeyStatus::set_state(int key, char state)
{
    m_text.at(static_cast<std::size_t>(status_position(key) - 1)) = state;
}

std::optional<SystemQuickKeyStatus> SystemQuickKeyStatus::from_reply(std::string_view reply)
{
    std::vector<std::string> fields(1);
    for (char c : reply) {
        // Line breaks and quotes are dropped wherever they occur, so a quoted reply splits the
        // same as a bare one.
        if (c == '\r' || c == '\n' || c == '"')
            continue;
        if (c == ',')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    // Needs "QSL" and at least ten fields after it; fields past the tenth are ignored.
    if (fields.size() < 11 || fields[0] != "QSL")
        return std::nullopt;
    std::string text;
    for (std::size_t i = 1; i <= 10; ++i) {
        // Each field is one group of ten keys, so the ten fields together form the 100-character
        // status.
        if (!status_digits(fields[i], 10))
            return std::nullopt;
        text += fields[i];
    }
    return SystemQuickKeyStatus(text);
}

// -- Key lists ---------------------------------------------------------------------------------

void KeyLists::move(int from, std::vector<int> selected, int to)
{
    // Returning here also keeps source and target from being the same vector while entries are
    // erased.
    if (from == to)
        return;
    auto& source = list(from).entries;
    auto& target = list(to).entries;
    // Sorting and removing duplicates, then walking from the highest index down, keeps the lower
    // indexes valid while entries are erased. Selection {1, 3} appends source[3], then source[1].
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        if (*it < 0 || *it >= static_cast<int>(source.size()))
            continue;
        target.push_back(source[static_cast<std::size_t>(*it)]);
        source.erase(source.begin() + *it);
    }
}

// -- Layout viewer ------------------------------------------------------------------------------

QuickKeyLayout::QuickKeyLayout(SystemTables& tables)
    : m_tables(tables)
{
    m_selector.emplace_back("All Systems QuickKeys");
    m_selector_systems.push_back(0);
    for (int n = 1; n <= kSystemLimit; ++n) {
        if (m_tables[n].name().empty())
            continue;
        m_selector.push_back("Group Qkeys for System: " + m_tables[n].name());
        m_selector_systems.push_back(n);
    }
    // Entry 0 is selected by default, so this builds the all-systems view.
    build();
}

QuickKeyLayout QuickKeyLayout::for_system(SystemTables& tables, int n)
{
    QuickKeyLayout layout(tables);
    auto at = std::find(layout.m_selector_systems.begin(), layout.m_selector_systems.end(), n);
    // A system that is unnamed or out of range is not in the selector, so the layout stays on all
    // systems, with the selector hidden.
    if (at != layout.m_selector_systems.end())
        layout.m_selected = static_cast<int>(at - layout.m_selector_systems.begin());
    layout.m_selector_visible = false;
    // Rebuilds the view, because the constructor already built it for entry 0.
    layout.build();
    return layout;
}

void QuickKeyLayout::select(int entry)
{
    if (entry < 0 || entry >= static_cast<int>(m_selector.size()))
        return;
    // The shown view is written to the tables first, so moves made in it survive the switch.
    apply();
    m_selected = entry;
    build();
}

void QuickKeyLayout::build()
{
    m_view = KeyLists();
    m_system = m_selector_systems.at(static_cast<std::size_t>(m_selected));
    // Selector entry 0 maps to system 0, which means the all-systems view.
    if (m_system == 0) {
        for (int k = 0; k < kKeypadKeys; ++k)
            m_view.list(k).caption = "QuickKey:" + num(k);
        // Systems on key 0 are still filed into this hidden list, and apply writes them back on
        // key 0.
        m_view.list(0).visible = false; // key 0 is no system key in this edition
        m_view.list(KeyLists::kNoKey).caption = "No Key Assigned:";
        for (int n = 1; n <= kSystemLimit; ++n) {
            const auto& s = m_tables[n];
            if (s.name().empty())
                continue;
            KeyEntry entry { trimmed(s.name()), n, 0 };
            const auto key = system_quick_key(s);
            if (!key)
                m_view.list(KeyLists::kNoKey).entries.push_back(std::move(entry));
            else if (*key < kKeypadKeys)
                m_view.list(*key).entries.push_back(std::move(entry));
        }
        return;
    }
    set_group_captions(m_view, "No Key Assigned:");
    const auto& s = m_tables[m_system];
    // Only as many groups as the system's kind has are listed.
    for (int g = 1; g <= group_count(s.kind()); ++g) {
        const auto& group = s.groups[g];
        if (shown_group(group))
            file_group(
                m_view, group, { trimmed(group[group_field::name]) + locked_suffix(group), m_system, g });
    }
}

void QuickKeyLayout::apply()
{
    if (m_system != 0) {
        apply_group_view(m_tables, m_view);
        return;
    }
    // List i stores key i (text i + 1); the no-key list stores "0".
    for (int i = 0; i <= KeyLists::kNoKey; ++i)
        for (const auto& e : m_view.list(i).entries)
            set_system_quick_key(
                m_tables[e.system], i == KeyLists::kNoKey ? std::nullopt : std::optional<int>(i));
}

// -- Groups per system key ----------------------------------------------------------------------

GroupsPerSystemKey::GroupsPerSystemKey(SystemTables& tables)
    : m_tables(tables)
{
    m_selector.emplace_back("Select System Qkey");
    m_keys.push_back(-1);
    std::vector<int> keys;
    for (int k = 0; k < kSystemQuickKeys; ++k)
        keys.push_back(k);
    // Sorting by status position orders each ten in keypad order: 1..9, 0, then 11..19, 10, and so
    // on.
    std::sort(keys.begin(), keys.end(), [](int a, int b) { return status_position(a) < status_position(b); });
    for (int k : keys) {
        const int count = usage_count(m_tables, k);
        // Keys that no named system uses get no selector entry.
        if (count == 0)
            continue;
        m_selector.push_back(
            "System Qkey: " + num(k) + "   : " + num(count) + (count == 1 ? " System" : " Systems"));
        m_keys.push_back(k);
    }
    // Entry 0 is the placeholder, so the window opens with captions only and no entries.
    select(0);
}

void GroupsPerSystemKey::select(int entry)
{
    if (entry < 0 || entry >= static_cast<int>(m_selector.size()))
        return;
    m_selected = entry;
    // Rebuilding from the tables discards any moves that apply has not written.
    m_view = KeyLists();
    m_systems.clear();
    set_group_captions(m_view, "Groups no key assigned:");
    const int key = m_keys.at(static_cast<std::size_t>(entry));
    // The placeholder entry has key -1 and shows nothing.
    if (key < 0)
        return;
    for (int n : system_indexes_on_key(m_tables, key)) {
        const auto& s = m_tables[n];
        const std::string system_name = trimmed(s.name());
        m_systems.push_back(system_name);
        // Walks kLimits.groups for every system, not the group count of its kind.
        for (int g = 1; g <= kLimits.groups; ++g) {
            const auto& group = s.groups[g];
            if (shown_group(group))
                file_group(m_view, group,
                    { trimmed(group[group_field::name]) + " / " + system_name + locked_suffix(group), n, g });
        }
    }
    std::stable_sort(m_systems.begin(), m_systems.end(), less_nocase);
}

void GroupsPerSystemKey::apply()
{
    apply_group_view(m_tables, m_view);
}

// -- Status boxes --------------------------------------------------------------------------------

SystemQuickKeyBoxes::SystemQuickKeyBoxes(const SystemTables& tables, const SystemQuickKeyStatus& status)
    : m_tables(tables)
{
    for (int k = 0; k < kKeypadKeys; ++k) {
        // Ticked means "1" in the status; green means a named system uses the key.
        m_ticked[static_cast<std::size_t>(k)] = status.state(k) == '1';
        m_green[static_cast<std::size_t>(k)] = usage_count(m_tables, k) > 0;
    }
}

void SystemQuickKeyBoxes::set_all(bool on)
{
    // The hidden box of key 0 keeps its state.
    for (int k = 0; k < kKeypadKeys; ++k)
        if (visible(k))
            m_ticked[static_cast<std::size_t>(k)] = on;
}

void SystemQuickKeyBoxes::auto_enable()
{
    for (int k = 0; k < kKeypadKeys; ++k)
        if (visible(k))
            m_ticked[static_cast<std::size_t>(k)] = m_green[static_cast<std::size_t>(k)];
}

std::vector<std::string> SystemQuickKeyBoxes::systems_on(int key) const
{
    std::vector<std::string> out;
    for (int n : system_indexes_on_key(m_tables, key))
        out.push_back(num(key) + ":" + m_tables[n].name());
    std::stable_sort(out.begin(), out.end(), less_nocase);
    return out;
}

SystemQuickKeyStatus SystemQuickKeyBoxes::status() const
{
    // Starts as all "1", so key 0 and keys 10..99 stay "1"; only the nine visible boxes are
    // written.
    SystemQuickKeyStatus out;
    for (int k = 0; k < kKeypadKeys; ++k)
        if (visible(k))
            out.set_state(k, ticked(k) ? '1' : '2');
    return out;
}

void SystemQuickKeyBoxes::show_scanner_status(const SystemQuickKeyStatus& status)
{
    for (int k = 0; k < kKeypadKeys; ++k) {
        m_ticked[static_cast<std::size_t>(k)] = status.state(k) == '1';
        // A "0" (no system on the key) leaves the box neither ticked nor green.
        m_green[static_cast<std::size_t>(k)] = status.state(k) == '2';
    }
}

} // namespace kyn
