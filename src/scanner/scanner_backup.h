#pragma once
// The backup before every erase: before "Clear All Systems First", "Overwrite Systems
// with same name" or "Delete System(s)" erase anything, the systems about to go are read
// from the scanner and saved as system files with a profile in a dated folder under the
// data folder. A backup that cannot be read or written stops the erase before it begins.
#include "scanner/connect_session.h"
#include "scanner/link.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kyn::scanner {

/// The folder of the data folder that holds the backups.
inline constexpr std::string_view kBackupsFolder = "scanner-backups";
inline constexpr std::string_view kBackupNotRead
    = "The systems about to be erased could not be read from the scanner for their backup. "
      "Nothing was erased.";
/// Followed by the folder or file and why.
inline constexpr std::string_view kBackupNotWritten = "The backup could not be written, nothing was erased: ";

/// Where a backup made at `when` (local time) goes: data / "scanner-backups" /
/// "YYYY-MM-DD_HHMMSS"; "_2", "_3" .. follow when that folder is already there.
std::filesystem::path backup_folder_for(
    const std::filesystem::path& data_folder, std::chrono::system_clock::time_point when);

/// What a backup did.
struct BackupResult {
    bool done = false; ///< the systems were read and saved
    std::filesystem::path folder;
    std::filesystem::path profile; ///< the profile listing the saved systems
    std::vector<std::filesystem::path> files;

    /// The status text that names the folder: "Backup of 2 systems in FOLDER".
    std::string text() const;
};

/// Reads `systems` (entries of the scanner's list) on a connected link and saves
/// them into `folder` with the profile "scanner.pfl", which keeps the scanner's system
/// quick-key status as "QSL" gives it ("QSL" is asked again while its reply is not ten
/// blocks; a status never read makes no backup). A step of a session: a read or write
/// that fails shows its message and stops the session; a cancel ends it.
BackupResult back_up_systems(
    Link& link, const std::vector<ScannerSystem>& systems, const std::filesystem::path& folder);

} // namespace kyn::scanner
