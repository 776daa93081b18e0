#pragma once
// The "Software Bandplan:" window's rows as plain values, what "Apply" makes of them,
// the "bplan.dat" writer, the scanner's own band plan shown beside the rows, and
// "Check Table using Bandplan".
#include "core/group_grid.h"
#include "editor/default_data.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace kyn {

/// The "Mode:" list of the window (positions as in `band_plan_modes`).
inline constexpr std::array<std::string_view, 4> band_plan_mode_list { "Auto", "Fm", "Nfm", "Am" };

/// One row of the scanner's band plan panel.
struct ScannerBand {
    std::string_view range;
    std::string_view mode;
    std::string_view step;
};
inline constexpr std::array<ScannerBand, 19> scanner_band_plan { {
    { "25.0-27.995", "AM", "5" },
    { "28.0-29.680", "NFM", "20" },
    { "29.7-49.990", "NFM", "10" },
    { "50.0-53.980", "NFM", "20" },
    { "54.0-71.950", "WFM", "50" },
    { "72.0-75.995", "FM", "5" },
    { "76.0-87.950", "WFM", "50" },
    { "88.0-107.90", "WFM", "100" },
    { "108.0-136.975", "AM", "25" },
    { "137.0-143.9875", "NFM", "12.5" },
    { "144.0-147.995", "NFM", "5" },
    { "148.0-150.7875", "NFM", "12.5" },
    { "150.8-161.995", "NFM", "5" },
    { "162.0-174.000", "NFM", "12.5" },
    { "174.00-215.95", "WFM", "50" },
    { "216.0-224.980", "NFM", "20" },
    { "225.0-399.950", "AM", "50" },
    { "400.0-956.000", "NFM", "12.5" },
    { "1240-1300", "NFM", "25" },
} };

/// The ten rows of the window: the check box, "From:", "To:", and the list positions.
struct BandPlanRow {
    bool checked = false;
    std::string from;
    std::string to;
    int mode = 0;
    int step = 0;
};
using BandPlanRows = std::array<BandPlanRow, kBandPlanRules>;

/// The rows as the window opens on the stored rules.
BandPlanRows band_plan_rows(const BandPlan& plan);

/// "Apply": From and To normalised (an empty box stays empty) and put in order; a row
/// whose mode and step are both "Auto", or with an empty From or To, is unticked. The
/// rows are changed as shown; the result is the band plan they give, each rule enabled
/// by its box.
BandPlan apply_band_plan_rows(BandPlanRows& rows);

/// The ten lines of "bplan.dat": "enabled,start,end,mode,step".
std::string band_plan_text(const BandPlan& plan);
[[nodiscard]] bool write_band_plan(const std::filesystem::path& file, const BandPlan& plan);

/// "Check Table using Bandplan" on one group of a conventional table: every line whose
/// frequency is not empty or zero gets the band plan's mode and step. Nothing happens
/// in other tables. Returns the lines the band plan was applied to.
int check_table_bandplan(const BandPlan& plan, EditorGrids& grids, int group);

} // namespace kyn
