// The data check of a group: which lines are cleared and what every column becomes.
#include "editor/data_check.h"

#include <gtest/gtest.h>

namespace kyn {
namespace {

// A three-row, thirteen-column grid with the given cells in row 1 from column 1. The other cells
// are left as the constructor sets them.
GroupGrid conventional_line(std::vector<std::string> cells)
{
    GroupGrid grid(3, 13);
    for (std::size_t c = 0; c < cells.size(); ++c)
        grid.set_cell(1, static_cast<int>(c) + 1, cells[c]);
    return grid;
}

// A line without a usable frequency is cleared completely, name included. Changes carry the group
// number passed in (7 here) and come in row and column order. The check may add later changes that
// fill defaults, which is why ASSERT_GE is used.
TEST(DataCheck, ClearsLinesWithoutAFrequencyAndReportsEveryChange)
{
    GroupGrid grid(4, 13);
    grid.set_cell(1, 1, "abc");
    grid.set_cell(1, 2, "Ghost");
    grid.set_cell(2, 1, "0.000");
    grid.set_cell(3, 1, "151,8125");
    grid.set_cell(3, 2, "Fire");
    const auto changes = check_memtab(grid, SystemKind::Conventional, 0, 7);
    EXPECT_EQ(grid.cell(1, 1), "");
    EXPECT_EQ(grid.cell(1, 2), "");
    EXPECT_EQ(grid.cell(2, 1), "");
    EXPECT_EQ(grid.cell(3, 1), "151.8125");
    ASSERT_GE(changes.size(), 4u);
    EXPECT_EQ(changes[0], (CellChange { 7, 1, 1, "abc", "" }));
    EXPECT_EQ(changes[1], (CellChange { 7, 1, 2, "Ghost", "" }));
    EXPECT_EQ(changes[2], (CellChange { 7, 2, 1, "0.000", "" }));
    EXPECT_EQ(changes[3], (CellChange { 7, 3, 1, "151,8125", "151.8125" }));
    // A second check finds nothing left to change.
    EXPECT_TRUE(check_memtab(grid, SystemKind::Conventional, 0, 7).empty());
}

TEST(DataCheck, EachColumnOfAConventionalLine)
{
    struct Case {
        int column;
        std::string value;
        std::string expected;
    };
    // Each case starts from a fresh valid line and changes a single column. Names are cleaned and
    // cut to 16 characters and column 12 to 32. Values outside their allowed set fall back to Off
    // or Auto, and the mode check accepts "wfm" in lowercase.
    const Case cases[] = {
        { 2, "A,B\"C{", "A_B_C" },
        { 2, "Seventeen chars!!", "Seventeen chars!" },
        { 3, "yes", "Off" },
        { 3, "On", "On" },
        { 4, "100", "" }, // not a DCS code
        { 4, "Search", "Search" },
        { 4, "023", "023" },
        { 4, "67.0", "67.0" },
        { 6, "", "Off" },
        { 7, "On", "On" },
        { 7, "1", "1" },
        { 7, "9", "9" },
        { 7, "10", "Off" },
        { 7, "0", "Off" },
        { 8, "15", "15" },
        { 8, "16", "Auto" },
        { 8, "", "Auto" },
        { 9, "12.5", "12.5" },
        { 9, "0", "Auto" },
        { 9, "fast", "Auto" },
        { 10, "", "Auto" },
        { 10, "NFM", "NFM" },
        { 10, "wfm", "wfm" },
        { 10, "USB", "Auto" },
        { 11, "junk", "junk" }, // Priority is not checked
        { 12, std::string(40, 'c'), std::string(32, 'c') },
    };
    for (const auto& c : cases) {
        GroupGrid grid = conventional_line({ "151.8125" });
        grid.set_cell(1, c.column, c.value);
        check_memtab(grid, SystemKind::Conventional, 0, 1);
        EXPECT_EQ(grid.cell(1, c.column), c.expected)
            << "column " << c.column << " value '" << c.value << "'";
    }
}

// A tone that is cleared also turns column 5 to Off.
TEST(DataCheck, AToneOutsideTheListAlsoUnlocksTheTone)
{
    GroupGrid grid = conventional_line({ "151.8125", "", "Off", "100", "On" });
    check_memtab(grid, SystemKind::Conventional, 0, 1);
    EXPECT_EQ(grid.cell(1, 4), "");
    EXPECT_EQ(grid.cell(1, 5), "Off");
}

// On a race system the name is replaced by the normalised frequency followed by "MHz".
TEST(DataCheck, RaceNameIsTheFrequency)
{
    GroupGrid grid = conventional_line({ "462,5625", "Car 7" });
    check_memtab(grid, SystemKind::Race, 12, 1);
    EXPECT_EQ(grid.cell(1, 2), "462.5625MHz");
}

TEST(DataCheck, RecordsReadFromTheScannerComeInTheFormTheCheckLeaves)
{
    using Values = std::vector<std::string>;
    struct Case {
        const char* what;
        SystemKind kind;
        int type;
        Values read, stored;
    };
    const Case cases[] = {
        { "leading zero, no alert level", SystemKind::Conventional, 0,
            { "0151.8125", "Chan", "Off", "67.0", "Off", "Off", "3", "", "12.5", "NFM", "PRI", "" },
            { "151.8125", "Chan", "Off", "67.0", "Off", "Off", "3", "Auto", "12.5", "NFM", "PRI", "" } },
        { "a step and a mode the scanner left empty", SystemKind::Conventional, 0,
            { "0460.0250", "Fire Main", "Off", "", "Off", "Off", "Off", "", "", "", "", "" },
            { "460.0250", "Fire Main", "Off", "", "Off", "Off", "Off", "Auto", "Auto", "Auto", "", "" } },
        { "a race line keeps the driver's name", SystemKind::Race, 12,
            { "0454.6250", "Driver 3", "Off", "", "Off", "Off", "Off", "", "12.5", "NFM", "", "" },
            { "454.6250", "Driver 3", "Off", "", "Off", "Off", "Off", "Auto", "12.5", "NFM", "", "" } },
        { "a line without a frequency is cleared", SystemKind::Race, 12,
            { "", "Driver 3", "Off", "", "Off", "Off", "Off", "", "12.5", "NFM", "", "" }, Values(12) },
        { "a talk group", SystemKind::Trunked, 3, { "16001", "Fire", "Off", "5", "", "", "" },
            { "16001", "Fire", "Off", "5", "Auto", "", "" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Records read from the scanner are converted the same way: one row in and one row out. A
        // leading zero is dropped and empty step, mode and alert level become Auto.
        const auto checked = checked_records({ c.read }, c.kind, c.type);
        ASSERT_EQ(checked.size(), 1U);
        EXPECT_EQ(checked[0], c.stored);
        // What the check does when the group is left changes nothing more (a race line
        // is then named after its frequency).
        GroupGrid grid(1, record_fields(c.kind) + 1);
        for (int col = 1; col <= record_fields(c.kind); ++col)
            grid.set_cell(1, col, checked[0][static_cast<std::size_t>(col - 1)]);
        const auto changes = check_memtab(grid, c.kind, c.type, 1);
        // The only change allowed is the race rename. A cleared race line has no frequency, so
        // nothing is renamed.
        if (c.kind == SystemKind::Race && !c.stored[0].empty())
            EXPECT_EQ(changes, (std::vector<CellChange> { { 1, 1, 2, "Driver 3", "454.6250MHz" } }));
        else
            EXPECT_TRUE(changes.empty());
    }
}

TEST(DataCheck, TrunkedIdsByType)
{
    struct Case {
        int type;
        const char* id;
        const char* expected;
    };
    for (const auto& c : {
             Case { 3, "016001", "16001" }, // Motorola Type 2
             Case { 1, "012345", "12345" }, // Motorola Type 1
             Case { 8, "012345", "012345" }, // EDACS keeps its digits
             Case { 3, "0160012", "0160012" }, // only six characters lose the zero
             Case { 3, " 16001/", "16001" }, Case { 3, "16.001", "" }, // a "." is no talk group
         }) {
        // Row 1 gets an id and a name, and only the id column is checked against the expected
        // value.
        GroupGrid grid(2, 8);
        grid.set_cell(1, 1, c.id);
        grid.set_cell(1, 2, "TG");
        check_memtab(grid, SystemKind::Trunked, c.type, 1);
        EXPECT_EQ(grid.cell(1, 1), c.expected) << c.type << " " << c.id;
    }
}

TEST(DataCheck, AllGroupsInUse)
{
    EditorGrids grids;
    // Only tabs 1 and 3 are made visible. Group 2 has the same bad cell, which proves that hidden
    // groups are skipped.
    grids.switch_kind(SystemKind::Conventional);
    grids.set_tab_visible(1, true);
    grids.set_tab_visible(3, true);
    grids.group(1).set_cell(1, 1, "abc");
    grids.group(2).set_cell(1, 1, "abc"); // hidden: left alone
    grids.group(3).set_cell(2, 1, "151.81");
    // Changes use the group number as their first field and follow group order. Group 3's last
    // change fills the empty column 10 of its kept line with Auto.
    const auto changes = check_groups_in_use(grids, 0);
    ASSERT_GE(changes.size(), 2u);
    EXPECT_EQ(changes[0], (CellChange { 1, 1, 1, "abc", "" }));
    EXPECT_EQ(changes[1], (CellChange { 3, 2, 1, "151.81", "151.8100" }));
    EXPECT_EQ(changes.back(), (CellChange { 3, 2, 10, "", "Auto" }));
    EXPECT_EQ(grids.group(2).cell(1, 1), "abc");
}

} // namespace
} // namespace kyn
