#pragma once
// "Export CSV Data": the active group, or every group in use, of the system shown in the
// system editor written to a CSV file: a maker line, a heading line, then one line per
// channel slot of each group, used or not.
#include "core/group_grid.h"
#include "core/interfaces.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kyn {

inline constexpr const char* kCsvExportFilter = "Comma Separated Files (*.csv)|*.csv";
inline constexpr const char* kCsvExportNoAccess = "No access to file or file used by other software";

/// The groups to export: the active group (the one the editor shows), or every group 1..99
/// whose tab is in use, in group order.
std::vector<int> csv_export_groups(const EditorGrids& grids, int active_group, bool all_groups);

/// The export file's lines (without line ends). A used row is its number, then grid
/// columns 1..11 (conventional, race) or 1..5 (trunked), each in double quotes; an empty
/// row is "Empty" and its commas. A conventional row is used when its frequency reads
/// above 0, a trunked row when its ID is not empty.
std::vector<std::string> csv_export_lines(
    const EditorGrids& grids, const std::vector<int>& groups, std::string_view model);

/// A chosen name that holds neither ".CSV" nor ".csv" in its file name gets ".CSV".
std::filesystem::path with_export_extension(const std::filesystem::path& chosen);

/// What "Ok" came to: the file written, the save dialog cancelled, or a write that failed
/// (its path and reason shown; the window stays open for another try).
enum class CsvExportOutcome { Written, Cancelled, Failed };

/// "Ok": asks for the file name, then writes the export, replacing an existing file.
CsvExportOutcome run_csv_export(Prompter& prompter, const EditorGrids& grids, int active_group,
    bool all_groups, const std::string& folder);

} // namespace kyn
