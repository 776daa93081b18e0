/*
 * Builds the edition's folder layout under a data home and a documents folder, creates those
 * folders and clears work files left by earlier runs, and reads and writes single keys of INI
 * files. Reading goes through IniSection, which collects one section's keys in one pass. write_ini
 * reads the whole file as lines, edits or adds one line, and writes it back through
 * write_file_atomic, so a failed write leaves the old file as it was.
 */
#include "core/folders.h"

#include "core/edition_limits.h"
#include "core/file_io.h"
#include "core/text.h"

#include <cstdlib>
#include <vector>

namespace kyn {

namespace fs = std::filesystem;

Folders Folders::under(const fs::path& app_data, const fs::path& documents)
{
    Folders f;
    f.maker = app_data / "merin";
    f.data = f.maker / "KYN230E";
    f.work_area = f.data / "temp";
    f.closed_data = f.data / "data";
    f.backup = f.data / "backup";
    f.documents_root = documents / "My Scanner Data Files";
    f.user_data = f.documents_root / "KYN230E";
    f.errors = f.data / "errors";
    f.uasd = documents / "UASD_DataBase" / "UASD_Systems";
    return f;
}

void Folders::create() const
{
    std::error_code ec;
    for (const auto& p : { maker, data, work_area, closed_data, backup, documents_root, user_data })
        fs::create_directories(p, ec);
    // Only sub-folders count as backup sets. At 6 or more, the whole backup folder is removed and
    // made again, so every set goes, not just the oldest.
    int sets = 0;
    for (auto it = fs::directory_iterator(backup, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->is_directory(ec))
            ++sets;
    if (sets >= 6) {
        fs::remove_all(backup, ec);
        fs::create_directories(backup, ec);
    }
}

void Folders::make_error_folder() const
{
    std::error_code ec;
    fs::create_directories(errors, ec);
}

void Folders::delete_stale_work_files() const
{
    // Work files exist for system indexes 1..kLimits.systems. remove_file ignores missing files,
    // so indexes that were never used cost nothing.
    for (int i = 1; i <= kLimits.systems; ++i) {
        remove_file(work_area / ("temp" + std::to_string(i) + ".txt"));
        remove_file(work_area / ("newtemp" + std::to_string(i) + ".txt"));
    }
    for (int i = 1; i <= 20; ++i)
        remove_file(work_area / ("upl" + std::to_string(i) + ".txt"));
    for (int i = 0; i <= 9; ++i) {
        remove_file(work_area / ("kyn250c" + std::to_string(i) + ".tmp"));
        remove_file(work_area / ("kyn250t" + std::to_string(i) + ".tmp"));
    }
    remove_file(work_area / "lotemp.dat");
}

fs::path xdg_data_home()
{
    // An empty variable counts as unset. When neither variable is set, the empty path is returned
    // and the caller must handle it.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        return x;
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share";
    return {};
}

std::string read_ini(const fs::path& file, const std::string& section, const std::string& key,
    const std::string& fallback)
{
    auto text = read_file(file);
    return text ? parse_ini(*text, section, key, fallback) : fallback;
}

std::string parse_ini(std::string_view text, const std::string& section, const std::string& key,
    const std::string& fallback)
{
    return IniSection(text, section).value(key, fallback);
}

IniSection::IniSection(std::string_view text, const std::string& section)
{
    // Section and key names are compared in lower case on both sides, so "[Port]" matches "port".
    const std::string wanted = to_lower(section);
    bool in_section = false;
    for (const auto& raw : split_lines(text)) {
        auto line = trimmed(raw);
        // Every bracketed line switches the flag, so a section that appears twice is read in both
        // places.
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            in_section = to_lower(trimmed(line.substr(1, line.size() - 2))) == wanted;
            continue;
        }
        if (!in_section)
            continue;
        auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        // try_emplace keeps the first value of a repeated key. The value is cut to 255 characters
        // after trimming: "Baud = 9600 " gives key "baud", value "9600".
        m_values.try_emplace(to_lower(trimmed(line.substr(0, eq))), trimmed(line.substr(eq + 1)).substr(0, 255));
    }
}

std::string IniSection::value(const std::string& key, const std::string& fallback) const
{
    const auto found = m_values.find(to_lower(key));
    return found == m_values.end() ? fallback : found->second;
}

bool write_ini(const fs::path& file, const std::string& section, const std::string& key, const std::string& value)
{
    std::vector<std::string> lines = read_lines(file).value_or(std::vector<std::string> {});
    bool in_section = false, done = false;
    std::size_t section_end = lines.size();
    bool section_found = false;
    // The scan stops at the first matching key, or at the header after the wanted section.
    for (std::size_t i = 0; i < lines.size() && !done; ++i) {
        auto line = trimmed(lines[i]);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            // section_end marks the next header, so a new key goes at the end of its section
            // rather than the end of the file. If the section is last, it stays lines.size().
            if (in_section) {
                section_end = i;
                break;
            }
            in_section = to_lower(trimmed(line.substr(1, line.size() - 2))) == to_lower(section);
            section_found = section_found || in_section;
            continue;
        }
        auto eq = line.find('=');
        if (in_section && eq != std::string::npos && to_lower(trimmed(line.substr(0, eq))) == to_lower(key)) {
            // The whole line is replaced with the caller's spelling of the key and no spaces
            // around "=".
            lines[i] = key + "=" + value;
            done = true;
        }
    }
    if (!done) {
        // With no such section, its header is appended and the key goes right after it. A file
        // that could not be read starts as no lines, so it is created.
        if (!section_found) {
            lines.push_back("[" + section + "]");
            section_end = lines.size();
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(section_end), key + "=" + value);
    }
    // Returns false when the write fails.
    return static_cast<bool>(write_file_atomic(file, join_crlf(lines)));
}

} // namespace kyn
