#pragma once
// File ▸ Open Recent: the system files and profiles last opened or saved, newest first,
// kept in the settings file as "recent1".."recent10".
#include "core/settings.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kyn {

inline constexpr std::size_t kRecentFiles = 10;

std::vector<std::string> read_recent_files(const SettingsStore& store);

/// Puts `path` first, once, and keeps the ten newest.
void note_recent_file(SettingsStore& store, const std::string& path);

} // namespace kyn
