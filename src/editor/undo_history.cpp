/*
 * Records editor changes as differences and plays them back or forward. StepRecorder copies each
 * watched group's grid and group-table row once, before a change; finish compares those copies
 * with the current state and keeps only the cells, slot counts and fields that differ.
 * step_matches checks that the grids and record still hold one side of a step, and apply_step
 * writes one side back and keeps tab captions and visibility in line with the name and in-use
 * fields. UndoHistory keeps the steps in a deque, and m_done splits the done steps (before it)
 * from the undone ones (from it on).
 */
#include "editor/undo_history.h"

#include <algorithm>

namespace kyn {

namespace {

// Rows past the grid's slot count and columns past its width read as "", so two grids of different
// size still compare cell by cell. For example, a grid of 10 slots gives "" for row 11. The static
// string lets the function return a reference that outlives the call.
const std::string& cell_or_empty(const GroupGrid& grid, int row, int column)
{
    static const std::string none;
    if (row > grid.slots() || column >= grid.columns())
        return none;
    return grid.cell(row, column);
}

// The group-table fields finish compares, from name through in_use inclusive.
constexpr int kFirstField = group_field::name;
constexpr int kLastField = group_field::in_use;

} // namespace

// Compares rows 1 up to the larger slot count and columns 1 up to the wider grid's last column;
// column 0 is never compared. For example, with 10 slots before and 12 after, rows 11 and 12
// compare "" with their new text, so only non-empty new cells are recorded there.
GroupEdit diff_group(int group, const GroupGrid& before, const GroupGrid& after)
{
    // Both slot counts are stored even when no cell differs, so a slot change alone still makes a
    // non-empty edit in finish.
    GroupEdit edit { group, before.slots(), after.slots(), {} };
    const int rows = std::max(before.slots(), after.slots());
    const int columns = std::max(before.columns(), after.columns());
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c < columns; ++c) {
            const std::string& old_text = cell_or_empty(before, r, c);
            const std::string& new_text = cell_or_empty(after, r, c);
            if (old_text != new_text)
                edit.cells.push_back({ r, c, old_text, new_text });
        }
    return edit;
}

// Keeps references to the live grids and record; watch_group and watch_fields copy from them at
// the time of the call, so they must be called before the change.
StepRecorder::StepRecorder(const EditorGrids& grids, const SystemRecord& record)
    : m_grids(grids)
    , m_record(record)
{
}

void StepRecorder::watch_group(int g)
{
    // Only the first watch of a group takes a copy, so a later call after a partial change still
    // keeps the earliest state. Numbers outside 1..kEditorGroups are ignored.
    if (g >= 1 && g <= kEditorGroups && !m_cells.contains(g))
        m_cells.emplace(g, m_grids.group(g));
}

void StepRecorder::watch_fields(int g)
{
    if (g >= 1 && g < kGroupSlots && !m_fields.contains(g))
        m_fields.emplace(g, m_record.groups[static_cast<std::size_t>(g)]);
}

void StepRecorder::watch_groups(int count)
{
    for (int g = 1; g <= count; ++g)
        watch_group(g);
}

EditStep StepRecorder::finish(std::string name, const EditorGrids& grids, const SystemRecord& record) const
{
    EditStep step { std::move(name), {}, {} };
    // A watched group enters the step only when a cell or its slot count changed, so watching an
    // untouched group adds nothing.
    for (const auto& [g, before] : m_cells) {
        GroupEdit edit = diff_group(g, before, grids.group(g));
        if (!edit.cells.empty() || edit.slots_before != edit.slots_after)
            step.groups.push_back(std::move(edit));
    }
    for (const auto& [g, before] : m_fields)
        for (int f = kFirstField; f <= kLastField; ++f) {
            const auto& now = record.groups[static_cast<std::size_t>(g)][static_cast<std::size_t>(f)];
            if (before[static_cast<std::size_t>(f)] != now)
                step.fields.push_back({ g, f, before[static_cast<std::size_t>(f)], now });
        }
    return step;
}

// Compares each recorded slot count, cell and field with the side that after selects and stops at
// the first difference. Cells the step does not list are not looked at.
bool step_matches(const EditStep& step, const EditorGrids& grids, const SystemRecord& record, bool after)
{
    for (const GroupEdit& edit : step.groups) {
        const GroupGrid& grid = grids.group(edit.group);
        if (grid.slots() != (after ? edit.slots_after : edit.slots_before))
            return false;
        for (const CellEdit& cell : edit.cells)
            if (cell_or_empty(grid, cell.row, cell.column) != (after ? cell.after : cell.before))
                return false;
    }
    for (const FieldEdit& field : step.fields)
        if (record.groups[static_cast<std::size_t>(field.group)][static_cast<std::size_t>(field.field)]
            != (after ? field.after : field.before))
            return false;
    return true;
}

void apply_step(const EditStep& step, EditorGrids& grids, SystemRecord& record, bool undo)
{
    for (const GroupEdit& edit : step.groups) {
        GroupGrid& grid = grids.group(edit.group);
        // The slot count is set before the cells so that rows inside the new count can be written.
        // Cells past it are skipped: undoing a step that grew a group from 10 to 12 slots sets 10
        // slots and writes nothing to rows 11 and 12.
        grid.set_slots(undo ? edit.slots_before : edit.slots_after);
        for (const CellEdit& cell : edit.cells)
            if (cell.row <= grid.slots() && cell.column < grid.columns())
                grid.set_cell(cell.row, cell.column, undo ? cell.before : cell.after);
    }
    for (const FieldEdit& field : step.fields) {
        const std::string& text = undo ? field.before : field.after;
        record.groups[static_cast<std::size_t>(field.group)][static_cast<std::size_t>(field.field)] = text;
        // Groups past kEditorGroups have only a group-table row and no tab to update.
        if (field.group > kEditorGroups)
            continue;
        if (field.field == group_field::name)
            grids.set_tab_caption(field.group, text);
        else if (field.field == group_field::in_use)
            grids.set_tab_visible(field.group, text == "1");
    }
}

// Drops the undone steps first. For example, with 5 steps and m_done 3, steps 4 and 5 go and the
// new step becomes the 4th with m_done 4. At kLimit steps a push removes the oldest, and m_done
// stays at the end.
void UndoHistory::push(EditStep step)
{
    m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(m_done), m_steps.end());
    m_steps.push_back(std::move(step));
    while (m_steps.size() > kLimit)
        m_steps.pop_front();
    m_done = m_steps.size();
}

void UndoHistory::merge_into_last(const EditStep& step)
{
    // When nothing is recorded yet, or some step is undone, the step is pushed as a new one
    // instead.
    if (m_steps.empty() || m_done != m_steps.size()) {
        push(step);
        return;
    }
    EditStep& last = m_steps.back();
    for (const GroupEdit& edit : step.groups) {
        auto same = std::find_if(last.groups.begin(), last.groups.end(),
            [&](const GroupEdit& e) { return e.group == edit.group; });
        if (same == last.groups.end()) {
            last.groups.push_back(edit);
            continue;
        }
        // The group's slots_before and each known cell's before stay from the older step. For
        // example, typing "a" and then "ab" into cell (3,2) merges into one edit from "" to "ab".
        same->slots_after = edit.slots_after;
        for (const CellEdit& cell : edit.cells) {
            auto known = std::find_if(same->cells.begin(), same->cells.end(),
                [&](const CellEdit& c) { return c.row == cell.row && c.column == cell.column; });
            if (known == same->cells.end())
                same->cells.push_back(cell);
            else
                known->after = cell.after;
        }
    }
    // Field edits are appended, not merged, so the same field can appear more than once in a step.
    for (const FieldEdit& field : step.fields)
        last.fields.push_back(field);
}

} // namespace kyn
