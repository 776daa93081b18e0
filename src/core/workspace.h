#pragma once
// The open systems: the system tables of all indexes, their work files, the tree
// register, the current and loaded system and the editor grids of the loaded system.
// The main window's commands are operations on the workspace.
#include "core/folders.h"
#include "core/group_grid.h"
#include "core/interfaces.h"
#include "core/system_tables.h"
#include "core/tree_register.h"
#include "core/work_file.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kyn {

/// What the editors do around a switch of system. The settings editor and the system
/// editor implement it once they are shown; the workspace works without them.
class EditorHooks {
public:
    virtual ~EditorHooks() = default;
    /// Runs the data check of the shown group before the grids are left.
    virtual void check_shown_group() { }
    /// Commits the settings editor's values to system n's tables.
    virtual void commit_settings(int /*n*/) { }
    /// Fills the settings editor from system n's tables.
    virtual void fill_settings(int /*n*/) { }
    /// Stores the car header of a race system.
    virtual void store_race_data() { }
};

/// Passes every hook on to each editor that registered, in order.
class HookChain : public EditorHooks {
public:
    void add(EditorHooks* hooks) { m_hooks.push_back(hooks); }
    void check_shown_group() override
    {
        for (auto* h : m_hooks)
            h->check_shown_group();
    }
    void commit_settings(int n) override
    {
        for (auto* h : m_hooks)
            h->commit_settings(n);
    }
    void fill_settings(int n) override
    {
        for (auto* h : m_hooks)
            h->fill_settings(n);
    }
    void store_race_data() override
    {
        for (auto* h : m_hooks)
            h->store_race_data();
    }

private:
    std::vector<EditorHooks*> m_hooks;
};

/// What the main window shows after a click on a node.
struct ClickResult {
    NodeCategory category = NodeCategory::None;
    int system = 0;
    int group = 0;
    bool switched = false; ///< another system was loaded into the grids
    /// Set when the loaded system's work file could not be written: nothing switched, the
    /// edits stay in the grids, and category, system and group name the node that stays.
    std::optional<WorkFileWrite> failed_write;
};

/// A group copied by "Copy Group": its grid with the source system's type number, the
/// group name and the group quick key. It stays available for further pastes.
struct CopiedGroup {
    GroupGrid grid;
    int source_type = 0;
    std::string name;
    std::string quick_key;
};

/// How `make current` ends.
enum class AfterSwitch {
    RebuildNodes, ///< new, pasted and opened systems: rebuild the group nodes, show the settings
    RedrawGroup ///< systems read from the scanner or a profile: redraw the shown group
};

class Workspace {
public:
    explicit Workspace(Folders folders);

    const Folders& folders() const { return m_folders; }
    SystemTables& tables() { return m_tables; }
    const SystemTables& tables() const { return m_tables; }
    SystemRecord& system(int n) { return m_tables[n]; }
    const SystemRecord& system(int n) const { return m_tables[n]; }
    EditorGrids& grids() { return m_grids; }
    const EditorGrids& grids() const { return m_grids; }
    TreeRegister& tree() { return m_tree; }
    const TreeRegister& tree() const { return m_tree; }

    void set_hooks(EditorHooks* hooks) { m_hooks = hooks ? hooks : &m_no_hooks; }
    EditorHooks& hooks() { return *m_hooks; }

    int current() const { return m_current; }
    int loaded() const { return m_loaded; }
    NodeCategory category() const { return m_category; }
    int selected_group() const { return m_selected_group; }

    /// The first folder of every open and save dialog.
    const std::filesystem::path& user_data_folder() const { return m_user_data; }
    void set_user_data_folder(std::filesystem::path p) { m_user_data = std::move(p); }
    /// The open profile's path, "" when none.
    const std::string& profile() const { return m_profile; }
    void set_profile(std::string p) { m_profile = std::move(p); }

    /// The deferred refresh: operations that change labels or tabs set it; the main
    /// window's one-second timer acts on it.
    bool refresh_pending() const { return m_refresh_pending; }
    void schedule_refresh() { m_refresh_pending = true; }
    void clear_refresh() { m_refresh_pending = false; }

    // --- work files and tables ---
    std::filesystem::path work_file(int n) const;
    /// Writes the grids to system n's work file.
    [[nodiscard]] WorkFileWrite write_editor_to_work_file(int n);
    /// Loads system n's work file into the grids.
    void load_work_file(int n);
    /// The shown group is checked, the grids written to the loaded system's work file and
    /// the settings editor committed: what every operation does before it leaves the
    /// loaded system or reads its work file. When the write fails the caller must not
    /// leave the loaded system: its edits are only in the grids.
    [[nodiscard]] WorkFileWrite store_loaded();
    /// Sets the has-content flag of every group in use of the loaded system from its grid;
    /// true when a flag changed (the tree's empty marks are then stale).
    bool update_content_flags();
    /// Removes n's work file and clears its table entries (nothing above 200).
    void delete_system(int n);
    int next_free_index() const { return m_tree.next_free_index(); }
    /// Fills n's tables with the defaults of a new system and adds its tree nodes.
    void new_system_record(const std::string& prefix, int groups_in_use, int n, SystemKind kind);
    /// The "new system" commands: a new system of `kind` made current. Returns its index;
    /// 0 when nothing happened: all indexes are taken, or a work file could not be written
    /// (the loaded system's or the new one's; then `failed`, when given, says which and why).
    int new_system(SystemKind kind, std::optional<WorkFileWrite>* failed = nullptr);
    /// `clear all systems`: the work files of this run are removed and every system's
    /// tables emptied; no system is current or loaded and the grids are empty. The tree
    /// and the profile field are left to the caller.
    void clear_all_systems();

    // --- tree operations ---
    /// The smallest group 1..20 (1..98 in a race system) that no group node of system n
    /// carries; 0 when all are taken or n has no node.
    int free_group(int n) const;
    /// The system "Copy System" remembered, 0 when none.
    int copied_system() const { return m_copied_system; }
    void set_copied_system(int n) { m_copied_system = n; }
    /// The group "Copy Group" remembered, empty when none.
    const std::optional<CopiedGroup>& copied_group() const { return m_copied_group; }
    void set_copied_group(CopiedGroup group) { m_copied_group = std::move(group); }
    /// Removes system n from the workspace: its work file, its tables and its nodes. The
    /// first system of the tree becomes current; with none left, no system is current or
    /// loaded. A loaded system other than n is stored first; when its work file cannot be
    /// written nothing is closed. Returns the system now current, 0 when none.
    int close_system(int n);

    // --- tree ---
    /// The tree at start: "New System 1" with ten groups, current and loaded, no work file.
    void build_start_tree(bool config_node);
    /// Adds n's system node and a node for every named group in use.
    void build_system_nodes(int n);
    /// Replaces n's group nodes by one per group whose tab is visible and that is in use.
    void rebuild_group_nodes(int n);
    /// The system type number whose icon n's node shows (parameter 10, 0 when unreadable).
    int type_number(int n) const;
    /// Refreshes the icon type of every system node of types 0..11.
    void refresh_system_icons();
    /// Switches the editors to system n without a click.
    void make_current(int n, AfterSwitch after);
    /// A click on the node with this key.
    ClickResult click(const std::string& key);
    // --- unsaved changes ---
    /// A hash of what system n's file would hold now: its record and its channel lines
    /// (the grids for the loaded system, else its work file).
    std::uint64_t fingerprint(int n) const;
    /// Notes system n as unchanged: it holds what its file or the scanner holds (after a
    /// save, an open, a read) or is new and empty.
    void mark_unchanged(int n) { m_unchanged[n] = fingerprint(n); }
    /// Notes system n as changed until it is next noted unchanged.
    void mark_changed(int n) { m_unchanged.erase(n); }
    /// True when system n changed since it was last noted unchanged; a system never
    /// noted (a pasted copy) counts as changed.
    bool has_unsaved_changes(int n) const;
    /// The open systems with unsaved changes, in tree order.
    std::vector<int> systems_with_unsaved_changes() const;

    /// Renames group g of system n: group field 1, tab caption and node text.
    void rename_group(int n, int g, const std::string& name);
    /// The group nodes' text for group g of system n.
    std::string group_name(int n, int g) const { return m_tables[n].groups[g][group_field::name]; }

private:
    /// Brings system n's cells into the grids for a switch from system `left`: the grids
    /// kept from n's last switch when its work file is still the one they came from, else
    /// the layout of n's kind for its work file to be loaded. The cells of `left` are kept
    /// when they hold what its work file holds.
    void switch_grids_to(int n, int left);

    Folders m_folders;
    SystemTables m_tables;
    EditorGrids m_grids;
    TreeRegister m_tree;
    EditorHooks m_no_hooks;
    EditorHooks* m_hooks = &m_no_hooks;
    int m_current = 1;
    int m_loaded = 1;
    NodeCategory m_category = NodeCategory::None;
    int m_selected_group = 0;
    std::filesystem::path m_user_data;
    std::string m_profile;
    bool m_refresh_pending = false;
    int m_copied_system = 0;
    std::optional<CopiedGroup> m_copied_group;
    /// The grids' stamps when they last matched a work file, and that file's index: a
    /// switch away from a system the user did not change need not write it again. With
    /// them the file's record counts, and whether every cell comes back from it as it is.
    std::vector<std::uint64_t> m_file_stamps;
    int m_file_index = 0;
    std::vector<int> m_file_records;
    bool m_file_round_trips = false;
    /// The text of the grids' work file, group by group, as last formatted.
    mutable WorkFileText m_text;
    /// Each system's fingerprint when it was last noted unchanged.
    std::map<int, std::uint64_t> m_unchanged;
    /// What tells a file on disk from another: every write replaces a work file through a
    /// rename (a new inode), and any other change moves its times or its size.
    struct FileIdentity {
        std::uintmax_t size = 0;
        std::int64_t modified = 0;
        std::int64_t changed = 0;
        std::uint64_t inode = 0;
        std::uint64_t device = 0;
        bool operator==(const FileIdentity&) const = default;
    };
    std::optional<FileIdentity> work_file_identity(int n) const;
    /// The hash of the channels of a system's work file, kept while the file is unchanged.
    struct WorkHash {
        FileIdentity file;
        std::uint64_t hash = 0;
    };
    mutable std::map<int, WorkHash> m_work_hashes;
    /// The grids of a system switched away from, as its work file loads them, with their
    /// text and record counts, kept while that file is the one on disk: switching back
    /// takes them instead of reading the file. The systems used last are kept.
    struct ParkedGrids {
        EditorGrids grids;
        WorkFileText text;
        std::vector<int> records;
        FileIdentity file;
        std::uint64_t used = 0;
    };
    static constexpr std::size_t kParkedSystems = 4;
    std::map<int, std::unique_ptr<ParkedGrids>> m_parked;
    std::uint64_t m_park_clock = 0;
    /// The system whose kept grids the last switch brought in, with their record counts,
    /// until its load takes them (0 when none).
    int m_restored = 0;
    std::vector<int> m_restored_records;
    /// The hash of the grids' work-file text while their stamps are unchanged.
    struct GridsHash {
        std::vector<std::uint64_t> stamps;
        std::uint64_t hash = 0;
    };
    mutable GridsHash m_grids_hash;
    std::uint64_t work_hash(int n) const;
    /// Notes the hash of n's work file as it now stands on disk.
    void remember_work_hash(int n, std::uint64_t hash) const;
    /// The hash noted for n's work file, when the file is still as it was then.
    std::optional<std::uint64_t> known_work_hash(int n) const;
    /// Noted unchanged and still so.
    bool was_unchanged(int n) const;
    /// After system n was loaded and its settings shown.
    void settle_shown(int n, bool unchanged);
};

/// Shows a work file that could not be written: its path, the reason, and that the edits
/// stay in the editor.
void report_work_file_failure(Prompter& prompter, const WorkFileWrite& write);

/// `Workspace::store_loaded` for a command that leaves the loaded system or reads its work
/// file: a work file that cannot be written is shown, and false says the command must not
/// go on.
bool store_loaded_or_report(Workspace& ws, Prompter& prompter);

} // namespace kyn
