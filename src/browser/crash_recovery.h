#pragma once
// What a session keeps on disk so that a kill loses no change older than a moment: the
// file of every open system, as Save would write it, and a list of them with their
// file names, in a recovery folder under the data folder. It is there only while an open
// system holds changes not saved to its file; a clean exit removes it, so one found at
// start is the work of a session that stopped unexpectedly.
#include "core/file_io.h"
#include "core/system_file_commands.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kyn {

class Workspace;

inline constexpr std::string_view kRestoreQuestion
    = "Restore the systems that were open when KYN230E last stopped unexpectedly?";

class CrashRecovery {
public:
    /// The recovery folder under the data folder.
    static std::filesystem::path folder_under(const std::filesystem::path& data) { return data / "recovery"; }

    explicit CrashRecovery(std::filesystem::path folder);
    const std::filesystem::path& folder() const { return m_folder; }

    /// True when the folder holds a list of systems to restore.
    bool has_snapshot() const;

    /// Brings the folder in step with the workspace: the file of each open system whose
    /// content changed since it was last written here, then the list when it changed.
    /// Every file is written whole through a rename, the list last. With no unsaved change
    /// in any open system the folder is emptied. A failed write is returned and tried again
    /// at the next call. `unsaved` lists the open systems with unsaved changes.
    WriteResult update(const Workspace& ws, const std::vector<int>& unsaved);

    /// Empties the folder (a clean exit, a restore declined or done).
    void clear();

    struct Restored {
        int systems = 0;
        int listed = 0;
    };
    /// Opens the systems of the folder's list in place of the open ones, in their order,
    /// with their names and file names; the systems that held unsaved changes keep their
    /// mark. The first becomes current. A system file that cannot be read is reported by
    /// `files` and left out. The folder is left as it is.
    Restored restore(Workspace& ws, SystemFileCommands& files) const;

private:
    struct Entry {
        int index = 0;
        bool unsaved = false;
        bool expanded = false;
        std::string file_name;
    };
    std::filesystem::path system_path(int n) const;
    std::filesystem::path list_path() const { return m_folder / "session.txt"; }
    std::vector<Entry> read_list() const;

    std::filesystem::path m_folder;
    std::map<int, std::uint64_t> m_written; ///< fingerprint of each system file written here
    std::string m_list; ///< the list as last written
};

} // namespace kyn
