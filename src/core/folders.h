#pragma once
// The folder layout of the edition under the user's data and documents folders.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace kyn {

struct Folders {
    std::filesystem::path maker; ///< data home / "merin"
    std::filesystem::path data; ///< the edition's data folder
    std::filesystem::path work_area; ///< data / "temp": work files and scratch files
    std::filesystem::path closed_data; ///< data / "data": user data folder after closing all
    std::filesystem::path backup; ///< data / "backup": timed backup sets
    std::filesystem::path documents_root; ///< documents / "My Scanner Data Files"
    std::filesystem::path user_data; ///< documents_root / "KYN230E"
    std::filesystem::path errors; ///< data / "errors": save error log and emergency copies
    std::filesystem::path uasd; ///< documents / "UASD_DataBase/UASD_Systems"

    /// The layout under an application-data folder (XDG data home) and a documents folder.
    static Folders under(const std::filesystem::path& app_data, const std::filesystem::path& documents);

    /// Creates the folders in order, ignoring failures. Then, when the backup folder holds
    /// 6 or more sub-folders, empties it.
    void create() const;

    /// Creates the error folder, ignoring failures.
    void make_error_folder() const;

    /// Removes the work files and scratch files earlier runs may have left.
    void delete_stale_work_files() const;

    /// "com246.ini" in the data folder.
    std::filesystem::path serial_ini() const { return data / "com246.ini"; }
};

/// The XDG data home ($XDG_DATA_HOME, else ~/.local/share), "" when there is no home.
std::filesystem::path xdg_data_home();

/// Reads `key` of `[section]` from an INI file (at most 255 characters), or `fallback`
/// when the file, section or key is missing.
std::string read_ini(const std::filesystem::path& file, const std::string& section, const std::string& key,
    const std::string& fallback);

/// The same over the text of an INI file.
std::string parse_ini(std::string_view text, const std::string& section, const std::string& key,
    const std::string& fallback);

/// The keys of one section of an INI text, read in one pass: a file of many keys is
/// looked up key by key without reading the text again for each.
class IniSection {
public:
    /// Every `[section]` of the text counts (names in any case, blanks inside the brackets
    /// ignored); the first line of a key that appears twice wins.
    IniSection(std::string_view text, const std::string& section);

    /// The value of `key` (any case; trimmed, at most 255 characters), or `fallback`.
    std::string value(const std::string& key, const std::string& fallback) const;

private:
    std::map<std::string, std::string, std::less<>> m_values; ///< by key in lower case
};

/// Writes `key` of `[section]`, keeping the rest of the file.
bool write_ini(const std::filesystem::path& file, const std::string& section, const std::string& key,
    const std::string& value);

} // namespace kyn
