/*
 * Builds the channel and group lists of the memory dialogs and carries out the chosen copy, move
 * or swap on the editor grids. Lines travel as vectors of data-column texts: line_of reads one,
 * and a row past the slot count reads as all empty. set_line writes one, ignores rows outside the
 * slots and fills missing cells with empty text.
 */
#include "editor/memory_moves.h"

#include "editor/column_layout.h"

#include <utility>

namespace kyn {

namespace {

std::vector<std::string> line_of(const GroupGrid& grid, int row)
{
    std::vector<std::string> line;
    for (int c = 1; c < grid.columns(); ++c)
        line.push_back(row <= grid.slots() ? grid.cell(row, c) : std::string());
    return line;
}

void set_line(GroupGrid& grid, int row, const std::vector<std::string>& line)
{
    if (row < 1 || row > grid.slots())
        return;
    // Because missing entries become "", passing an empty vector clears the line.
    for (int c = 1; c < grid.columns(); ++c)
        grid.set_cell(row, c,
            static_cast<std::size_t>(c - 1) < line.size() ? line[static_cast<std::size_t>(c - 1)] : "");
}

} // namespace

std::vector<ChannelChoice> channel_choices(const EditorGrids& grids, SystemKind kind, bool all_groups,
    int current_group, const std::vector<int>& groups_in_use)
{
    const int name = column_of(kind, ColumnKind::Name);
    std::vector<ChannelChoice> list;
    // Group numbers outside 1..kEditorGroups are skipped. Every slot line is listed, empty ones
    // too, and only the single-group form marks them "Empty".
    const std::vector<int> groups = all_groups ? groups_in_use : std::vector<int> { current_group };
    for (int g : groups) {
        if (g < 1 || g > kEditorGroups)
            continue;
        const GroupGrid& grid = grids.group(g);
        for (int r = 1; r <= grid.slots(); ++r) {
            const std::string& freq = grid.cell(r, 1);
            const std::string line = std::to_string(r);
            std::string text;
            if (all_groups)
                text
                    = "Group " + std::to_string(g) + " - " + line + " - " + freq + " - " + grid.cell(r, name);
            else if (freq.empty())
                text = line + " : Empty";
            else
                text = line + " : " + freq + " - " + grid.cell(r, name);
            list.push_back({ g, r, std::move(text) });
        }
    }
    return list;
}

void apply_channels(EditorGrids& grids, const ChannelChoice& from, const ChannelChoice& to, MemoryOp op)
{
    if (from.group == to.group && from.line == to.line)
        return;
    GroupGrid& source = grids.group(from.group);
    GroupGrid& target = grids.group(to.group);
    // Both lines are read before anything is written. A swap of two lines of one group, where
    // source and target are the same grid, therefore still exchanges them.
    const auto moving = line_of(source, from.line);
    const auto replaced = line_of(target, to.line);
    set_line(target, to.line, moving);
    if (op == MemoryOp::Move)
        set_line(source, from.line, {});
    else if (op == MemoryOp::Swap)
        set_line(source, from.line, replaced);
}

std::vector<GroupChoice> group_choices(const SystemRecord& record, const std::vector<int>& groups_in_use)
{
    std::vector<GroupChoice> list;
    for (int g : groups_in_use)
        list.push_back(
            { g, std::to_string(g) + " : " + record.groups[static_cast<std::size_t>(g)][group_field::name] });
    return list;
}

void apply_groups(EditorGrids& grids, SystemRecord& record, int from, int to, MemoryOp op, bool with_name)
{
    if (from == to || from < 1 || to < 1 || from > kEditorGroups || to > kEditorGroups)
        return;
    GroupGrid& source = grids.group(from);
    GroupGrid& target = grids.group(to);
    auto& source_name = record.groups[static_cast<std::size_t>(from)][group_field::name];
    auto& target_name = record.groups[static_cast<std::size_t>(to)][group_field::name];
    if (op == MemoryOp::Swap) {
        // Swap exchanges the whole grid objects, so the slot counts go with the lines.
        std::swap(source, target);
        if (with_name)
            std::swap(source_name, target_name);
    } else {
        // The target is assigned before the source is cleared, so Move keeps the lines. The
        // source's name is not cleared by Move.
        target = source;
        if (op == MemoryOp::Move)
            source.clear_cells();
        if (with_name)
            target_name = source_name;
    }
    // Both captions are set from the names after the change, which covers Copy, Move and Swap
    // alike.
    if (with_name) {
        grids.set_tab_caption(from, source_name);
        grids.set_tab_caption(to, target_name);
    }
}

} // namespace kyn
