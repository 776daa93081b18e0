/*
 * Builds and writes the CSV export of the editor's groups. run_csv_export asks for a path,
 * completes its extension, picks the groups with csv_export_groups, turns them into lines with
 * csv_export_lines and writes them joined with CRLF. A failed write is shown to the user with the
 * path and the reason.
 */
#include "import_export/csv_export.h"

#include "core/edition.h"
#include "core/file_io.h"
#include "core/text.h"

#include <algorithm>

namespace kyn {

std::vector<int> csv_export_groups(const EditorGrids& grids, int active_group, bool all_groups)
{
    // The active group is returned without a range check; csv_export_lines skips numbers outside
    // 1..kEditorGroups.
    if (!all_groups)
        return { active_group };
    std::vector<int> groups;
    for (int g = 1; g <= kEditorGroups; ++g)
        if (grids.tab_visible(g))
            groups.push_back(g);
    return groups;
}

std::vector<std::string> csv_export_lines(
    const EditorGrids& grids, const std::vector<int>& groups, std::string_view model)
{
    const bool trunked = grids.kind() == SystemKind::Trunked;
    const int last_column = trunked ? 5 : 11;
    std::vector<std::string> lines;
    lines.push_back("Merin,Export Data " + std::string(model));
    lines.emplace_back(
        trunked ? "ID,Name,L/O,Alert" : "#,Frequency,Name,L/O,SubTone,SubTone L/O,ATT,Alert,Step,Mode,Pri");
    const std::string empty = trunked ? "Empty,,," : "Empty,,,,,,,,,,,";
    for (int g : groups) {
        if (g < 1 || g > kEditorGroups)
            continue;
        const GroupGrid& grid = grids.group(g);
        // Columns the grid lacks are written as "". For example, a trunked grid of 4 columns gives
        // columns 3, so columns 4 and 5 come out as empty quoted fields.
        const int columns = std::min(last_column, grid.columns() - 1);
        for (int row = 1; row <= grid.slots(); ++row) {
            const std::string& first = grid.cell(row, 1);
            // A conventional row whose column 1 is "", "0" or does not start with a number counts
            // as unused and is written as the empty line.
            const bool used = trunked ? !first.empty() : leading_value(first) > 0;
            if (!used) {
                lines.push_back(empty);
                continue;
            }
            // The slot number leads the line without quotes; every grid column after it is quoted.
            std::string line = std::to_string(row);
            for (int c = 1; c <= last_column; ++c) {
                // A stored value holds no quote; one that does is doubled as CSV files do.
                line += ",\"";
                line += c <= columns ? replace_all(grid.cell(row, c), "\"", "\"\"") : std::string();
                line += '"';
            }
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

std::filesystem::path with_export_extension(const std::filesystem::path& chosen)
{
    const std::string name = chosen.filename().string();
    // The test is case-sensitive and looks anywhere in the file name. "list" becomes "list.CSV",
    // "a.csv.old" is kept as it is, and "list.Csv" becomes "list.Csv.CSV".
    if (name.find(".CSV") != std::string::npos || name.find(".csv") != std::string::npos)
        return chosen;
    auto out = chosen;
    out += ".CSV";
    return out;
}

CsvExportOutcome run_csv_export(Prompter& prompter, const EditorGrids& grids, int active_group,
    bool all_groups, const std::string& folder)
{
    const auto chosen = prompter.save_file("Export To Csv:", folder, kCsvExportFilter);
    // An empty path is handled like a cancelled dialog.
    if (!chosen || chosen->empty())
        return CsvExportOutcome::Cancelled;
    const auto path = with_export_extension(*chosen);
    const auto lines
        = csv_export_lines(grids, csv_export_groups(grids, active_group, all_groups), edition::model_name);
    const WriteResult written = write_file_atomic(path, join_crlf(lines));
    if (!written) {
        prompter.message(std::string(kCsvExportNoAccess) + "\n\n" + path.string() + ": " + written.message,
            {}, Prompter::Icon::Error);
        return CsvExportOutcome::Failed;
    }
    return CsvExportOutcome::Written;
}

} // namespace kyn
