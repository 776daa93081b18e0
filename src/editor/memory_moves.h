#pragma once
// Copy, move and swap of channels and of whole groups ("Edit Memory Data", "Edit
// Groups"). A group carries its slot count: a copied or moved group's lines arrive with
// the From group's slot count, and a swap exchanges the slot counts with the lines, so
// no line is cut off by the other group's smaller count.
#include "core/group_grid.h"
#include "core/system_kind.h"
#include "core/system_tables.h"

#include <string>
#include <vector>

namespace kyn {

enum class MemoryOp { Copy, Move, Swap };

/// One entry of a channel list.
struct ChannelChoice {
    int group = 0;
    int line = 0;
    std::string text;
};

/// The channel lists: every line of the current group ("12 : 151.8125 - Fire" or
/// "12 : Empty"), or every line of every group in use ("Group 3 - 12 - 151.8125 - Fire").
std::vector<ChannelChoice> channel_choices(const EditorGrids& grids, SystemKind kind, bool all_groups,
    int current_group, const std::vector<int>& groups_in_use);

/// Copy writes the whole From line over the To line, Move then clears the From line, Swap
/// exchanges them. The same line in both does nothing.
void apply_channels(EditorGrids& grids, const ChannelChoice& from, const ChannelChoice& to, MemoryOp op);

/// One entry of a group list.
struct GroupChoice {
    int group = 0;
    std::string text;
};

/// The group lists: the groups in use as "3 : Police".
std::vector<GroupChoice> group_choices(const SystemRecord& record, const std::vector<int>& groups_in_use);

/// Copy gives the To group every line and the slot count of the From group; Move does so
/// and then clears the From group's lines; Swap exchanges the lines and the slot counts.
/// With `with_name` the group name goes along (copied, or exchanged by Swap), tab
/// captions included. The same group in both does nothing.
void apply_groups(EditorGrids& grids, SystemRecord& record, int from, int to, MemoryOp op, bool with_name);

} // namespace kyn
