/*
 * Converts between the stored band plan rules and the window's editable rows, writes the rules as
 * comma-separated lines joined by CRLF, and applies the plan to one group of a conventional table.
 * band_plan_rows and apply_band_plan_rows work position by position, so row i always edits rule i.
 * Apply also rewrites the rows, so the window shows exactly what was stored.
 */
#include "editor/band_plan.h"

#include "core/file_io.h"
#include "core/text.h"
#include "editor/code_tables.h"
#include "editor/column_layout.h"

#include <utility>

namespace kyn {

BandPlanRows band_plan_rows(const BandPlan& plan)
{
    BandPlanRows rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const BandPlanRule& rule = plan.rules[i];
        rows[i] = { rule.enabled, rule.start, rule.end, rule.mode, rule.step };
    }
    return rows;
}

BandPlan apply_band_plan_rows(BandPlanRows& rows)
{
    BandPlan plan;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        BandPlanRow& row = rows[i];
        if (!trimmed(row.from).empty())
            row.from = norm_freq(row.from);
        if (!trimmed(row.to).empty())
            row.to = norm_freq(row.to);
        // The bounds are compared by frequency_units rather than as text. A box left empty is
        // never swapped into place.
        if (!row.from.empty() && !row.to.empty() && frequency_units(row.from) > frequency_units(row.to))
            std::swap(row.from, row.to);
        // Mode 0 and step 0 are the first list positions ("Auto" in band_plan_mode_list), so such
        // a row would set nothing. It is disabled, as is a row missing either bound.
        if ((row.mode == 0 && row.step == 0) || trimmed(row.from).empty() || trimmed(row.to).empty())
            row.checked = false;
        plan.rules[i] = { row.checked, row.from, row.to, row.mode, row.step };
    }
    return plan;
}

std::string band_plan_text(const BandPlan& plan)
{
    std::vector<std::string> lines;
    for (const BandPlanRule& rule : plan.rules)
        lines.push_back(std::string(rule.enabled ? "1" : "0") + "," + rule.start + "," + rule.end + ","
            + num(rule.mode) + "," + num(rule.step));
    return join_crlf(lines);
}

bool write_band_plan(const std::filesystem::path& file, const BandPlan& plan)
{
    return static_cast<bool>(write_file_atomic(file, band_plan_text(plan)));
}

int check_table_bandplan(const BandPlan& plan, EditorGrids& grids, int group)
{
    constexpr SystemKind kind = SystemKind::Conventional;
    // Other table kinds, or a group outside 1..kLimits.groups, leave the grid untouched and report
    // zero lines.
    if (grids.kind() != kind || group < 1 || group > kLimits.groups)
        return 0;
    GroupGrid& grid = grids.group(group);
    const int frequency = column_of(kind, ColumnKind::Frequency);
    const int mode = column_of(kind, ColumnKind::Mode);
    const int step = column_of(kind, ColumnKind::Step);
    int applied = 0;
    for (int row = 1; row <= grid.slots(); ++row) {
        const std::string f = grid.cell(row, frequency);
        // Rows with an empty or zero frequency are neither changed nor counted.
        if (frequency_units(f) == 0)
            continue;
        apply_bandplan(plan, f, grid, row, mode, step);
        ++applied;
    }
    return applied;
}

} // namespace kyn
