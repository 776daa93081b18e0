#pragma once
// UASD system files (".usd"), written by the scanner maker's own software: one system
// with its groups and channels or talk groups, and a trunked system's LCN frequencies.
// Open System imports one into a free system index as a new system.
#include "core/system_file_commands.h"
#include "core/system_tables.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kyn {

/// How a UASD file ended as a system.
enum class UasdStatus {
    Ok,
    Missing, ///< the file cannot be read; nothing changed
    NoSystem, ///< no "SystemCT" line, or a system type this scanner does not know; nothing changed
    WorkFileFailed ///< the work file could not be written
};

struct UasdImport {
    UasdStatus status = UasdStatus::NoSystem;
    std::vector<std::string> work_lines; ///< the system's work file
    /// What the file held that the system cannot take, one line each (groups past the
    /// 20th, records past 200 in a group, records before the first group or of the other
    /// kind of system).
    std::vector<std::string> left_out;
    std::string type_code; ///< item 1 of the "SystemCT" line
    std::string reason; ///< why the work file could not be written
};

/// The system type number (parameter 10) and kind number (parameter 11) of a UASD system
/// type code; both "" for a code this scanner does not know. "MP25" is type 3 here.
struct UasdType {
    std::string type;
    std::string kind;
};
UasdType uasd_system_type(std::string_view code);

/// The grid text of a UASD tone: "SEARCH" is "Search", "NONE" nothing, "D023" the DCS
/// code "023", "C670" the CTCSS tone "67.0" and "C1000" "100.0"; any other text as it is.
std::string uasd_tone(std::string_view item);

/// Reads the text of a UASD file into `system`, which is set to the defaults of an
/// imported system first, and gives the lines of its work file. A text without a system
/// line, or whose system type is unknown, gives NoSystem.
UasdImport parse_uasd(std::string_view text, SystemRecord& system);

/// `import uasd file`: reads the file at `path` into `system` and writes its work file.
/// `system` is left alone unless the status is Ok.
UasdImport import_uasd_file(
    const std::filesystem::path& path, SystemRecord& system, const std::filesystem::path& work_file);

/// The message for a UASD file that was not imported; "" for Ok.
std::string uasd_failure_message(const std::filesystem::path& path, const UasdImport& result);

/// The message that lists what an imported file held beyond what the system takes; ""
/// when nothing was left out.
std::string uasd_left_out_message(const std::filesystem::path& path, const UasdImport& result);

/// The UASD reader of Open System: the import, with the failure or what was left out as
/// its message.
ForeignSystemRead read_uasd_system(
    const std::filesystem::path& path, SystemRecord& system, const std::filesystem::path& work_file);

} // namespace kyn
