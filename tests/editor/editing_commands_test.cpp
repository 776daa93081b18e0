// The editing commands on grids: the clipboard, lines, filling, names, sorting,
// duplicates and find and replace.
#include "editor/editing_commands.h"

#include <gtest/gtest.h>

namespace kyn {
namespace {

// These column counts include column 0, which the tests read as the line number. A 13-column grid
// therefore holds data in columns 1 to 12.
constexpr int kConvColumns = 13;
constexpr int kTrunkColumns = 8;

/// A conventional group whose lines hold "frequency|name" pairs.
GroupGrid group_of(
    int slots, std::vector<std::pair<std::string, std::string>> lines, int columns = kConvColumns)
{
    // Line i+1 gets pair i. Lines past the list stay empty, so slots may exceed the data to leave
    // blank lines for the tests.
    GroupGrid grid(slots, columns);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        grid.set_cell(static_cast<int>(i) + 1, 1, lines[i].first);
        grid.set_cell(static_cast<int>(i) + 1, 2, lines[i].second);
    }
    return grid;
}

// Reads column c over every current slot, so the vector's size also checks the slot count.
std::vector<std::string> column(const GroupGrid& grid, int c)
{
    std::vector<std::string> out;
    for (int r = 1; r <= grid.slots(); ++r)
        out.push_back(grid.cell(r, c));
    return out;
}

TEST(Clipboard, CopyWritesTabsAndLineEndsAndPasteReadsThemBack)
{
    GroupGrid grid = group_of(4, { { "151.8125", "Fire" }, { "453.1250", "Police" } });
    const std::string text = copy_cells(grid, { 1, 2, 1, 2 });
    EXPECT_EQ(text, "151.8125\tFire\n453.1250\tPolice");
    GroupGrid other(4, kConvColumns);
    ASSERT_TRUE(paste_text(other, { 3, 3, 1, 1 }, text));
    EXPECT_EQ(other.cell(3, 1), "151.8125");
    EXPECT_EQ(other.cell(4, 2), "Police");
    EXPECT_EQ(copy_cells(GroupGrid(4, kConvColumns), { 1, 1, 1, 1 }), "");
}

// A trailing line end adds no empty row, whether it is "\r\n", "\n" or "\r". columns counts the
// tab-separated cells, for example 3 for "a\tb\tc".
TEST(Clipboard, BlockSizeFromEveryKindOfLineEnd)
{
    struct Case {
        std::string text;
        std::size_t rows;
        int columns;
    };
    for (const Case& c :
        std::vector<Case> { { "a\tb\r\nc\td\r\n", 2, 2 }, // a spreadsheet on the system this came from
            { "a\tb\nc\td\n", 2, 2 }, // a spreadsheet on this desktop
            { "a\tb\rc\td", 2, 2 }, // the editor's own form
            { "a\tb\tc", 1, 3 }, { "x", 1, 1 } }) {
        const PasteBlock block = parse_clipboard(c.text);
        EXPECT_EQ(block.rows.size(), c.rows) << c.text;
        EXPECT_EQ(block.columns, c.columns) << c.text;
    }
    // Characters above 122 go: "|", "~" and every accented letter.
    EXPECT_EQ(parse_clipboard("Caf\xe9|~x").rows[0][0], "Cafx");
}

TEST(Clipboard, ASingleValueFillsTheSelectionDown)
{
    GroupGrid grid = group_of(6, { { "1", "" }, { "2", "" }, { "3", "" }, { "4", "" } });
    ASSERT_TRUE(paste_text(grid, { 2, 4, 2, 2 }, "Tower\r\n"));
    EXPECT_EQ(column(grid, 2), (std::vector<std::string> { "", "Tower", "Tower", "Tower", "", "" }));
    EXPECT_EQ(column(grid, 1)[1], "2"); // column 1 not selected: untouched
    EXPECT_FALSE(paste_text(grid, { 1, 1, 1, 1 }, ""));
}

TEST(Clipboard, ABlockGrowsTheGroupAndDropsWhatDoesNotFit)
{
    std::string three_lines;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 13; ++c) // one column more than the layout holds
            three_lines += (c ? "\t" : "") + std::to_string(r) + "-" + std::to_string(c);
        three_lines += "\r\n";
    }
    GroupGrid full(200, kConvColumns);
    ASSERT_TRUE(paste_text(full, { 199, 199, 1, 1 }, three_lines));
    EXPECT_EQ(full.slots(), 200);
    EXPECT_EQ(full.cell(199, 1), "0-0");
    EXPECT_EQ(full.cell(200, 12), "1-11");

    GroupGrid small(20, kConvColumns);
    ASSERT_TRUE(paste_text(small, { 19, 19, 2, 2 }, three_lines));
    EXPECT_EQ(small.slots(), 21);
    EXPECT_EQ(small.cell(21, 2), "2-0");
    EXPECT_EQ(small.cell(21, 12), "2-10"); // the block's 12th and 13th cells fall off the edge
    EXPECT_EQ(small.cell(21, 0), "21");
}

// Each frequency is listed once, in the order it first appears, so the second 154.4300 adds
// nothing. "155", "12.5" and "0.0" yield nothing.
TEST(PasteFrequencies, PicksFrequenciesOutOfText)
{
    struct Case {
        std::string text;
        std::vector<std::string> found;
    };
    for (const Case& c :
        std::vector<Case> { // Both 151.4 and 151.4000 are the CTCSS tone 151.4; 453.125 is taken.
            { "151.4000 151.4 453.125", { "453.125" } },
            { "Dispatch: 154.4300 MHz, 155.1000/PL 100.0 again 154.4300", { "154.4300", "155.1000" } },
            { "155 and 12.5 and 0.0", {} }, { "Fire-Tac1\t460.5750\r\n", { "460.5750" } } })
        EXPECT_EQ(frequencies_in_text(c.text), c.found) << c.text;
}

TEST(PasteFrequencies, WritesColumnOneDownwardAndGrows)
{
    GroupGrid grid = group_of(3, { { "1", "Keep" } });
    EXPECT_EQ(paste_frequencies(grid, 2, "460.1 460.2 460.3 460.4"), 4);
    EXPECT_EQ(grid.slots(), 5);
    EXPECT_EQ(column(grid, 1), (std::vector<std::string> { "1", "460.1", "460.2", "460.3", "460.4" }));
    EXPECT_EQ(grid.cell(1, 2), "Keep");
    GroupGrid full(200, kConvColumns);
    EXPECT_EQ(paste_frequencies(full, 199, "460.1 460.2 460.3"), 2);
}

TEST(Lines, InsertRemoveShiftAndClear)
{
    GroupGrid grid(198, kConvColumns);
    for (int r = 1; r <= 198; ++r)
        grid.set_cell(r, 1, std::to_string(r));
    insert_lines(grid, 1, 5);
    EXPECT_EQ(grid.slots(), 200);
    EXPECT_EQ(grid.cell(5, 1), "");
    EXPECT_EQ(grid.cell(6, 1), "1");
    EXPECT_EQ(grid.cell(200, 1), "195"); // 196..198 fell off the end
    EXPECT_EQ(grid.cell(200, 0), "200");

    remove_lines(grid, 1, 5);
    EXPECT_EQ(grid.slots(), 200);
    EXPECT_EQ(grid.cell(1, 1), "1");
    EXPECT_EQ(grid.cell(195, 1), "195");
    EXPECT_EQ(grid.cell(196, 1), "");

    EXPECT_TRUE(shift_line(grid, 2, -1));
    EXPECT_EQ(grid.cell(1, 1), "2");
    EXPECT_FALSE(shift_line(grid, 1, -1));
    EXPECT_FALSE(shift_line(grid, 200, 1));

    clear_lines(grid, 1, 2);
    EXPECT_EQ(grid.cell(2, 1), "");
    EXPECT_EQ(grid.cell(3, 1), "3");
}

TEST(Lines, ClearLockoutLinesClearsOnlyLockedLines)
{
    GroupGrid grid = group_of(3, { { "1", "a" }, { "2", "b" } });
    grid.set_cell(2, 3, "On");
    grid.set_cell(1, 3, "Off");
    clear_lockout_lines(grid, SystemKind::Conventional);
    EXPECT_EQ(grid.cell(1, 2), "a");
    EXPECT_EQ(grid.cell(2, 1), "");
    EXPECT_EQ(grid.cell(2, 3), "");
}

// Empty lines are dropped and the group shrinks to the lines that remain: two in the conventional
// case, two in the trunked one. When every line is empty, as in "none", it returns false and the
// grid keeps its 10 slots and the name "x".
TEST(Lines, RemoveEmptyLinesAndCleanUp)
{
    // A zero frequency is an empty line in a conventional group, a text in a trunked one.
    GroupGrid conv = group_of(10, { { "", "x" }, { "151.1", "a" }, { "0.000", "y" }, { "152.2", "b" } });
    ASSERT_TRUE(remove_empty_lines(conv, SystemKind::Conventional));
    EXPECT_EQ(conv.slots(), 2);
    EXPECT_EQ(column(conv, 2), (std::vector<std::string> { "a", "b" }));

    GroupGrid trunk = group_of(10, { { "", "x" }, { "0", "zero" }, { "16001", "id" } }, kTrunkColumns);
    ASSERT_TRUE(remove_empty_lines(trunk, SystemKind::Trunked));
    EXPECT_EQ(column(trunk, 1), (std::vector<std::string> { "0", "16001" }));

    GroupGrid none = group_of(10, { { "", "x" } });
    EXPECT_FALSE(remove_empty_lines(none, SystemKind::Conventional));
    EXPECT_EQ(none.slots(), 10);
    EXPECT_EQ(none.cell(1, 2), "x");

    GroupGrid gaps = group_of(20, { { "1", "" }, { "", "" }, { "3", "" } });
    clean_up(gaps);
    EXPECT_EQ(gaps.slots(), 3);
    GroupGrid blank(20, kConvColumns);
    clean_up(blank);
    EXPECT_EQ(blank.slots(), 1);
    // From one slot the first call reaches 0 and the second fails, so the group cannot drop below
    // zero lines.
    EXPECT_FALSE(change_slots(blank, -1) && change_slots(blank, -1));
    EXPECT_EQ(blank.slots(), 0);
}

TEST(Filling, FillDownAndFillSeries)
{
    GroupGrid grid = group_of(5, { { "151.1", "Unit 09" }, { "", "" }, { "", "" } });
    fill_down(grid, { 1, 3, 1, 1 });
    EXPECT_EQ(column(grid, 1), (std::vector<std::string> { "151.1", "151.1", "151.1", "", "" }));
    ASSERT_TRUE(fill_series(grid, SystemKind::Conventional, { 1, 4, 2, 2 }));
    EXPECT_EQ(column(grid, 2), (std::vector<std::string> { "Unit 09", "Unit 10", "Unit 11", "Unit 12", "" }));
    EXPECT_FALSE(fill_series(grid, SystemKind::Conventional, { 1, 4, 1, 1 })); // not the Name column
    EXPECT_FALSE(fill_series(grid, SystemKind::Conventional, { 1, 4, 1, 2 })); // two columns
    grid.set_cell(5, 2, "Tower");
    EXPECT_FALSE(fill_series(grid, SystemKind::Conventional, { 5, 5, 2, 2 }));

    // At most six trailing digits count.
    const auto start = series_start("A12345678 ");
    // The trailing space is ignored, and any digits before the last six stay in head.
    ASSERT_TRUE(start);
    EXPECT_EQ(start->head, "A12");
    EXPECT_EQ(start->number, 345678);
}

// Left trims spaces and cuts to 16 characters. Center pads the left only, by half the room left in
// 16 characters, with .5 going to the even number, as the case comments trace. ABCD has 12 spare
// characters, so it gets 6 spaces. A 16-character name and an empty name come back unchanged.
TEST(Names, Justification)
{
    struct Case {
        std::string name;
        Justify how;
        std::string expected;
    };
    for (const Case& c : std::vector<Case> { { "  Fire Dispatch  ", Justify::Left, "Fire Dispatch" },
             { "ABCDEFGHIJKLMNOPQRS", Justify::Left, "ABCDEFGHIJKLMNOP" },
             { "ABCDEFGHIJKLM", Justify::Center, "  ABCDEFGHIJKLM" }, // 13: 1.5 -> 2
             { "ABCDEFGHIJK", Justify::Center, "  ABCDEFGHIJK" }, // 11: 2.5 -> 2
             { "ABCDEFGHI", Justify::Center, "    ABCDEFGHI" }, // 9: 3.5 -> 4
             { "ABCDEFG", Justify::Center, "    ABCDEFG" }, // 7: 4.5 -> 4
             { "ABCD", Justify::Center, "      ABCD" },
             { "ABCDEFGHIJKLMNOP", Justify::Center, "ABCDEFGHIJKLMNOP" }, { "", Justify::Center, "" } })
        EXPECT_EQ(justify_name(c.name, c.how), c.expected) << c.name;
    // Centring twice changes nothing more.
    EXPECT_EQ(justify_name(justify_name("ABCDEFG", Justify::Center), Justify::Center), "    ABCDEFG");
}

TEST(Sorting, AscendingPutsEmptyLinesLast)
{
    GroupGrid grid = group_of(8,
        { { "460.5", "e" }, { "151.1", "a" }, { "", "" }, { "155.5", "c" }, { "1200.0", "f" },
            { "152.2", "b" }, { "0", "" }, { "453.0", "d" } });
    sort_lines(grid, SystemKind::Conventional, 1, 1, 1, kSortFreqAscending);
    EXPECT_EQ(column(grid, 2), (std::vector<std::string> { "a", "b", "c", "d", "e", "f", "", "" }));
    EXPECT_EQ(grid.cell(8, 1), "0"); // the empty lines keep their order
    sort_lines(grid, SystemKind::Conventional, 1, 1, 1, kSortFreqDescending);
    EXPECT_EQ(column(grid, 2), (std::vector<std::string> { "f", "e", "d", "c", "b", "a", "", "" }));
}

TEST(Sorting, OnlyTheSelectedLinesMove)
{
    GroupGrid grid = group_of(5, { { "5", "" }, { "4", "" }, { "3", "" }, { "2", "" }, { "1", "" } });
    sort_lines(grid, SystemKind::Conventional, 1, 2, 4, kSortFreqAscending);
    EXPECT_EQ(column(grid, 1), (std::vector<std::string> { "5", "2", "3", "4", "1" }));
}

// The kind number selects the comparison. Kind 8 gives the exact reverse of kind 1's order.
TEST(Sorting, ByKindOfComparison)
{
    struct Case {
        int kind;
        std::vector<std::string> expected;
    };
    for (const Case& c :
        std::vector<Case> { { 1, { "2", "10", "B", "a" } }, // numbers by value, texts by code
            { 5, { "10", "2", "a", "B" } }, // text without regard to case
            { 7, { "10", "2", "B", "a" } }, // text with regard to case
            { 8, { "a", "B", "2", "10" } } }) {
        GroupGrid grid
            = group_of(4, { { "10", "10" }, { "a", "a" }, { "2", "2" }, { "B", "B" } }, kTrunkColumns);
        sort_lines(grid, SystemKind::Trunked, 2, 1, 1, c.kind);
        EXPECT_EQ(column(grid, 2), c.expected) << "kind " << c.kind;
    }
}

// Names are left-justified before comparing, so "  zulu" sorts by "zulu" and is stored without its
// spaces.
TEST(Sorting, ByNameJustifiesLeftFirst)
{
    GroupGrid grid = group_of(3, { { "1", "  zulu" }, { "2", "Alpha" }, { "3", "  mike" } });
    sort_by_name(grid, SystemKind::Conventional, 1, 1, true);
    EXPECT_EQ(column(grid, 2), (std::vector<std::string> { "Alpha", "mike", "zulu" }));
}

// The result is one of the settings values, so 1 to 8 here show which slot was chosen.
// Conventional and race type 0 use the first pair of slots. Trunked types map to other slots, and
// type 12 gives 0.
TEST(Sorting, KindFromTheSortSettingsBySystemType)
{
    const std::array<int, 8> settings { 1, 2, 3, 4, 5, 6, 7, 8 };
    struct Case {
        SystemKind kind;
        int type;
        bool ascending;
        int expected;
    };
    for (const Case& c : std::vector<Case> { { SystemKind::Conventional, 0, true, 1 },
             { SystemKind::Race, 0, false, 2 }, { SystemKind::Trunked, 3, true, 3 },
             { SystemKind::Trunked, 13, false, 4 }, { SystemKind::Trunked, 9, true, 5 },
             { SystemKind::Trunked, 11, false, 8 }, { SystemKind::Trunked, 12, true, 0 } })
        EXPECT_EQ(column_sort_kind(c.kind, c.type, c.ascending, settings), c.expected) << c.type;
}

TEST(Duplicates, PairsInOrderWithTheirMessages)
{
    EditorGrids grids;
    grids.group(1) = group_of(5, { { "151.1", "" }, { "152.2", "" }, { " 151.1", "" } });
    grids.group(2) = group_of(5, { { "152.2", "" }, { "151.1", "" } });
    const auto in_group = find_duplicates(grids, { 1 });
    ASSERT_EQ(in_group.size(), 1u);
    EXPECT_EQ(
        duplicate_message(in_group[0], false, "", ""), "Duplicate Channel Found: 1 and 3 / Data: 151.1");

    const auto all = find_duplicates(grids, { 1, 2 });
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], (Duplicate { 1, 1, 1, 3, "151.1" }));
    EXPECT_EQ(all[1], (Duplicate { 1, 1, 2, 2, "151.1" }));
    EXPECT_EQ(all[2], (Duplicate { 1, 2, 2, 1, "152.2" }));
    EXPECT_EQ(all[3], (Duplicate { 1, 3, 2, 2, "151.1" }));
    EXPECT_EQ(duplicate_message(all[2], true, "Police", "Fire"),
        "Duplicate Channel Found Line: 2 / Police and 1 / Fire / Frequency: 152.2");
}

// The first occurrence in group and line order is kept. Later copies are cleared whole, including
// column 4, regardless of tone. The count cleared is 2, and the slots stay at 5 because lines are
// emptied, not removed.
TEST(Duplicates, RemovingKeepsTheFirstOccurrence)
{
    EditorGrids grids;
    grids.group(1) = group_of(5, { { "151.1", "keep" }, { "152.2", "keep" } });
    grids.group(2) = group_of(5, { { "152.2", "gone" }, { "153.3", "keep" }, { "151.1", "gone" } });
    grids.group(2).set_cell(1, 4, "100.0"); // the tone does not matter
    EXPECT_EQ(remove_duplicates(grids, { 1, 2 }), 2);
    EXPECT_EQ(column(grids.group(1), 2), (std::vector<std::string> { "keep", "keep", "", "", "" }));
    EXPECT_EQ(column(grids.group(2), 2), (std::vector<std::string> { "", "keep", "", "", "" }));
    EXPECT_EQ(grids.group(2).cell(1, 4), "");
}

// Matching is by substring and is case sensitive, so "Fire Tac" is found and "fire" is not. Each
// hit gives group, line and column. An empty search finds nothing.
TEST(FindReplace, FindsInEveryGroupAndReplacesInOne)
{
    EditorGrids grids;
    grids.group(1) = group_of(3, { { "151.1", "Fire Tac" }, { "152.2", "Police" } });
    grids.group(2) = group_of(3, { { "153.3", "fire" }, { "154.4", "Fire Fire" } });
    EXPECT_EQ(
        find_in_groups(grids, { 1, 2 }, 2, "Fire"), (std::vector<FoundCell> { { 1, 1, 2 }, { 2, 2, 2 } }));
    EXPECT_TRUE(find_in_groups(grids, { 1, 2 }, 2, "").empty());
    // The count is of cells changed, not of matches: "Fire Fire" becomes "EMS EMS" and counts as
    // 1.
    EXPECT_EQ(replace_in_group(grids.group(2), 2, "Fire", "EMS"), 1);
    EXPECT_EQ(grids.group(2).cell(2, 2), "EMS EMS");
    EXPECT_EQ(grids.group(2).cell(1, 2), "fire");
    EXPECT_EQ(replace_in_group(grids.group(2), 2, "", "x"), 0);
}

} // namespace
} // namespace kyn
