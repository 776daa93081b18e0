#pragma once
// The system file (".mem"): one system's parameters, trunk parameters and groups, the
// lines of its work file and its trunk frequencies, as CR LF text lines. The reader
// accepts every older layout this family of programs wrote and converts it to the
// current one while it copies the work file lines.
#include "core/file_io.h"
#include "core/system_tables.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kyn {

/// The message shown for a first line without an accepted format tag.
inline constexpr std::string_view kNotCompatibleMessage = "File not compatible, or saved in newer format";

/// The header tags this program writes.
inline constexpr std::string_view kRaceFileTag = "KYN330R MEM V1.00";
inline constexpr std::string_view kSystemFileTag = "KYN246 MEM V1.03A";
/// The text after the tag and " - " on the header line; readers ignore it.
inline constexpr std::string_view kSystemFileNotice = "KYN230E system file for the Uniden USC230E";

/// What a first line says about the layout of the rest of the file.
struct SystemFileFormat {
    std::string_view tag;
    int version = 0; ///< 0, 1 (older record order) or 2 (current)
    int groups = 20; ///< group records: 20 or 99
    int trunk_items = 0; ///< items per trunk frequency record, 0 when none are read
};

/// The format of an accepted first line (its tag may stand anywhere in the line), or
/// nothing for a line that holds none of the accepted tags.
std::optional<SystemFileFormat> system_file_format(std::string_view first_line);

/// True when a file name ends with ".mem" in any case ("FIRE.MEM" too).
bool has_mem_extension(std::string_view name);

// --- writing ---

/// The lines of the file of one system: header, system record, trunk record, group
/// records (20, or 99 for a race system), the work file lines unchanged, then 200 trunk
/// frequency records unless the system is a race system. Values are cleaned of "," and
/// '"' as every record line is.
std::vector<std::string> system_file_lines(
    const SystemRecord& system, const std::vector<std::string>& work_lines);

/// The path a system file is really written to: a path of exactly four characters that
/// starts with "." (a bare extension) becomes "bct246" followed by it.
std::filesystem::path system_file_target(const std::filesystem::path& path);

/// Writes one system's file (CR LF) through a temporary file and a rename, so a failing
/// save leaves the old file as it was.
WriteResult write_system_file(const std::filesystem::path& path, const SystemRecord& system,
    const std::vector<std::string>& work_lines);

// --- reading ---

enum class ReadStatus {
    Ok,
    Missing, ///< the file does not exist or cannot be opened; nothing changed
    Refused, ///< the first line holds no accepted tag; nothing changed
    WorkFileFailed ///< the tables were filled but the work file could not be written
};

struct ParsedSystemFile {
    ReadStatus status = ReadStatus::Refused;
    SystemFileFormat format;
    std::vector<std::string> work_lines; ///< the work file, converted to the current layout
};

/// Reads a system file's bytes into `system`. A refused file changes nothing. Otherwise
/// fills parameters 0..20, trunk parameters 0..20, the group records the header
/// announces, the trunk frequency rows of the layouts that hold them (at most 200), and
/// returns the work file lines; fields the file does not hold are left as they are.
/// Never reads or writes past the tables, whatever the bytes.
ParsedSystemFile parse_system_file(std::string_view bytes, SystemRecord& system);

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    SystemFileFormat format;
    explicit operator bool() const { return status == ReadStatus::Ok; }
};

/// Reads a system file into `system` and writes its work file to `work_file`.
ReadResult read_system_file(
    const std::filesystem::path& path, SystemRecord& system, const std::filesystem::path& work_file);

/// The same over bytes already in memory.
ReadResult read_system_bytes(
    std::string_view bytes, SystemRecord& system, const std::filesystem::path& work_file);

} // namespace kyn
