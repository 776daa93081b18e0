/*
 * Saves systems read from the scanner as ".mem" system files plus a profile, and gathers systems
 * to send from system files and profiles. `save_read_systems` names each file through
 * `quick_save_name`, growing the list of names used so each file name stays distinct. It writes
 * every system file, then the profile listing them, and stops at the first write that fails.
 * `snapshot_of_files` walks the given paths in order, expanding a ".pfl" profile into the system
 * files it lists. It converts each named system into a send system numbered by its place, and ends
 * the walk at the first file missing or refused.
 */
#include "scanner/scanner_files.h"

#include "core/file_io.h"
#include "core/profile_file.h"
#include "core/system_file.h"
#include "core/system_file_commands.h"
#include "core/text.h"

#include <memory>

namespace kyn::scanner {

namespace fs = std::filesystem;

std::string quick_save_name(std::string_view system_name, const std::vector<std::string>& used)
{
    // A name that cleans to nothing gives just ".mem", which is replaced by "unknown.mem" before
    // it is made unique.
    std::string name = clean_file_name(trimmed(system_name)) + ".mem";
    if (name == ".mem")
        name = "unknown.mem";
    return unique_name(std::move(name), used);
}

SavedSystems save_read_systems(
    const fs::path& folder, const std::vector<ReadSystem>& systems, const std::string& quick_keys)
{
    SavedSystems saved;
    std::error_code ec;
    // The folder is made absolute and normalised, so the system paths and the data folder stored
    // in the profile are full paths.
    const fs::path where = fs::absolute(folder, ec).lexically_normal();
    fs::create_directories(where, ec);
    // The error of `create_directories` is only reported; success is judged by the folder existing
    // afterwards, so an existing folder passes.
    if (!fs::is_directory(where)) {
        saved.error
            = where.string() + ": the folder could not be made" + (ec ? ": " + ec.message() : std::string());
        return saved;
    }
    // Each chosen name is added to `used` before the next system is named, so two systems with the
    // same name get distinct files.
    std::vector<std::string> used;
    ProfileData profile;
    for (const ReadSystem& read : systems) {
        const std::string name = quick_save_name(read.source.name, used);
        used.push_back(name);
        const fs::path file = where / name;
        auto record = std::make_unique<SystemRecord>();
        fill_system_record(*record, read);
        const WriteResult written = write_system_file(file, *record, read_work_file_lines(read));
        // Files already written stay on disk, and no profile is written when a system file fails.
        if (!written) {
            saved.error = file.string() + ": " + written.message;
            return saved;
        }
        saved.files.push_back(file);
        profile.system_lines.push_back(file.string());
    }
    profile.data_folder = where.string();
    profile.quick_keys = quick_keys;
    saved.profile = where / std::string(kScannerProfileName);
    // A failed profile write still returns the list of system files written, with the error naming
    // the profile.
    const WriteResult written = write_profile_file(saved.profile, profile);
    if (!written)
        saved.error = saved.profile.string() + ": " + written.message;
    return saved;
}

namespace {

bool is_profile_path(std::string_view path)
{
    const std::string lower = to_lower(path);
    // The ".pfl" test ignores case; every other path, whatever its extension, is read as a system
    // file.
    return lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".pfl") == 0;
}

/// A listed system file: a relative path is taken from the profile's own folder.
fs::path listed_path(const fs::path& profile, const std::string& listed)
{
    const fs::path path(listed);
    if (path.is_absolute())
        return path;
    return profile.parent_path() / path;
}

/// Adds the system of one system file; false (with the error set) when it cannot be read.
bool add_system_file(const fs::path& path, FileSnapshot& out)
{
    const auto bytes = read_file(path);
    if (!bytes) {
        out.error = "Not found: " + path.string();
        return false;
    }
    auto record = std::make_unique<SystemRecord>();
    ParsedSystemFile parsed = parse_system_file(*bytes, *record);
    if (parsed.status != ReadStatus::Ok) {
        out.error = path.string() + ": " + std::string(kNotCompatibleMessage);
        return false;
    }
    // A system with a blank name is skipped without an error and takes no index.
    if (trimmed(record->name()).empty())
        return true;
    // Indexes count from 1 over the systems kept so far, across all files and profiles given.
    const int index = static_cast<int>(out.snapshot.systems.size()) + 1;
    out.snapshot.systems.push_back(send_system_of(*record, parsed.work_lines, index));
    return true;
}

} // namespace

FileSnapshot snapshot_of_files(const std::vector<std::string>& paths)
{
    FileSnapshot out;
    for (const std::string& path : paths) {
        if (!is_profile_path(path)) {
            if (!add_system_file(path, out))
                return out;
            continue;
        }
        const ProfileReadResult profile = read_profile_file(path);
        if (!profile) {
            // An `error_line` of 0 is reported as a missing file; otherwise the profile's own
            // error follows its path.
            out.error = profile.error_line == 0 ? "Not found: " + path : path + ": " + profile.error;
            return out;
        }
        for (const std::string& listed : profile.contents.systems)
            if (!add_system_file(listed_path(path, listed), out))
                return out;
        // A later profile that holds quick keys replaces the quick keys of an earlier one.
        if (profile.contents.quick_keys)
            out.quick_keys = profile.contents.quick_keys;
    }
    return out;
}

} // namespace kyn::scanner
