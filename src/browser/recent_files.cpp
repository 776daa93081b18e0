/*
 * Keeps the recent-file list in ten numbered settings. Reading gathers the non-empty slots in
 * order and drops repeats. Noting a file rewrites all ten slots from the updated list.
 */
#include "browser/recent_files.h"

#include "core/settings.h"

#include <algorithm>

namespace kyn {

namespace {

std::string key(std::size_t i)
{
    // Slots are numbered from 1, so index 0 is "recent1".
    return "recent" + std::to_string(i + 1);
}

} // namespace

std::vector<std::string> read_recent_files(const SettingsStore& store)
{
    std::vector<std::string> files;
    for (std::size_t i = 0; i < kRecentFiles; ++i) {
        std::string path = read_setting(store, key(i), "");
        if (!path.empty() && std::find(files.begin(), files.end(), path) == files.end())
            files.push_back(std::move(path));
    }
    return files;
}

void note_recent_file(SettingsStore& store, const std::string& path)
{
    if (path.empty())
        return;
    std::vector<std::string> files = read_recent_files(store);
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    files.insert(files.begin(), path);
    files.resize(std::min(files.size(), kRecentFiles));
    // Slots past the end of the list are written empty, so older entries do not linger.
    for (std::size_t i = 0; i < kRecentFiles; ++i)
        write_setting(store, key(i), i < files.size() ? files[i] : std::string());
}

} // namespace kyn
