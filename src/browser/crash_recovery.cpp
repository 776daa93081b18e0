/*
 * Keeps a recovery folder in step with the workspace and reads it back after an unexpected stop.
 * update writes a snapshot file for each open system whose fingerprint differs from the one cached
 * in m_written. It then writes a list file naming every open system in tree order, with its
 * unsaved and expanded flags and its file name, and last deletes the snapshots of systems that
 * have closed. m_written and m_list cache what is on disk so that unchanged content is not written
 * again, and clear empties both along with the folder. restore parses the list through read_list
 * and reopens each snapshot into a fresh free index.
 */
#include "browser/crash_recovery.h"

#include "core/system_file.h"
#include "core/text.h"
#include "core/workspace.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace kyn {

namespace {

// First line of the list; read_list ignores a file whose first line differs, so such a file
// restores nothing.
constexpr std::string_view kListTag = "KYN230E recovery 1";
constexpr std::string_view kProfileKey = "profile=";

} // namespace

CrashRecovery::CrashRecovery(fs::path folder)
    : m_folder(std::move(folder))
{
}

fs::path CrashRecovery::system_path(int n) const
{
    // Snapshot names come from the system index, e.g. index 4 gives system4.mem; restore uses the
    // listed index to find the file again.
    return m_folder / ("system" + std::to_string(n) + ".mem");
}

bool CrashRecovery::has_snapshot() const
{
    std::error_code ec;
    return fs::is_regular_file(list_path(), ec);
}

WriteResult CrashRecovery::update(const Workspace& ws, const std::vector<int>& unsaved)
{
    const std::vector<int> order = ws.tree().systems_in_tree_order();
    // With no unsaved change anywhere there is nothing worth recovering, so the folder is emptied;
    // clear is skipped when neither the cached list nor the list file exists.
    if (unsaved.empty()) {
        if (!m_list.empty() || has_snapshot())
            clear();
        return {};
    }
    std::error_code ec;
    fs::create_directories(m_folder, ec);

    std::string list = std::string(kListTag) + "\r\n" + std::string(kProfileKey) + ws.profile() + "\r\n";
    for (const int n : order) {
        const std::uint64_t now = ws.fingerprint(n);
        const auto written = m_written.find(n);
        // A system is written only when it was never written here or its fingerprint moved; the
        // cache entry changes only after a successful write, so a failure is retried on the next
        // call.
        if (written == m_written.end() || written->second != now) {
            const std::vector<std::string> work_lines = system_work_lines(ws, n);
            const WriteResult result = write_system_file(system_path(n), ws.system(n), work_lines);
            if (!result)
                return result;
            m_written[n] = now;
        }
        const SystemNode* node = ws.tree().find(n);
        const bool changed = std::find(unsaved.begin(), unsaved.end(), n) != unsaved.end();
        // A file name never holds a line break the list could not keep.
        std::string file_name = ws.system(n).file_name;
        if (file_name.find_first_of("\r\n") != std::string::npos)
            file_name.clear();
        // One line per open system: index, unsaved flag, expanded flag, file name, e.g.
        // "3|1|0|radio.mem".
        list += std::to_string(n) + "|" + (changed ? "1" : "0") + "|" + (node && node->expanded ? "1" : "0")
            + "|" + file_name + "\r\n";
    }
    // The list goes last, after every file it names exists, and is rewritten when its text changed
    // or the file has gone from disk.
    if (list != m_list || !has_snapshot()) {
        const WriteResult result = write_file_atomic(list_path(), list);
        if (!result)
            return result;
        m_list = std::move(list);
    }
    // Files of systems no longer open go once the list no longer names them.
    for (auto it = m_written.begin(); it != m_written.end();) {
        // This runs only after the new list is on disk, so the list that remains never names a
        // removed file; a failed list write returns before anything is deleted.
        if (std::find(order.begin(), order.end(), it->first) == order.end()) {
            remove_file(system_path(it->first));
            it = m_written.erase(it);
        } else {
            ++it;
        }
    }
    return {};
}

void CrashRecovery::clear()
{
    // The list first: without it the folder holds nothing to restore.
    remove_file(list_path());
    std::error_code ec;
    // Every .mem file in the folder goes, not only those in m_written; a missing folder sets ec
    // and yields no entries.
    for (const auto& entry : fs::directory_iterator(m_folder, ec))
        if (entry.path().extension() == ".mem")
            remove_file(entry.path());
    // With the caches empty, the next update writes every snapshot and the list again.
    m_written.clear();
    m_list.clear();
}

std::vector<CrashRecovery::Entry> CrashRecovery::read_list() const
{
    std::vector<Entry> entries;
    const auto lines = read_lines(list_path());
    if (!lines || lines->empty() || (*lines)[0] != kListTag)
        return entries;
    for (std::size_t i = 1; i < lines->size(); ++i) {
        const std::string& line = (*lines)[i];
        if (line.starts_with(kProfileKey))
            continue;
        // index|unsaved|expanded|file name; the file name may hold "|".
        const auto first = line.find('|');
        // The first three bars close the fixed fields and the rest is the file name, so
        // "3|1|0|a|b.mem" gives index 3, unsaved, not expanded and file name "a|b.mem".
        const auto second = first == std::string::npos ? first : line.find('|', first + 1);
        const auto third = second == std::string::npos ? second : line.find('|', second + 1);
        if (third == std::string::npos)
            continue;
        Entry e;
        e.index = leading_int(line.substr(0, first));
        if (!SystemTables::valid_index(e.index))
            continue;
        e.unsaved = line.substr(first + 1, second - first - 1) == "1";
        e.expanded = line.substr(second + 1, third - second - 1) == "1";
        e.file_name = line.substr(third + 1);
        entries.push_back(std::move(e));
    }
    return entries;
}

CrashRecovery::Restored CrashRecovery::restore(Workspace& ws, SystemFileCommands& files) const
{
    Restored restored;
    const std::vector<Entry> entries = read_list();
    restored.listed = static_cast<int>(entries.size());
    if (entries.empty())
        return restored;

    std::string profile;
    // The profile line is found in a second pass over the file, because read_list skips it.
    if (const auto lines = read_lines(list_path()))
        for (const std::string& line : *lines)
            if (line.starts_with(kProfileKey))
                profile = line.substr(kProfileKey.size());

    // The config node flag survives the clearing of the tree.
    const bool config = ws.tree().has_config_node();
    ws.clear_all_systems();
    ws.tree().clear();
    ws.tree().set_config_node(config);
    int first = 0;
    for (const Entry& e : entries) {
        // Each entry takes the next free index, not its listed one; 0 means no index is left, and
        // the remaining entries are dropped.
        const int n = ws.next_free_index();
        if (n == 0)
            break;
        // An unreadable snapshot is skipped without taking its index, so the next entry gets that
        // same free index.
        if (!files.open_listed(system_path(e.index), n))
            continue;
        // The file name comes from the list, not from the snapshot path, so a later save goes to
        // the system's own file.
        ws.system(n).file_name = e.file_name;
        if (SystemNode* node = ws.tree().find(n))
            node->expanded = e.expanded;
        if (e.unsaved)
            ws.mark_changed(n);
        else
            ws.mark_unchanged(n);
        if (first == 0)
            first = n;
        ++restored.systems;
    }
    if (first == 0) {
        // Nothing could be read back: the start system, as at any start.
        ws.build_start_tree(config);
        return restored;
    }
    // The profile is set only when at least one system came back.
    ws.set_profile(profile);
    ws.make_current(first, AfterSwitch::RebuildNodes);
    ws.schedule_refresh();
    return restored;
}

} // namespace kyn
