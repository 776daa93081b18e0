// Undo steps: what a step records, undo and redo of cells, slot counts and group fields,
// and the history's order, limit and merging.
#include "editor/editing_commands.h"
#include "editor/undo_history.h"

#include <gtest/gtest.h>

namespace kyn {
namespace {

// Fixture state: group 1 has 20 slots with frequencies in rows 1 and 2, group 2 has 3 slots, and
// the record's group 2 holds a name and an in-use flag. Each step can therefore show both cell
// changes and field changes.
class UndoSteps : public ::testing::Test {
protected:
    UndoSteps()
    {
        grids.group(1).reshape(20, 13);
        grids.group(1).set_cell(1, 1, "151.1");
        grids.group(1).set_cell(2, 1, "152.2");
        grids.group(2).reshape(3, 13);
        record.groups[2][group_field::name] = "Fire";
        record.groups[2][group_field::in_use] = "1";
    }
    // Builds one step around change. The recorder is made from grids and record before change
    // runs, and finish compares them afterwards, so a group or field that change leaves alone is
    // not in the step.
    EditStep step_of(const std::string& name, const std::function<void()>& change)
    {
        StepRecorder recorder(grids, record);
        recorder.watch_groups(2);
        recorder.watch_fields(2);
        change();
        return recorder.finish(name, grids, record);
    }
    EditorGrids grids;
    SystemRecord record;
};

TEST_F(UndoSteps, RecordsOnlyWhatChangedAndPutsItBack)
{
    const GroupGrid before = grids.group(1);
    // A 3 by 2 block pasted at row 19 of a 20-slot group fills rows 19 to 21. The group grows to
    // 21 slots, and 6 cells are recorded.
    const EditStep step = step_of("Paste", [&] {
        paste_text(grids.group(1), { 19, 19, 1, 1 }, "a\tb\nc\td\ne\tf");
    });
    ASSERT_EQ(step.groups.size(), 1u); // group 2 did not change
    EXPECT_EQ(step.groups[0].slots_before, 20);
    EXPECT_EQ(step.groups[0].slots_after, 21);
    EXPECT_EQ(step.groups[0].cells.size(), 6u);
    // In these tests true is the undo side. step_matches(true) holds right after the change,
    // apply_step(true) puts back the before state, and false then checks and reapplies the after
    // state.
    EXPECT_TRUE(step_matches(step, grids, record, true));

    apply_step(step, grids, record, true);
    EXPECT_EQ(diff_group(1, before, grids.group(1)).cells.size(), 0u);
    EXPECT_EQ(grids.group(1).slots(), 20);
    EXPECT_TRUE(step_matches(step, grids, record, false));
    // Redo brings back the pasted row 21, whose first cell is "e".
    apply_step(step, grids, record, false);
    EXPECT_EQ(grids.group(1).cell(21, 1), "e");
}

TEST_F(UndoSteps, ShrinkingGroupsAndFieldsComeBack)
{
    // One step mixes a shrink from 20 slots to 2 with two field changes, so undo must restore both
    // the slot count and the group fields.
    const EditStep step = step_of("Remove Empty Lines", [&] {
        remove_empty_lines(grids.group(1), SystemKind::Conventional);
        record.groups[2][group_field::name] = "EMS";
        record.groups[2][group_field::in_use] = "0";
    });
    EXPECT_EQ(grids.group(1).slots(), 2);
    ASSERT_TRUE(step.changes_fields());
    apply_step(step, grids, record, true);
    EXPECT_EQ(grids.group(1).slots(), 20);
    EXPECT_EQ(record.groups[2][group_field::name], "Fire");
    // Restoring the fields also restores group 2's tab caption from the name and its visibility
    // from the in-use flag.
    EXPECT_EQ(grids.tab_caption(2), "Fire");
    EXPECT_TRUE(grids.tab_visible(2));
    // Something else changed the group since: the step no longer fits.
    grids.group(1).set_slots(5);
    EXPECT_FALSE(step_matches(step, grids, record, false));
}

TEST_F(UndoSteps, HistoryOrderLimitAndMerging)
{
    UndoHistory history;
    auto typing = [&](const std::string& text) {
        return step_of("Typing", [&] { grids.group(1).set_cell(3, 2, text); });
    };
    // merge_into_last folds the second typing step into the first. One entry remains, with the
    // first step's before ("") and the second step's after ("Fi").
    history.push(typing("F"));
    history.merge_into_last(typing("Fi"));
    EXPECT_EQ(history.size(), 1u);
    ASSERT_EQ(history.next_undo().groups[0].cells.size(), 1u);
    EXPECT_EQ(history.next_undo().groups[0].cells[0].before, "");
    EXPECT_EQ(history.next_undo().groups[0].cells[0].after, "Fi");

    history.push(step_of("Sort", [] {}));
    history.undone();
    EXPECT_TRUE(history.can_redo());
    EXPECT_EQ(history.next_redo().name, "Sort");
    // Count: the merged typing step and "x" remain, because pushing "x" removed the undone "Sort".
    history.push(typing("x")); // a new step drops the undone one
    EXPECT_FALSE(history.can_redo());
    EXPECT_EQ(history.size(), 2u);

    // 300 more pushes pass the limit, so the size is held at kLimit.
    for (int i = 0; i < 300; ++i)
        history.push(typing(std::to_string(i)));
    EXPECT_EQ(history.size(), UndoHistory::kLimit);
    EXPECT_GE(UndoHistory::kLimit, 100u);

    // EditHistories keeps one history per number. Recording a step with no changes adds nothing,
    // and keep_only drops every history whose number fails the predicate.
    EditHistories all;
    all.record(3, typing("y"));
    all.record(4, EditStep { "Nothing", {}, {} });
    EXPECT_EQ(all.of(3).size(), 1u);
    EXPECT_EQ(all.of(4).size(), 0u);
    all.keep_only([](int n) { return n != 3; });
    EXPECT_EQ(all.of(3).size(), 0u);
}

} // namespace
} // namespace kyn
