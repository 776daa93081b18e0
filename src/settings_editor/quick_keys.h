#pragma once
// The quick keys: which number key of the scanner selects a system (system quick key),
// which selects groups inside the scanned system (group quick key), which group keys are
// switched on (the enable string of a system) and which system keys are on (the status
// string of the whole application). Plus the models of the three windows that show and
// rearrange them: the layout viewer, the groups per system key, and the status boxes.
//
// Keys are laid out like a telephone keypad: 1..9 then 0. A group quick key is stored as
// 1..10, where 10 is the key labelled "0"; a system quick key is stored as key + 1.
#include "core/system_tables.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kyn {

inline constexpr int kKeypadKeys = 10;
inline constexpr int kSystemQuickKeys = 100; ///< system quick keys 0..99
inline constexpr std::string_view kDefaultGroupKeys = "1111111111";

// ---------------------------------------------------------------------------------------
// Keys and the values that hold them
// ---------------------------------------------------------------------------------------

/// The status position (1..100) of system quick key 0..99: key k for keys that are not a
/// multiple of 10, k + 10 for those that are (key 0 at 10, key 10 at 20).
constexpr int status_position(int key)
{
    return key % 10 == 0 ? key + 10 : key;
}

/// The system quick key 0..99 of a system; nothing when it has none.
std::optional<int> system_quick_key(const SystemRecord& system);
/// Stores a system quick key (key + 1), "0" for none.
void set_system_quick_key(SystemRecord& system, std::optional<int> key);

/// The group quick key as stored, 1..10; 0 for none (also for a value out of range).
int group_quick_key(const GroupRecord& group);
void set_group_quick_key(GroupRecord& group, int stored);

/// A group quick-key enable string of ten status digits ("1" on, "2" or "0" off) as it
/// is; anything else gives the default "1111111111".
std::string group_keys_or_default(std::string_view keys);

/// The systems 1..200 with a name whose system quick key is `key`, in index order.
std::vector<int> system_indexes_on_key(const SystemTables& tables, int key);
/// How many systems are on `key`.
int usage_count(const SystemTables& tables, int key);

// ---------------------------------------------------------------------------------------
// The system quick-key status string
// ---------------------------------------------------------------------------------------

/// One character per system quick key: "1" on, "2" off, "0" no system on the key (as the
/// scanner reports it). 100 characters, default all "1".
class SystemQuickKeyStatus {
public:
    SystemQuickKeyStatus() = default;
    /// A stored text, cut or filled up with "1" to 100 characters.
    explicit SystemQuickKeyStatus(std::string_view text);

    const std::string& text() const { return m_text; }
    char state(int key) const;
    void set_state(int key, char state);

    /// The status as the scanner's "QSL" reply gives it: fields 1..10, each ten status
    /// digits; nothing when the reply is not that.
    static std::optional<SystemQuickKeyStatus> from_reply(std::string_view reply);

private:
    std::string m_text = std::string(kSystemQuickKeys, '1');
};

// ---------------------------------------------------------------------------------------
// The key lists of the two overview windows
// ---------------------------------------------------------------------------------------

/// An entry of a key list: the text shown and the system (and group) it stands for.
struct KeyEntry {
    std::string text;
    int system = 0;
    int group = 0; ///< 0 in the system view
};

struct KeyList {
    std::string caption;
    bool visible = true;
    std::vector<KeyEntry> entries;
};

/// Ten key lists and the list of entries without a key. In the system view list k holds
/// key k; in the group views list v - 1 holds the stored group key v (list 9 is key "0").
class KeyLists {
public:
    static constexpr int kNoKey = 10;

    KeyList& list(int i) { return m_lists.at(static_cast<std::size_t>(i)); }
    const KeyList& list(int i) const { return m_lists.at(static_cast<std::size_t>(i)); }

    /// Drag and drop: the entries at `selected` of list `from` go to the end of list `to`,
    /// taken from the last to the first. Dropping on the source list does nothing.
    void move(int from, std::vector<int> selected, int to);

private:
    std::array<KeyList, kKeypadKeys + 1> m_lists;
};

/// "QuickKey Layout Viewer And Editor:": the systems on each system quick key, or the
/// groups of one system on each group quick key.
class QuickKeyLayout {
public:
    /// Opens on all systems, with the selector.
    explicit QuickKeyLayout(SystemTables& tables);
    /// Opens on the groups of system n, without the selector (the system editor's way).
    static QuickKeyLayout for_system(SystemTables& tables, int n);

    bool selector_visible() const { return m_selector_visible; }
    /// "All Systems QuickKeys", then "Group Qkeys for System: " and the name of every
    /// named system, in index order.
    const std::vector<std::string>& selector() const { return m_selector; }
    int selected() const { return m_selected; }
    /// Applies the view shown, then shows entry `entry` of the selector.
    void select(int entry);

    /// The view shown.
    KeyLists& view() { return m_view; }
    const KeyLists& view() const { return m_view; }
    /// The system whose groups are shown, 0 in the system view.
    int shown_system() const { return m_system; }

    /// "Ok": applies the view shown. "Cancel" is simply not calling it.
    void apply();

private:
    void build();

    SystemTables& m_tables;
    std::vector<std::string> m_selector;
    std::vector<int> m_selector_systems; ///< the system of each selector entry, 0 for all
    int m_selected = 0;
    int m_system = 0;
    bool m_selector_visible = true;
    KeyLists m_view;
};

/// "Groups per SystemQuickKey:": for one system quick key, the groups of every system on
/// that key, by group quick key.
class GroupsPerSystemKey {
public:
    explicit GroupsPerSystemKey(SystemTables& tables);

    /// "Select System Qkey", then one entry per used system quick key in key order:
    /// "System Qkey: 3   : 2 Systems".
    const std::vector<std::string>& selector() const { return m_selector; }
    int selected() const { return m_selected; }
    /// Shows entry `entry`; moves not applied are dropped.
    void select(int entry);

    /// "Systems using this System QuickKey:", sorted.
    const std::vector<std::string>& systems() const { return m_systems; }
    KeyLists& view() { return m_view; }
    const KeyLists& view() const { return m_view; }

    /// "Ok": applies the view shown to the group quick keys.
    void apply();

private:
    SystemTables& m_tables;
    std::vector<std::string> m_selector;
    std::vector<int> m_keys; ///< the system quick key of each selector entry, -1 for none
    int m_selected = 0;
    std::vector<std::string> m_systems;
    KeyLists m_view;
};

/// "System Quickkeys ": one box per keypad key (the box of key 0 hidden in this edition).
class SystemQuickKeyBoxes {
public:
    SystemQuickKeyBoxes(const SystemTables& tables, const SystemQuickKeyStatus& status);

    static bool visible(int key) { return key != 0; }
    bool ticked(int key) const { return m_ticked.at(static_cast<std::size_t>(key)); }
    void set_ticked(int key, bool on) { m_ticked.at(static_cast<std::size_t>(key)) = on; }
    /// The light-green background.
    bool green(int key) const { return m_green.at(static_cast<std::size_t>(key)); }

    /// "On" / "Off".
    void set_all(bool on);
    /// "AutoEnable  Qkeys": ticks exactly the boxes of keys that systems use.
    void auto_enable();

    /// The list shown while the pointer is over a box: "3:Police" per system, sorted.
    std::vector<std::string> systems_on(int key) const;

    /// "Ok": "1" where a box is ticked, "2" where it is not, "1" where there is no box.
    SystemQuickKeyStatus status() const;

    /// After "Read From Scanner": the boxes show the scanner's status, ticked for "1",
    /// green for "2".
    void show_scanner_status(const SystemQuickKeyStatus& status);

private:
    const SystemTables& m_tables;
    std::array<bool, kKeypadKeys> m_ticked {};
    std::array<bool, kKeypadKeys> m_green {};
};

} // namespace kyn
