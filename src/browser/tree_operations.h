#pragma once
// The commands of the tree's pop-up menu and of the File menu that add, remove, copy,
// paste and sort systems and groups. Each works on the workspace (tables, work files,
// tree register, grids) and asks its questions through the prompter; the main window
// shows the result.
#include "core/interfaces.h"
#include "core/settings.h"
#include "core/workspace.h"

#include <string>
#include <string_view>
#include <vector>

namespace kyn {

class SystemFileCommands;

inline constexpr std::string_view kDeleteGroupQuestion = "Data in group will be lost. Are you sure?";
inline constexpr std::string_view kDeleteGroupTitle = "Delete Group?";
inline constexpr std::string_view kPasteGroupRefused = "Can't paste group, system type is different.";
inline constexpr std::string_view kSaveDataQuestion = "Save data?";
inline constexpr std::string_view kSortNodesMissing = "sort cmd6 nodes missing";

/// The type table of "Paste group": a group of a system of type `source` may go into a
/// system of type `target` when both are conventional (0), both Motorola Type 1 (1..2),
/// both Motorola Type 2 (3..7), both EDACS (8..10), both LTR (11), or the target is a
/// race (12) or P25 (13) system.
bool group_paste_allowed(int source_type, int target_type);

/// How "Sort Systems By" orders the quick keys.
enum class QuickKeyOrder {
    Ascending, ///< "QuickKey": scanner keys 0, 1, 2 ... 99
    Keypad ///< "QuickKey (Uniden)": per decade the keys 1..9, then 0, as the keypad runs
};

/// The values of system parameter 2 (scanner key + 1, 1..100) in the order the sort
/// places them; systems without a quick key follow them.
std::vector<int> quick_key_sequence(QuickKeyOrder order);

/// How "Sort Car by" orders the cars of a race system.
enum class CarSort { Driver, Number };

class TreeOperations {
public:
    TreeOperations(
        Workspace& ws, Prompter& prompter, SystemFileCommands& files, const SettingsStore& settings);

    /// "Add Group" (also "Car/Group" and File > New > Group): the free group of the
    /// current system becomes "New Group" & g, in use, with its node and tab. Returns g,
    /// 0 when the system has no free group (then nothing happens).
    int add_group();

    /// "Delete Group": only while a group node is selected. After "Data in group will be
    /// lost. Are you sure?" is answered Yes, the group is taken out of use, hidden and its
    /// cells emptied. True when it was deleted.
    bool delete_group();

    /// "Copy Group": the selected group's grid, name and quick key with the system's type
    /// number are remembered. False when no group node is selected.
    bool copy_group();

    /// "Paste group": the copied group goes into the free group of the current system,
    /// unless the type table refuses it ("Can't paste group, system type is different.").
    /// Returns the group it went into, 0 when nothing was pasted.
    int paste_group();

    /// "Copy System": the current system is remembered, with its editor and settings
    /// stored so that the copy is complete. Returns it, 0 when no system is current.
    int copy_system();

    /// "Paste System": the copied system, stored first with the loaded system, is copied
    /// into the next free index (no system file) and made current; one paste per copy.
    /// Returns the new index, 0 when nothing was pasted.
    int paste_system();

    /// "Close System" / "Delete System": a backup set first, then "Save data?" (Yes saves
    /// the system; a save that fails or is cancelled stops the close; Cancel stops). The
    /// system is removed; the first system of the tree becomes current. True when closed.
    bool close_system();

    /// "Close All Systems": a backup set, then "Quick Save System Files First?" (Yes runs
    /// quick save and a save that fails stops the close; Cancel stops). Every node and
    /// system goes, the profile is closed and the user data folder returns to the stored
    /// "datadir" (or the data folder's "data"). True when closed.
    bool close_all_systems();

    /// "Sort Systems By Name": the system nodes sorted and kept sorted.
    void sort_by_name();

    /// "Sort Systems By" > "QuickKey" / "QuickKey (Uniden)": the systems in name order,
    /// then grouped by quick key; those without one last. A system whose quick key fits
    /// no place keeps its node at the end: false then ("sort cmd6 nodes missing").
    bool sort_by_quick_key(QuickKeyOrder order);

    /// "Sort Car by" > "Driver" / "Number": while a race system is current and loaded,
    /// its cars move to groups 1, 2 ... in order and its node is selected. False when no
    /// race system is current.
    bool sort_cars(CarSort by);

    /// "Copy Qkey in SystemName": every named system with a quick key gets its scanner
    /// key in front of its name unless the name starts with it; a result longer than 16
    /// characters loses its spaces. Returns the number of systems renamed.
    int copy_quick_keys_into_names();

private:
    /// Stores the loaded system; a work file that cannot be written is shown and the
    /// command must stop (false).
    bool store_loaded_or_report();
    /// Group g of the loaded system n goes into use under `name`: its fields, its node,
    /// its tab, the count of groups in use.
    void put_group_in_use(int n, int g, const std::string& name, const std::string& quick_key);
    /// The current system when it is open and loaded, else 0.
    int loaded_current() const;

    Workspace& m_ws;
    Prompter& m_prompter;
    SystemFileCommands& m_files;
    const SettingsStore& m_settings;
};

} // namespace kyn
