/*
 * Moves the editor grids between open systems and their work files, and tracks which systems have
 * unsaved changes. A write goes through write_editor_to_work_file, which is skipped while the
 * grids still match the file they last matched. On a switch, switch_grids_to parks the grids being
 * left, keyed by their file's identity, so a later switch back can skip reading the file.
 * load_work_file then fills the grids, taking parked cells when the switch restored them.
 * Work-file hashes are cached per file identity and feed fingerprint, which is compared with the
 * value noted in m_unchanged. Callers store the loaded system before leaving it and run
 * switch_grids_to before load_work_file.
 */
#include "core/workspace.h"

#include "core/file_io.h"
#include "core/system_file.h"
#include "core/text.h"
#include "core/work_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kyn {

// m_user_data reads m_folders, not the moved-from argument; m_folders is declared first, so it is
// already initialised.
Workspace::Workspace(Folders folders)
    : m_folders(std::move(folders))
    , m_user_data(m_folders.user_data)
{
}

std::filesystem::path Workspace::work_file(int n) const { return work_file_path(m_folders.work_area, n); }

WorkFileWrite Workspace::write_editor_to_work_file(int n)
{
    // The path is filled in even on failure, so the message can name the file.
    WorkFileWrite write { work_file(n), {} };
    if (!SystemTables::valid_index(n)) {
        write.result = { WriteError::BadName, EINVAL, "no system " + std::to_string(n) };
        return write;
    }
    std::error_code ec;
    // No write when the grids have not changed since they matched this system's file and the file
    // still exists; a deleted file is written again.
    if (n == m_file_index && m_grids.stamps() == m_file_stamps
        && std::filesystem::is_regular_file(write.path, ec))
        return write;
    // Only groups whose cells, record count or layout changed are formatted again.
    m_text.format(m_grids);
    write.result = write_file_atomic(write.path, m_text.bytes());
    if (!write) {
        // The grids no longer count as matching any file, so the next write cannot be skipped and
        // the next switch does not park them.
        m_file_index = 0;
        return write;
    }
    m_file_index = n;
    m_file_stamps = m_grids.stamps();
    m_file_records = m_text.records();
    m_file_round_trips = m_text.round_trips();
    // The file holds the grids now: its hash is known without reading it back.
    m_grids_hash = { m_file_stamps, m_text.hash() };
    // The rename gave the file a new identity; the hash is noted against that identity.
    remember_work_hash(n, m_grids_hash.hash);
    return write;
}

std::optional<Workspace::FileIdentity> Workspace::work_file_identity(int n) const
{
    // A missing file or anything other than a regular file has no identity. Times become
    // nanoseconds: 2 s and 5 ns give 2000000005.
    struct stat st {};
    if (::stat(work_file(n).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileIdentity { static_cast<std::uintmax_t>(st.st_size),
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
        static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec,
        static_cast<std::uint64_t>(st.st_ino), static_cast<std::uint64_t>(st.st_dev) };
}

void Workspace::remember_work_hash(int n, std::uint64_t hash) const
{
    // With no file, the cached hash is dropped, so it cannot match a later file.
    if (const auto file = work_file_identity(n))
        m_work_hashes[n] = { *file, hash };
    else
        m_work_hashes.erase(n);
}

std::optional<std::uint64_t> Workspace::known_work_hash(int n) const
{
    const auto cached = m_work_hashes.find(n);
    // Any change of size, times, inode or device, or a file that has gone, makes the cached hash
    // unknown.
    if (cached == m_work_hashes.end() || work_file_identity(n) != cached->second.file)
        return std::nullopt;
    return cached->second.hash;
}

void Workspace::switch_grids_to(int n, int left)
{
    // A restore left over from an earlier switch must not be taken by this switch's load.
    m_restored = 0;
    std::unique_ptr<ParkedGrids> store;
    bool restored = false;
    // n's parked entry leaves the map either way; if it cannot be restored, its storage is reused
    // for the grids being left.
    if (auto it = m_parked.find(n); it != m_parked.end()) {
        store = std::move(it->second);
        m_parked.erase(it);
        // A work file changed behind the editor's back (or a system of another kind now)
        // is read again, into the storage its grids had.
        restored = work_file_identity(n) == store->file && store->grids.kind() == m_tables[n].kind();
    }
    // The grids left are kept when they hold what the work file of `left` holds.
    std::optional<FileIdentity> left_file;
    // The identity of left's file is read only when every earlier condition holds (short-circuit),
    // and keep_left needs that file to exist.
    const bool keep_left = left != n && SystemTables::valid_index(left) && left == m_file_index
        && m_file_round_trips && m_grids.stamps() == m_file_stamps && (left_file = work_file_identity(left));
    // A hash formatted for the current stamps is the hash of the file those stamps match, so it is
    // noted for left's later fingerprint.
    if (keep_left && !known_work_hash(left) && m_grids_hash.stamps == m_file_stamps)
        remember_work_hash(left, m_grids_hash.hash);
    if (!store && keep_left) {
        // Storage for the grids left: the grids kept longest ago make room, else new ones.
        if (m_parked.size() >= kParkedSystems) {
            // Evicts the entry with the smallest use counter: with counters 3, 5, 7 and 8, the
            // entry at 3 is evicted.
            const auto oldest = std::min_element(m_parked.begin(), m_parked.end(),
                [](const auto& a, const auto& b) { return a.second->used < b.second->used; });
            store = std::move(oldest->second);
            m_parked.erase(oldest);
        } else {
            store = std::make_unique<ParkedGrids>();
        }
    }
    // Swaps n's parked cells and text into the editor and left's cells into the store. When not
    // restored, the store's old cells come in but the load overwrites them. A store that is
    // neither restored nor kept is destroyed here.
    if (store && (restored || keep_left)) {
        m_grids.swap_cells(store->grids);
        std::swap(m_text, store->text);
    }
    if (restored) {
        m_restored = n;
        // load_work_file takes these counts instead of reading n's file.
        m_restored_records = std::move(store->records);
    } else {
        // The grids get the layout of n's kind, ready for its work file to be read.
        m_grids.switch_kind(m_tables[n].kind());
    }
    if (keep_left) {
        // The parked grids are trimmed to what loading left's file would leave, so a later restore
        // equals a fresh load.
        trim_to_records(store->grids, m_file_records);
        store->records = m_file_records;
        store->file = *left_file;
        store->used = ++m_park_clock;
        m_parked[left] = std::move(store);
    }
}

void Workspace::load_work_file(int n)
{
    // Cleared first: after a failed load the grids match no file.
    m_file_index = 0;
    if (!SystemTables::valid_index(n)) {
        m_grids.clear_cells();
        return;
    }
    if (m_restored == n) {
        // The grids kept from the last switch away from n are what its file loads.
        m_restored = 0;
        // The restored cells already hold the file's contents; only the record counts are applied
        // to the tabs and the tables.
        apply_record_counts(m_restored_records, m_grids, m_tables[n]);
        m_file_records = std::move(m_restored_records);
    } else if (!kyn::load_work_file(work_file(n), m_grids, m_tables[n], &m_file_records)) {
        m_grids.clear_cells(); // nothing of the system shown before stays
        return;
    }
    m_file_index = n;
    m_file_stamps = m_grids.stamps();
    // Cells just loaded from the file are taken to come back from it unchanged.
    m_file_round_trips = true;
    // The grids' hash is seeded only when a hash is cached for the file as it now stands.
    if (const auto hash = known_work_hash(n))
        m_grids_hash = { m_file_stamps, *hash };
}

WorkFileWrite Workspace::store_loaded()
{
    // Nothing is loaded, so nothing is checked, written or committed.
    if (!SystemTables::valid_index(m_loaded))
        return {};
    // The group check runs before the write, and the settings are committed even when the write
    // fails.
    m_hooks->check_shown_group();
    WorkFileWrite write = write_editor_to_work_file(m_loaded);
    m_hooks->commit_settings(m_loaded);
    return write;
}

bool Workspace::update_content_flags()
{
    if (!SystemTables::valid_index(m_loaded))
        return false;
    auto& system = m_tables[m_loaded];
    bool changed = false;
    // Only groups in use get a flag: '1' when the group's grid has content, '0' when it is empty.
    for (int g = 1; g <= group_count(m_grids.kind()); ++g) {
        if (!system.group_in_use(g))
            continue;
        const std::string flag(1, m_grids.group(g).has_content() ? '1' : '0');
        std::string& content = system.groups[g][group_field::content];
        if (content != flag) {
            content = flag;
            changed = true;
        }
    }
    return changed;
}

namespace {

/// FNV-1a over lines, each ended.
std::uint64_t hash_lines(const std::vector<std::string>& lines, std::uint64_t hash = 14695981039346656037ULL)
{
    // A '\n' byte follows each line, so the lines "ab","c" hash differently from "a","bc". The
    // seed argument lets one hash continue another.
    for (const std::string& line : lines) {
        for (const char c : line)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        hash = (hash ^ '\n') * 1099511628211ULL;
    }
    return hash;
}

} // namespace

std::uint64_t Workspace::work_hash(int n) const
{
    // The loaded system is hashed from its grids, formatted again only when their stamps moved;
    // m_text and m_grids_hash are mutable for this const method.
    if (n == m_loaded) {
        auto stamps = m_grids.stamps();
        if (stamps != m_grids_hash.stamps) {
            m_text.format(m_grids);
            m_grids_hash = { std::move(stamps), m_text.hash() };
        }
        return m_grids_hash.hash;
    }
    if (const auto known = known_work_hash(n))
        return *known;
    // Work files are compared by the grids they load into: files written by different
    // steps (a new system's, a switch's) differ in lines that load alike.
    const auto path = work_file(n);
    std::error_code ec;
    // A system with no work file hashes to 0.
    if (!std::filesystem::is_regular_file(path, ec))
        return 0;
    // Loads into scratch grids and a copy of the record, so neither the editor nor the tables
    // change.
    EditorGrids scratch;
    scratch.switch_kind(m_tables[n].kind());
    SystemRecord record = m_tables[n];
    kyn::load_work_file(path, scratch, record);
    WorkFileText text;
    text.format(scratch);
    // Cached under the file's current identity, so the next call skips the load until the file
    // changes.
    remember_work_hash(n, text.hash());
    return text.hash();
}

std::uint64_t Workspace::fingerprint(int n) const
{
    if (!SystemTables::valid_index(n))
        return 0;
    // What the system's file would hold: its records and its channels. A group's content
    // flag follows its channels, which are hashed already, and is set only while the
    // system is loaded: it is left out.
    SystemRecord record = m_tables[n];
    // Cleared on a copy only; the tables keep their flags.
    for (auto& group : record.groups)
        group[group_field::content].clear();
    // The work-file hash seeds the hash of the system-file lines, so a change in either one
    // changes the fingerprint.
    return hash_lines(system_file_lines(record, {}), work_hash(n));
}

bool Workspace::was_unchanged(int n) const
{
    // Noted unchanged, and its fingerprint still equals the noted value.
    return m_unchanged.count(n) > 0 && !has_unsaved_changes(n);
}

void Workspace::settle_shown(int n, bool unchanged)
{
    // The settings editor writes its defaults the first time it commits what it shows
    // ("0" for an empty field, the location): a system that was unchanged is taken as it
    // now stands, so that showing it is no change.
    if (!unchanged)
        return;
    // Commit first, so the editor's defaults are part of the fingerprint that mark_unchanged
    // notes.
    m_hooks->commit_settings(n);
    mark_unchanged(n);
}

bool Workspace::has_unsaved_changes(int n) const
{
    const auto noted = m_unchanged.find(n);
    // A system never noted counts as changed.
    return noted == m_unchanged.end() || noted->second != fingerprint(n);
}

std::vector<int> Workspace::systems_with_unsaved_changes() const
{
    std::vector<int> changed;
    for (int n : m_tree.systems_in_tree_order())
        if (has_unsaved_changes(n))
            changed.push_back(n);
    return changed;
}

void Workspace::delete_system(int n)
{
    // Both notes are erased before the range check, whatever the index.
    m_unchanged.erase(n);
    m_parked.erase(n);
    if (n > kSystemLimit || n < 0)
        return;
    // Index 0 has no work file to remove.
    if (n > 0)
        remove_file(work_file(n));
    // The grids no longer count as holding this system's file.
    if (n == m_file_index)
        m_file_index = 0;
    m_tables.clear_system(n);
}

void Workspace::new_system_record(const std::string& prefix, int groups_in_use, int n, SystemKind kind)
{
    if (!SystemTables::valid_index(n))
        return;
    auto& s = m_tables[n];
    const std::string name = prefix + std::to_string(n);
    // A race system's node gets icon type 12; every other kind gets 0.
    m_tree.add_system(n, name, kind == SystemKind::Race ? 12 : 0);
    const std::string label = kind == SystemKind::Race ? "Car" : "Group";
    // Groups up to groups_in_use, capped by the kind's group count, are in use and get nodes; the
    // rest up to kLimits.groups are named but not in use.
    for (int g = 1; g <= groups_in_use && g <= group_count(kind); ++g) {
        m_tree.add_group(n, g, label + std::to_string(g));
        s.groups[g][group_field::name] = label + std::to_string(g);
        s.groups[g][group_field::in_use] = "1";
    }
    for (int g = groups_in_use + 1; g <= kLimits.groups; ++g) {
        s.groups[g][group_field::name] = label + std::to_string(g);
        s.groups[g][group_field::in_use] = "0";
    }
    m_grids.clear_cells();
    s.params[1] = name;
    s.params[2] = "";
    s.params[3] = "0";
    s.params[4] = "2";
    s.params[5] = "2";
    for (int f = 6; f <= 10; ++f)
        s.params[static_cast<std::size_t>(f)] = "0";
    // Only trunked and race systems set param::type here.
    if (kind == SystemKind::Trunked)
        s.params[param::type] = "3";
    else if (kind == SystemKind::Race)
        s.params[param::type] = "12";
    s.params[param::kind] = kind_number(kind);
    s.params[13] = "10";
    s.params[16] = "0";
    s.params[17] = "8";
    s.params[param::group_keys] = "1111111111";
    for (int f : { 2, 3, 4, 6 })
        s.trunk[static_cast<std::size_t>(f)] = "1";
}

int Workspace::new_system(SystemKind kind, std::optional<WorkFileWrite>* failed)
{
    auto fail = [failed](WorkFileWrite write) {
        if (failed)
            *failed = std::move(write);
        return 0;
    };
    // The loaded system is stored first; a failed write returns 0 and reports it through failed.
    if (WorkFileWrite stored = store_loaded(); !stored)
        return fail(std::move(stored));
    const int n = next_free_index();
    // All indexes are taken: 0, and failed is left unset.
    if (n == 0)
        return 0;
    // Removes whatever a closed system left at this index.
    delete_system(n);
    // Race systems start with 5 cars in use, other kinds with 10 groups, each with 20 slots.
    const int groups = kind == SystemKind::Race ? 5 : 10;
    WorkFileWrite created { work_file(n),
        write_work_file(work_file(n), empty_work_file_lines(20, groups, kind)) };
    if (!created) // nothing of the new system exists yet; the loaded one keeps the grids
        return fail(std::move(created));
    // The record clears the grids: only now that nothing can fail any more.
    new_system_record("New System ", groups, n, kind);
    // make_current loads the file just written into the grids.
    make_current(n, AfterSwitch::RebuildNodes);
    // Noted only after it is loaded and shown, so an empty new system has no unsaved changes.
    mark_unchanged(n);
    return n;
}

void Workspace::clear_all_systems()
{
    m_folders.delete_stale_work_files();
    m_tables = SystemTables();
    m_unchanged.clear();
    m_grids.clear_cells();
    m_current = m_loaded = 0;
    m_category = NodeCategory::None;
    m_selected_group = 0;
    m_file_index = 0;
    // The parked grids belong to tables that are now gone.
    m_parked.clear();
    m_copied_system = 0; // its index may hold another system next
}

void Workspace::build_start_tree(bool config_node)
{
    m_tree.clear();
    m_tree.set_config_node(config_node);
    auto& s = m_tables[1];
    s.params[1] = "New System 1";
    s.params[2] = "";
    s.params[3] = "0";
    s.params[4] = "2";
    s.params[5] = "2";
    for (int f = 6; f <= 10; ++f)
        s.params[static_cast<std::size_t>(f)] = "0";
    s.params[param::kind] = "1";
    s.params[13] = "10";
    s.params[param::group_keys] = "1111111111";
    s.params[17] = "8";
    auto& node = m_tree.add_system(1, "New System 1", 0);
    node.expanded = true;
    m_grids.switch_kind(SystemKind::Conventional);
    // Groups 1..10 are in use, with visible tabs and nodes; the rest are hidden.
    for (int g = 1; g <= kLimits.groups; ++g) {
        const bool used = g <= 10;
        s.groups[g][group_field::name] = "Group" + std::to_string(g);
        s.groups[g][group_field::in_use] = used ? "1" : "0";
        m_grids.set_tab_visible(g, used);
        m_grids.set_tab_caption(g, used ? s.groups[g][group_field::name] : "");
        if (used)
            m_tree.add_group(1, g, s.groups[g][group_field::name]);
    }
    m_grids.set_groups_in_use(10);
    m_current = m_loaded = 1;
    m_category = NodeCategory::None;
    m_selected_group = 0;
    mark_unchanged(1);
}

void Workspace::build_system_nodes(int n)
{
    // An index whose system has no name gets no node.
    if (!SystemTables::valid_index(n) || m_tables[n].name().empty())
        return;
    const auto& s = m_tables[n];
    m_tree.add_system(n, s.name(), type_number(n));
    for (int g = 1; g <= group_count(s.kind()); ++g)
        if (!s.groups[g][group_field::name].empty() && s.group_in_use(g))
            m_tree.add_group(n, g, s.groups[g][group_field::name]);
}

void Workspace::rebuild_group_nodes(int n)
{
    if (!SystemTables::valid_index(n))
        return;
    m_tree.remove_groups(n);
    const auto& s = m_tables[n];
    // Tab visibility comes from the grids, so the result fits n only while n is loaded, as it is
    // in make_current.
    for (int g = 1; g <= group_count(s.kind()); ++g)
        if (m_grids.tab_visible(g) && s.group_in_use(g))
            m_tree.add_group(n, g, s.groups[g][group_field::name]);
}

int Workspace::type_number(int n) const
{
    if (!SystemTables::valid_index(n))
        return 0;
    // Any value outside 0..13, such as 14, gives 0.
    int t = leading_int(m_tables[n].params[param::type]);
    return t >= 0 && t <= 13 ? t : 0;
}

void Workspace::refresh_system_icons()
{
    for (auto& node : m_tree.systems()) {
        int t = type_number(node.index);
        // Types 12 and 13 leave the node's icon as it was.
        if (t <= 11)
            node.icon_type = t;
    }
}

void Workspace::make_current(int n, AfterSwitch after)
{
    if (!SystemTables::valid_index(n))
        return;
    // Taken before the switch, because loading and filling the settings can change the
    // fingerprint.
    const bool unchanged = was_unchanged(n);
    // Runs while m_loaded still names the system being left.
    switch_grids_to(n, m_loaded);
    m_current = m_loaded = n;
    load_work_file(n);
    m_hooks->fill_settings(n);
    settle_shown(n, unchanged);
    if (after == AfterSwitch::RebuildNodes) {
        rebuild_group_nodes(n);
        m_category = NodeCategory::System;
        m_selected_group = 0;
    }
    // Labels and tabs changed; the main window's timer acts on this.
    schedule_refresh();
}

ClickResult Workspace::click(const std::string& key)
{
    // The shown group is checked before the click changes anything.
    if (m_selected_group > 0)
        m_hooks->check_shown_group();
    const NodeRef ref = parse_key(key);
    // Saved so that a failed write can put back the node the user left.
    const struct {
        int current;
        NodeCategory category;
        int group;
    } before { m_current, m_category, m_selected_group };
    ClickResult result;
    result.category = ref.category;
    // A key that does not parse changes nothing.
    if (ref.category == NodeCategory::None)
        return result;
    m_category = ref.category;
    m_selected_group = ref.category == NodeCategory::Group ? ref.group : 0;
    result.group = m_selected_group;
    // The configuration node shows nothing and leaves the loaded system alone.
    if (ref.category == NodeCategory::Settings) {
        result.system = m_current;
        return result;
    }
    const int selected = ref.system;
    result.system = selected;
    // The category and group have already changed, but no system is selected.
    if (!SystemTables::valid_index(selected))
        return result;
    m_current = selected;
    // A click within the loaded system only commits its settings, and then only for a group node;
    // nothing is written.
    if (selected == m_loaded) {
        if (ref.category == NodeCategory::Group) {
            m_hooks->commit_settings(m_loaded);
            if (m_tables[m_loaded].kind() == SystemKind::Race)
                m_hooks->store_race_data();
        }
    } else {
        if (SystemTables::valid_index(m_loaded)) {
            if (m_tables[m_loaded].kind() == SystemKind::Race)
                m_hooks->store_race_data();
            WorkFileWrite stored = write_editor_to_work_file(m_loaded);
            m_hooks->commit_settings(m_loaded);
            if (!stored) {
                // The edits exist only in the grids: the loaded system stays, and so
                // does the node the user left.
                m_current = before.current;
                m_category = before.category;
                m_selected_group = before.group;
                result.category = before.category;
                result.system = before.current;
                result.group = before.group;
                result.failed_write = std::move(stored);
                return result;
            }
        }
        // Taken before the switch and the load, as in make_current.
        const bool unchanged = was_unchanged(selected);
        // The load writes every cell (or clears them all when it fails).
        switch_grids_to(selected, m_loaded);
        m_loaded = selected;
        m_hooks->fill_settings(selected);
        load_work_file(selected);
        settle_shown(selected, unchanged);
        result.switched = true;
    }
    if (m_selected_group > 0)
        m_grids.set_current_group(m_selected_group);
    return result;
}

void Workspace::rename_group(int n, int g, const std::string& name)
{
    // g must be in 1..kEditorGroups; anything else is ignored.
    if (!SystemTables::valid_index(n) || g < 1 || g > kEditorGroups)
        return;
    const std::string text = stored_value(name);
    m_tables[n].groups[g][group_field::name] = text;
    // The tab caption changes only when n's grids are the ones shown.
    if (n == m_loaded)
        m_grids.set_tab_caption(g, text);
    if (auto* node = m_tree.find(n))
        if (auto* gn = node->find_group(g))
            gn->text = text;
    schedule_refresh();
}

int Workspace::free_group(int n) const
{
    const SystemNode* node = m_tree.find(n);
    if (!node || !SystemTables::valid_index(n))
        return 0;
    // The last car of a race system is never offered.
    const int last = m_tables[n].kind() == SystemKind::Race ? kLimits.race_groups - 1 : kLimits.groups;
    for (int g = 1; g <= last; ++g)
        if (!node->find_group(g))
            return g;
    return 0;
}

int Workspace::close_system(int n)
{
    // Nothing to close: returns the current system while it is still in the tree, else 0.
    if (!SystemTables::valid_index(n) || !m_tree.contains(n))
        return m_tree.contains(m_current) ? m_current : 0;
    // Another system may become current from its work file: the loaded one is written
    // first unless it is the one that goes.
    if (m_loaded != n && !store_loaded())
        return m_current; // nothing closed: the loaded system's edits are only in the grids
    delete_system(n);
    m_tree.remove_system(n);
    if (m_copied_system == n)
        m_copied_system = 0;
    const int first = m_tree.first_system_index();
    // The tree is empty: no system is current or loaded.
    if (first == 0) {
        m_grids.clear_cells();
        m_current = m_loaded = 0;
        m_category = NodeCategory::None;
        m_selected_group = 0;
        return 0;
    }
    // The first system left in the tree is loaded from its work file and shown.
    make_current(first, AfterSwitch::RebuildNodes);
    return first;
}

void report_work_file_failure(Prompter& prompter, const WorkFileWrite& write)
{
    prompter.message(work_file_failure_message(write), {}, Prompter::Icon::Error);
}

bool store_loaded_or_report(Workspace& ws, Prompter& prompter)
{
    // true only when the write succeeded; otherwise the failure has been shown and the caller must
    // stop.
    const WorkFileWrite stored = ws.store_loaded();
    if (!stored)
        report_work_file_failure(prompter, stored);
    return static_cast<bool>(stored);
}

} // namespace kyn
