#pragma once
// The commands that move systems between the workspace and system files: Open System,
// Save System, Save System As, MEM batch import, quick save and the timed backup, with
// the failure path of a save (emergency copy, error log, one message).
#include "core/file_io.h"
#include "core/interfaces.h"
#include "core/system_file.h"
#include "core/workspace.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kyn {

inline constexpr std::string_view kOpenSystemFilter
    = "KYN396/330/246 Data Files|*.mem|UASD Data Files|*.usd|All Files|*.*";
inline constexpr std::string_view kSaveSystemFilter = "KYN330/396 data files|*.mem";
inline constexpr std::string_view kChooseFolderTitle = "Choose a folder:";

/// A text as it may stand in a file or folder name: every comma, minus sign, colon,
/// semicolon, slash, backslash, question mark, asterisk, double quote, greater-than and
/// less-than sign becomes "_".
std::string clean_file_name(std::string_view text);

/// A file name made unique among the names a save has used: at every equal one a
/// counter goes up and "_" and the counter go in before the ".mem" (Police.mem,
/// Police_1.mem, Police_1_2.mem).
std::string unique_name(std::string name, const std::vector<std::string>& used);

/// "<path> already exists. Do you want to replace it?"
std::string replace_question(std::string_view path);

/// The work file lines a system file of system n holds: the grids of the loaded system
/// (what its work file holds once stored), otherwise n's work file; none when missing.
std::vector<std::string> system_work_lines(const Workspace& ws, int n);

/// Writes system n to `path`, showing nothing.
WriteResult write_system(const Workspace& ws, const std::filesystem::path& path, int n);

/// Reads a system file into index n: on success n's tables are replaced whole, its work
/// file written and its file name entry set to `path`; otherwise nothing of n changes.
/// Shows nothing; adds no tree node.
ReadResult read_system_into(Workspace& ws, const std::filesystem::path& path, int n);

/// What reading a system file of another program (a UASD ".usd" file) gave.
struct ForeignSystemRead {
    bool ok = false;
    /// Why the file was refused; when ok, what it held that the system could not take
    /// ("" for nothing to say).
    std::string message;
};

/// Reads such a file into a fresh record and writes its work file to `work_file`.
using ForeignSystemReader = std::function<ForeignSystemRead(
    const std::filesystem::path& path, SystemRecord& system, const std::filesystem::path& work_file)>;

enum class SaveStatus {
    Saved,
    Cancelled, ///< the user cancelled a dialog or declined to replace a file
    Failed ///< the write failed; the failure was reported
};

struct SaveOutcome {
    SaveStatus status = SaveStatus::Cancelled;
    std::string path; ///< the target, when one was chosen
};

struct QuickSaveReport {
    std::vector<std::string> saved; ///< files written, in tree order
    std::vector<std::string> not_saved; ///< files of systems left unsaved (the failing one first)
    std::filesystem::path backup_folder; ///< the backup set's folder (backup mode)
    /// The first file or folder that could not be written and why ("" when none): what
    /// the silent backup mode leaves for the status line.
    std::string failure;
    bool ok() const { return not_saved.empty(); }
};

enum class BackupRun { Done, Skipped };

/// The system file commands of the main window over one workspace. Each command first
/// stores the loaded system (grids to its work file, settings editor to the tables).
class SystemFileCommands {
public:
    SystemFileCommands(Workspace& ws, Prompter& prompter, const Clock& clock);

    /// Open System: a chosen ".mem" file (any case) is read into the next free index,
    /// which gets its system node and becomes current; a ".usd" file is imported there by
    /// the UASD reader, as a new system without a file of its own. A file that is missing
    /// or refused adds nothing and leaves the shown system as it was. Returns the index
    /// opened, 0 when none.
    int open_system();
    /// Opens the system file at `path` as Open System does once its dialog is answered
    /// (File ▸ Open Recent). Returns its index, 0 when nothing was opened.
    int open_system_file(const std::string& path);
    /// The reader of UASD files (".usd"), which Open System imports as a new system.
    void set_uasd_reader(ForeignSystemReader reader) { m_uasd_reader = std::move(reader); }

    /// Save System: writes the current system to its own file; a system without one goes
    /// to the user data folder under its cleaned name (asking before it replaces a file
    /// of that name), or to a name asked for when the system has no name.
    SaveOutcome save_system();

    /// Save System As: writes the current system under a name asked for.
    SaveOutcome save_system_as();

    /// The save dialog: "" when cancelled. A name without ".mem" gets it, and when the
    /// name with it exists the user is asked before it is replaced.
    std::string ask_system_file_name();

    /// MEM batch import: every ".mem" file (any case) of a chosen folder into the next
    /// free indexes, with their group nodes; then system 1 (or the first system) is made
    /// current. Every file refused is named in one message at the end. Returns the number
    /// of systems added.
    int mem_batch_import();

    /// One system file of a batch import or a profile into index n: read, its system
    /// node and the nodes of its groups in use added. A file that is missing or refused
    /// is reported ("Not found: " and the path) and n stays free.
    bool open_listed(const std::filesystem::path& file, int n);

    /// Quick save of every open system, in tree order. Outside backup mode: each system
    /// goes to its own file (or the user data folder under its cleaned name), the first
    /// failure is reported and ends the save; the report lists what was not saved, so
    /// that a closing caller can cancel. Backup mode: a new backup set under the backup
    /// folder, failures silent, every system tried, file name entries unchanged.
    QuickSaveReport quick_save(bool backup_mode);

    /// The timed backup: a quick save in backup mode, skipped while a scanner session
    /// runs (the session may be reading into an index whose work file the save would
    /// write). A caller that gets Skipped keeps the backup due and tries again later.
    BackupRun timed_backup(bool scanner_session_running);
    /// What the last timed backup that ran did.
    const QuickSaveReport& last_backup() const { return m_last_backup; }

    /// The backup set folder of this moment: backup / "D" day "_T" time, cleaned
    /// (the 11th at 17:20:05 gives D11_T17_20_05).
    std::filesystem::path backup_folder() const;

private:
    void store_before_save();
    int open_into_free_index(const std::string& path);
    int import_into_free_index(const std::string& path);
    bool confirm_replace(const std::string& target, const std::string& own_file);
    SaveOutcome save_to(int n, const std::string& target);
    void report_failure(const std::string& path, int n, const WriteResult& result);
    std::string read_failure_text(const std::string& path, int n, ReadStatus status) const;
    void show_read_failure(const std::string& path, int n, ReadStatus status);
    ReadStatus add_listed(const std::filesystem::path& file, int n);

    Workspace& m_ws;
    Prompter& m_prompter;
    const Clock& m_clock;
    ForeignSystemReader m_uasd_reader;
    QuickSaveReport m_last_backup;
};

} // namespace kyn
