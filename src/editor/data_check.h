#pragma once
// The data check of a group (`check_memtab`): lines without a usable frequency or ID are
// cleared, every other cell is brought to the canonical text of its column. It runs
// when a group is left, before saving, printing and sending, and from "Check Data In
// Table".
#include "core/group_grid.h"
#include "core/system_kind.h"

#include <string>
#include <string_view>
#include <vector>

namespace kyn {

/// One cell the check changed; `line` and `column` are grid rows and columns (1-based).
struct CellChange {
    int group = 0;
    int line = 0;
    int column = 0;
    std::string old_text;
    std::string new_text;
    bool operator==(const CellChange&) const = default;
};

/// The Alert values the check keeps: "Off", "On" (what the editor enters) and "1".."9"
/// (what the scanner may report), so that a scanner's value survives the round trip.
bool is_kept_alert(std::string_view text);

/// `check_memtab` on one group: returns every changed cell in line and column order.
/// `system_type` is system parameter 10 (the trunked ID rules depend on it).
std::vector<CellChange> check_memtab(GroupGrid& grid, SystemKind kind, int system_type, int group);

/// One group's records as a read from the scanner brought them (12 or 7 values each), in
/// the form the check leaves them ("0151.8125" becomes "151.8125", an empty Alert Level
/// "Auto"), so that a system just read holds what leaving its groups would leave. A race
/// line keeps the name the scanner gave it: the check names it after its frequency only
/// when the user leaves that car.
std::vector<std::vector<std::string>> checked_records(
    std::vector<std::vector<std::string>> records, SystemKind kind, int system_type);

/// The check of every group in use (its tab visible) of the grids, in group order.
std::vector<CellChange> check_groups_in_use(EditorGrids& grids, int system_type);

} // namespace kyn
