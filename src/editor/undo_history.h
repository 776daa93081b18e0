#pragma once
// Undo and redo of the system editor. A step records only what it changed: the cells of
// each group it touched (text before and after), a changed slot count, and changed fields
// of the group table (name, quick key, lockout, in use). Each open system keeps its own
// history, so switching systems and saving leave it alone.
//
// Recording a step from any window (the group setup window does it this way):
//
//     StepRecorder recorder(ws.grids(), ws.system(n));
//     recorder.watch_group(g);          // before changing the cells of group g
//     recorder.watch_fields(g);         // before changing group g's group-table fields
//     ... change the grids and the group table ...
//     histories.record(n, recorder.finish("Group Setup", ws.grids(), ws.system(n)));
//
// `finish` keeps only what differs, so an unchanged watch costs nothing in the history;
// `record` ignores an empty step. A window beside the system editor hands its step to
// `system_editor->commands()->record_step(n, step)` (ui/editor_commands.h), which adds it
// to system n's history and redraws the shown group, the tabs and the tree.
#include "core/group_grid.h"
#include "core/system_tables.h"

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace kyn {

/// One cell of a group: its text before and after the step.
struct CellEdit {
    int row = 0;
    int column = 0;
    std::string before;
    std::string after;
    bool operator==(const CellEdit&) const = default;
};

/// What a step changed in one group's grid.
struct GroupEdit {
    int group = 0;
    int slots_before = 0;
    int slots_after = 0;
    std::vector<CellEdit> cells;
};

/// One field of the group table (group_field::name .. in_use).
struct FieldEdit {
    int group = 0;
    int field = 0;
    std::string before;
    std::string after;
};

/// One undoable step, named after its command ("Paste", "Sort", "Typing"...).
struct EditStep {
    std::string name;
    std::vector<GroupEdit> groups;
    std::vector<FieldEdit> fields;
    bool empty() const { return groups.empty() && fields.empty(); }
    /// True when the step changed group-table fields (the tabs and the tree follow them).
    bool changes_fields() const { return !fields.empty(); }
};

/// Takes the state of the watched groups before a change and the difference after it.
class StepRecorder {
public:
    StepRecorder(const EditorGrids& grids, const SystemRecord& record);

    /// Remembers group g's cells and slot count (once; a second call changes nothing).
    void watch_group(int g);
    /// Remembers group g's group-table fields 1..5.
    void watch_fields(int g);
    /// Every group of 1..count.
    void watch_groups(int count);

    /// The step: every watched cell, slot count and field that now differs.
    EditStep finish(std::string name, const EditorGrids& grids, const SystemRecord& record) const;

private:
    const EditorGrids& m_grids;
    const SystemRecord& m_record;
    std::map<int, GroupGrid> m_cells;
    std::map<int, GroupRecord> m_fields;
};

/// The difference between two states of one group (rows past a grid's slots count as "").
GroupEdit diff_group(int group, const GroupGrid& before, const GroupGrid& after);

/// True when the grids and fields hold what the step left (its "after" side), so that it
/// can be undone; false when something else changed them since.
bool step_matches(const EditStep& step, const EditorGrids& grids, const SystemRecord& record, bool after);

/// Puts the "before" side of a step back (undo) or the "after" side again (redo). Tab
/// captions and tab visibility follow the name and in-use fields.
void apply_step(const EditStep& step, EditorGrids& grids, SystemRecord& record, bool undo);

/// The steps of one system: undo goes back, redo forward; a new step drops the steps
/// that were undone. The oldest steps go past the limit.
class UndoHistory {
public:
    static constexpr std::size_t kLimit = 200;

    void push(EditStep step);
    bool can_undo() const { return m_done > 0; }
    bool can_redo() const { return m_done < m_steps.size(); }
    /// The step the next undo (redo) takes; only when can_undo (can_redo).
    const EditStep& next_undo() const { return m_steps[m_done - 1]; }
    const EditStep& next_redo() const { return m_steps[m_done]; }
    /// Moves the position after the step was applied.
    void undone() { --m_done; }
    void redone() { ++m_done; }
    /// Merges a step into the last one (typing into one cell is one step); the last step
    /// must be the newest (nothing undone).
    void merge_into_last(const EditStep& step);
    std::size_t size() const { return m_steps.size(); }
    std::size_t position() const { return m_done; }
    void clear()
    {
        m_steps.clear();
        m_done = 0;
    }

private:
    std::deque<EditStep> m_steps;
    std::size_t m_done = 0;
};

/// One history per open system, by system index.
class EditHistories {
public:
    UndoHistory& of(int system) { return m_histories[system]; }
    /// Adds a step to system n's history; an empty step is dropped.
    void record(int system, EditStep step)
    {
        if (!step.empty())
            m_histories[system].push(std::move(step));
    }
    /// A closed system's history goes (its index may be taken by another system).
    void forget(int system) { m_histories.erase(system); }
    /// Keeps only the systems for which `open` says true.
    template <typename Open> void keep_only(Open open)
    {
        for (auto it = m_histories.begin(); it != m_histories.end();)
            it = open(it->first) ? std::next(it) : m_histories.erase(it);
    }

private:
    std::map<int, UndoHistory> m_histories;
};

} // namespace kyn
