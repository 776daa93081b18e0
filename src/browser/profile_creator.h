#pragma once
// The profile creator: builds a profile from system files on disk without opening them.
// The user browses folders, picks ".mem" files from the "System Files:" list into the
// "Profile Created:" list and saves that list as a profile. The open systems are not
// touched.
#include "core/interfaces.h"
#include "core/system_file_commands.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kyn {

inline constexpr std::string_view kClearProfileQuestion = "Remove All mem files from this profile?";
inline constexpr std::string_view kSaveNewProfileQuestion = "Save New Profile?";
/// The most entries a created profile holds (the edition's system limit).
inline constexpr int kCreatedProfileEntries = 200;

class ProfileCreator {
public:
    /// Starts in `folder` (the user data folder); `data_folder` is the user data folder
    /// the profile names until a profile opened here names another.
    ProfileCreator(Prompter& prompter, std::filesystem::path folder, std::string data_folder);

    /// The folder whose ".mem" files the "System Files:" list shows.
    const std::filesystem::path& folder() const { return m_folder; }
    /// Changing the folder refills the "System Files:" list: its ".mem" files (any case)
    /// by name. A folder that cannot be listed shows no files.
    void set_folder(const std::filesystem::path& folder);
    /// Lists the folder again (files may have come or gone).
    void refresh() { set_folder(m_folder); }
    /// The "System Files:" list: file names in the folder.
    const std::vector<std::string>& files() const { return m_files; }
    /// The "Profile Created:" list: full paths (and any "SYSQKEYS#:" line of a profile
    /// opened here, kept to be written back).
    const std::vector<std::string>& entries() const { return m_entries; }
    /// The folder the "DATADIR#:" line will name.
    const std::string& data_folder() const { return m_data_folder; }

    /// Add (the button, or a double click on a file): the folder's path of every named file.
    void add(const std::vector<std::string>& names);
    /// Files dragged onto the "Profile Created:" list: taken while it holds at most 200
    /// entries. True when taken.
    bool drop(const std::vector<std::string>& paths);
    /// Import All (max.200): the first files of the folder, up to 200 entries in all.
    /// Returns how many were added.
    int import_all();
    /// Remove Selected files (or a double click on an entry): rows are 0-based.
    void remove(std::vector<int> rows);
    /// Clear All: asks "Remove All mem files from this profile?"; Yes empties the list.
    void clear_all();
    /// Clean Up: every entry whose file no longer exists goes; a "SYSQKEYS#:" line is no
    /// file and stays. Returns how many went.
    int clean_up();
    /// Open Existing Profile: the list becomes the profile's lines after the first, less
    /// empty and "DATADIR#" lines; a non-empty "DATADIR#:" folder is remembered. A file
    /// that cannot be read is reported and the list kept. True when opened.
    bool open_existing();
    /// What Open Existing Profile does with the bytes of the chosen profile.
    void open_text(std::string_view text);
    /// The lines a save writes: the header, 200 entry lines (empty after the last entry)
    /// and "DATADIR#:" with the data folder.
    std::vector<std::string> profile_lines() const;
    /// Save Profile (`save created profile`): asks for a name and writes the list. A
    /// failed write is reported with the path and why.
    SaveOutcome save();
    /// Close: asks "Save New Profile?"; Yes saves first. True when the window may close
    /// (a save asked for that did not happen keeps it open, with the list).
    bool close();

private:
    Prompter& m_prompter;
    std::filesystem::path m_folder;
    std::string m_data_folder;
    std::string m_start_folder;
    std::vector<std::string> m_files;
    std::vector<std::string> m_entries;
};

} // namespace kyn
