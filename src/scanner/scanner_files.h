#pragma once
// Systems read from the scanner as system files with a profile, and systems to send taken
// from system files and profiles: what the command line's read and send, the backup
// before an erase and "Restore Backup..." write and read, with no workspace involved.
#include "scanner/read_session.h"
#include "scanner/send_session.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kyn::scanner {

/// The profile written beside the system files of a read or a backup.
inline constexpr std::string_view kScannerProfileName = "scanner.pfl";

/// What `save_read_systems` wrote.
struct SavedSystems {
    std::vector<std::filesystem::path> files; ///< one per system, in read order
    std::filesystem::path profile;
    std::string error; ///< "" when everything was written; else the file and why
    explicit operator bool() const { return error.empty(); }
};

/// The system file name of a system as quick save gives it: the cleaned name and ".mem"
/// ("unknown.mem" for a system without a name), made unique among `used`.
std::string quick_save_name(std::string_view system_name, const std::vector<std::string>& used);

/// Writes one system file per system into `folder` (made when missing), named as quick
/// save names them, then the profile "scanner.pfl" listing them in order with `folder`
/// as its data folder and `quick_keys` (100 status characters) as its system quick-key
/// status. Stops at the first file that cannot be written; the error names it.
SavedSystems save_read_systems(const std::filesystem::path& folder, const std::vector<ReadSystem>& systems,
    const std::string& quick_keys);

/// The systems of system files and profiles, converted for the scanner.
struct FileSnapshot {
    SendSnapshot snapshot;
    /// The system quick-key status of the last profile given that holds one.
    std::optional<std::string> quick_keys;
    /// "" when every file was read; else the first file that was missing or refused, and why.
    std::string error;
    explicit operator bool() const { return error.empty(); }
};

/// The systems of `paths` in the order given: a system file (".mem") is one system, a
/// profile (".pfl") stands for the systems it lists, in its order. Systems without a
/// name are left out, as the upload list leaves them out.
FileSnapshot snapshot_of_files(const std::vector<std::string>& paths);

} // namespace kyn::scanner
