// Easy Fill and the copy, move and swap of channels and groups.
#include "editor/easy_fill.h"
#include "editor/memory_moves.h"

#include <gtest/gtest.h>

namespace kyn {
namespace {

std::vector<std::string> column(const GroupGrid& grid, int c, int from, int to)
{
    std::vector<std::string> out;
    for (int r = from; r <= to; ++r)
        out.push_back(grid.cell(r, c));
    return out;
}

TEST(EasyFill, FrequencySeries)
{
    struct Case {
        std::string start, step;
        std::vector<std::string> expected;
    };
    for (const Case& c :
        std::vector<Case> { { "400.0000", "12.5", { "400.0000", "400.0125", "400.0250", "400.0375" } },
            { "0400.0000", "Auto", { "400.0000", "400.0050", "400.0100", "400.0150" } },
            { "400", "1", { "400.0000", "400.0050", "400.0100", "400.0150" } }, // below 5 kHz: 5
            { "118.0000", "8.33", { "118.0000", "118.0083", "118.0166", "118.0250" } } }) {
        // The group has 20 lines, more than the four filled, so the fill never has to grow it.
        GroupGrid grid(20, 13);
        EasyFillForm form;
        form.from = "1";
        form.to = "4";
        form.use_frequency = true;
        form.start = c.start;
        form.step = c.step;
        easy_fill(grid, SystemKind::Conventional, form);
        // The step text is streamed on failure so the failing case can be told apart.
        EXPECT_EQ(column(grid, 1, 1, 5),
            (std::vector<std::string> { c.expected[0], c.expected[1], c.expected[2], c.expected[3], "" }))
            << c.step;
    }
}

// easy_fill_span turns the From and To texts into a line span. Blanks give 1..200, reversed bounds
// are put in order (9 and 3 give 3..9), and 0 or 500 are held to 1..200. With a stop frequency the
// end comes from the series. In the last case, 150 and 6 are ordered to start at 6, and 400 to 460
// in 25 kHz steps is 2400 steps, so the end is held at 200.
TEST(EasyFill, RangeRules)
{
    struct Case {
        std::string from, to;
        bool stop;
        std::string stop_at;
        LineSpan expected;
    };
    for (const Case& c : std::vector<Case> { { "", "", false, "", { 1, 200 } },
             { "9", "3", false, "", { 3, 9 } }, { "0", "500", false, "", { 1, 200 } },
             // 400.0000 to 400.1000 in 25 kHz steps: four steps, so lines 5..9.
             { "5", "6", true, "400.1000", { 5, 9 } }, { "150", "6", true, "460.0000", { 6, 200 } } }) {
        EasyFillForm form;
        form.from = c.from;
        form.to = c.to;
        form.use_frequency = true;
        form.start = "400.0000";
        form.step = "25.0";
        form.use_stop = c.stop;
        form.stop = c.stop_at;
        EXPECT_EQ(easy_fill_span(form), c.expected) << c.from << ".." << c.to;
    }
    // Equal first and last lines give the whole group of 30 lines; unequal ones are put in order.
    EXPECT_EQ(easy_fill_preset(4, 4, 30), (LineSpan { 1, 30 }));
    EXPECT_EQ(easy_fill_preset(9, 3, 30), (LineSpan { 3, 9 }));
    // The one value checked here, "20000", gives 3000000, a factor of 150.
    EXPECT_EQ(easy_fill_step_thirds("20000"), 3000000);
}

TEST(EasyFill, TagsTonesAndSwitchesOnlyWhereTicked)
{
    GroupGrid grid(2, 13);
    grid.set_cell(1, 12, "keep");
    EasyFillForm form;
    form.from = "1";
    form.to = "3";
    form.use_tag = true;
    form.tag = "Ch,01";
    form.tag_series = true;
    form.use_tone = true;
    form.tone = "250.3";
    form.tone_increase = true;
    form.use_lockout = true;
    form.lockout = "On";
    form.use_mode = true;
    form.mode = "NFM";
    easy_fill(grid, SystemKind::Conventional, form);
    EXPECT_EQ(grid.slots(), 3); // the group grew to the last line
    EXPECT_EQ(column(grid, 2, 1, 3), (std::vector<std::string> { "Ch_1", "Ch_2", "Ch_3" }));
    // The tone list runs on from the last CTCSS tone into the DCS codes.
    EXPECT_EQ(column(grid, 4, 1, 3), (std::vector<std::string> { "250.3", "254.1", "023" }));
    EXPECT_EQ(column(grid, 3, 1, 3), (std::vector<std::string> { "On", "On", "On" }));
    EXPECT_EQ(column(grid, 10, 1, 3), (std::vector<std::string> { "NFM", "NFM", "NFM" }));
    // use_frequency was never set, so column 1 stays empty. Column 12's "keep" and column 5 show
    // that columns outside the ticked fields are not touched.
    EXPECT_EQ(column(grid, 1, 1, 3), (std::vector<std::string> { "", "", "" }));
    EXPECT_EQ(grid.cell(1, 12), "keep");
    EXPECT_EQ(grid.cell(1, 5), "");
}

/// A group of `slots` lines numbered "<tag>-<line>" in column 1.
GroupGrid numbered(int slots, const std::string& tag)
{
    GroupGrid grid(slots, 13);
    // Line r gets "<tag>-<r>" in column 1, so each cell names both its source group and its
    // original line.
    for (int r = 1; r <= slots; ++r)
        grid.set_cell(r, 1, tag + "-" + std::to_string(r));
    return grid;
}

TEST(MemoryMoves, GroupsCarryTheirSlotCounts)
{
    struct Case {
        MemoryOp op;
        int from_slots_after, to_slots_after;
        std::string from_last, to_last;
    };
    for (const Case& c : std::vector<Case> { { MemoryOp::Copy, 60, 60, "A-60", "A-60" },
             { MemoryOp::Move, 60, 60, "", "A-60" }, { MemoryOp::Swap, 20, 60, "B-20", "A-60" } }) {
        EditorGrids grids;
        SystemRecord record;
        grids.group(1) = numbered(60, "A");
        grids.group(2) = numbered(20, "B");
        record.groups[1][group_field::name] = "Sixty";
        record.groups[2][group_field::name] = "Twenty";
        // The last argument is true for Move and Swap only. With Copy it is false, and the target
        // keeps its own name, "Twenty".
        apply_groups(grids, record, 1, 2, c.op, c.op != MemoryOp::Copy);
        EXPECT_EQ(grids.group(1).slots(), c.from_slots_after);
        EXPECT_EQ(grids.group(2).slots(), c.to_slots_after);
        EXPECT_EQ(grids.group(1).cell(grids.group(1).slots(), 1), c.from_last);
        EXPECT_EQ(grids.group(2).cell(60, 1), c.to_last);
        EXPECT_EQ(grids.group(2).cell(60, 0), "60");
        // Swap exchanges the names in the record, and the target's tab caption follows the name it
        // received.
        if (c.op == MemoryOp::Swap) {
            EXPECT_EQ(record.groups[1][group_field::name], "Twenty");
            EXPECT_EQ(grids.tab_caption(2), "Sixty");
        } else if (c.op == MemoryOp::Move) {
            EXPECT_EQ(record.groups[2][group_field::name], "Sixty");
        } else {
            EXPECT_EQ(record.groups[2][group_field::name], "Twenty"); // without the tag
        }
    }
}

// With the flag false, only group 1's three lines are listed; with it true, groups 1 and 2 give 3
// + 2 = 5 entries. An entry joins the line number, column 1 and column 2. A line whose column 1 is
// empty reads "Empty". In the all-groups form each entry has a "Group n" prefix, and an empty name
// leaves a trailing " - ".
TEST(MemoryMoves, ChannelsAndTheirLists)
{
    EditorGrids grids;
    grids.group(1) = numbered(3, "A");
    grids.group(1).set_cell(2, 2, "Fire");
    grids.group(1).set_cell(3, 1, "");
    grids.group(2) = numbered(2, "B");
    const auto mine = channel_choices(grids, SystemKind::Conventional, false, 1, { 1, 2 });
    ASSERT_EQ(mine.size(), 3u);
    EXPECT_EQ(mine[1].text, "2 : A-2 - Fire");
    EXPECT_EQ(mine[2].text, "3 : Empty");
    const auto all = channel_choices(grids, SystemKind::Conventional, true, 1, { 1, 2 });
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[4].text, "Group 2 - 2 - B-2 - ");

    apply_channels(grids, all[1], all[4], MemoryOp::Swap);
    EXPECT_EQ(grids.group(1).cell(2, 1), "B-2");
    EXPECT_EQ(grids.group(2).cell(2, 2), "Fire");
    apply_channels(grids, all[0], all[3], MemoryOp::Move);
    EXPECT_EQ(grids.group(2).cell(1, 1), "A-1");
    EXPECT_EQ(grids.group(1).cell(1, 1), "");
    apply_channels(grids, all[3], all[3], MemoryOp::Move); // the same line: nothing
    EXPECT_EQ(grids.group(2).cell(1, 1), "A-1");
}

} // namespace
} // namespace kyn
