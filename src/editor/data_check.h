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

/// The check of every group in use (its tab visible) of the grids, in group order.
std::vector<CellChange> check_groups_in_use(EditorGrids& grids, int system_type);

} // namespace kyn
