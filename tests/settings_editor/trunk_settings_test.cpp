// The trunk pages without a window: the parameter commit (fleet map and base
// configuration rules), the frequency grid's tidy, entry and editing commands, and the
// settings editor committing both for a trunked system.
#include "core/workspace.h"
#include "settings_editor/settings_editor.h"
#include "settings_editor/trunk_settings.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace kyn {
namespace {

using Blocks = std::array<std::string, kFleetBlocks>;

// One fleet-map case: a name for the test and the failure message, and the eight blocks as typed
// and as committed.
struct FleetCase {
    const char* name;
    Blocks typed;
    Blocks committed;
};

// Lets GoogleTest print a failing case by its name instead of as raw bytes.
void PrintTo(const FleetCase& c, std::ostream* os)
{
    *os << c.name;
}

class FleetBlockRules : public ::testing::TestWithParam<FleetCase> { };

// Values above 14 become 14 and empty, non-numeric or negative values 0; a 14 in block 0 fills all
// eight blocks, a 13 in block 0 or 4 fills that block and the next three, a 12 in an even block
// fills the next one, and a 12 in an odd block spreads nowhere.
TEST_P(FleetBlockRules, CommitTidiesTheBlocks)
{
    Blocks blocks = GetParam().typed;
    tidy_fleet_blocks(blocks);
    EXPECT_EQ(blocks, GetParam().committed);
}

// The lambda names each test after its case, so case names must be unique identifiers. In the last
// case 15 in block 0 becomes 14 but fills nothing, so spreading looks at the value as typed.
INSTANTIATE_TEST_SUITE_P(Cases, FleetBlockRules,
    ::testing::Values(FleetCase { "Size13In0And12In4", { "13", "0", "0", "0", "12", "0", "0", "0" },
                          { "13", "13", "13", "13", "12", "12", "0", "0" } },
        FleetCase { "Size14In0FillsTheMap", { "14", "1", "2", "3", "4", "5", "6", "7" },
            { "14", "14", "14", "14", "14", "14", "14", "14" } },
        FleetCase { "Size13In4TakesTheUpperHalf", { "1", "2", "3", "4", "13", "0", "0", "0" },
            { "1", "2", "3", "4", "13", "13", "13", "13" } },
        FleetCase { "TwelveInAnOddBlockTakesNothing", { "0", "12", "0", "0", "0", "0", "0", "0" },
            { "0", "12", "0", "0", "0", "0", "0", "0" } },
        FleetCase { "AboveFourteenAndEmpty", { "15", "20", "", "x", "-3", "11", "4", "4" },
            { "14", "14", "0", "0", "0", "11", "4", "4" } }),
    [](const ::testing::TestParamInfo<FleetCase>& c) { return std::string(c.param.name); });

// The type, then frequency, step and offset as typed and as committed.
struct BaseCase {
    int type;
    std::array<std::string, 3> typed;
    std::array<std::string, 3> committed;
};

void PrintTo(const BaseCase& c, std::ostream* os)
{
    *os << "type " << c.type << ", typed \"" << c.typed[0] << "\" \"" << c.typed[1] << "\" \"" << c.typed[2]
        << "\"";
}

class BaseConfigRules : public ::testing::TestWithParam<BaseCase> { };

TEST_P(BaseConfigRules, CommitTidiesTheConfiguration)
{
    auto config = GetParam().typed;
    tidy_base_config(config, GetParam().type);
    EXPECT_EQ(config, GetParam().committed);
}

// For type 7, 600 becomes 512 and 300 becomes 406; an offset of 0, empty or 100 becomes 380 and
// 900 becomes 758 while 500 is kept; a step of 0 or empty becomes 12.5 and 250 becomes 100.0.
INSTANTIATE_TEST_SUITE_P(Cases, BaseConfigRules,
    ::testing::Values(BaseCase { 7, { "600", "0", "0" }, { "0512.0000", "012.5", "380" } },
        BaseCase { 7, { "300", "", "" }, { "0406.0000", "012.5", "380" } },
        BaseCase { 6, { "150", "12.5", "100" }, { "0150.0000", "012.5", "380" } },
        BaseCase { 6, { "151.23456", "250", "900" }, { "0151.2345", "100.0", "758" } },
        BaseCase { 6, { "0", "12.5", "400" }, { "0", "", "" } },
        BaseCase { 6, { "", "5", "500" }, { "", "", "" } },
        BaseCase { 6, { "160", "6.25", "500" }, { "0160.0000", "006.2", "500" } }));

// Each test starts from a default record and page; check_data_trunk's third argument is the type
// committed for.
class TrunkPageCommit : public ::testing::Test {
protected:
    SystemRecord s;
    TrunkPage page;
};

// A custom map commits "17" into trunk field 7 and the blocks as one hex digit each into field 8,
// "11" giving B and values above 14 giving E; a preset shows its own codes, stores its number and
// leaves field 8 empty, and position 0 empties the boxes.
TEST_F(TrunkPageCommit, CustomMapIsStoredInHexAndAPresetStoresNoMap)
{
    choose_fleet_map(page, kCustomFleetMap);
    page.blocks.fill("11");
    check_data_trunk(page, s, 1);
    EXPECT_EQ(s.trunk[7], "17");
    EXPECT_EQ(s.trunk[8], "BBBBBBBB");

    // Committed as type 2, which keeps the map as type 1 does.
    page.blocks = { "15", "20", "0", "0", "0", "0", "0", "0" };
    check_data_trunk(page, s, 2);
    EXPECT_EQ(s.trunk[8], "EE000000");

    choose_fleet_map(page, 3);
    EXPECT_EQ(page.blocks, (Blocks { "4", "4", "4", "4", "4", "4", "12", "12" }))
        << "the preset's codes show";
    check_data_trunk(page, s, 1);
    EXPECT_EQ(s.trunk[7], "3");
    EXPECT_EQ(s.trunk[8], "");

    choose_fleet_map(page, 0);
    EXPECT_EQ(page.blocks, Blocks {}) << "None clears the boxes";
}

// Type 6 drops the fleet map chosen before and keeps both base configurations, the second reduced
// to "0" and two empty values because its frequency is 0; types 3, 8, 11 and 13 empty fields 7 to
// 17.
TEST_F(TrunkPageCommit, OnlyTheirOwnTypesKeepFleetMapAndBaseConfigurations)
{
    choose_fleet_map(page, 5);
    page.base[0] = { "150", "0", "0" };
    page.base[1] = { "0", "5", "400" };
    check_data_trunk(page, s, 6);
    EXPECT_EQ(s.trunk[7], "") << "no fleet map for Motorola Type 2";
    EXPECT_EQ(s.trunk[8], "");
    EXPECT_EQ((std::array { s.trunk[9], s.trunk[10], s.trunk[11] }),
        (std::array<std::string, 3> { "0150.0000", "012.5", "380" }));
    EXPECT_EQ(s.trunk[12], "0");
    EXPECT_EQ(s.trunk[13], "") << "a configuration without a frequency clears its step";
    EXPECT_EQ(s.trunk[14], "");

    for (int type : { 3, 8, 11, 13 }) {
        check_data_trunk(page, s, type);
        for (int field = 7; field <= 17; ++field)
            EXPECT_EQ(s.trunk[static_cast<std::size_t>(field)], "") << "type " << type << " field " << field;
    }
}

// Fill changes a list only when the stored value is one of its positions: an empty end code and an
// AFS of 7 leave the defaults, while ICall 2 and the status bit are read, and field 8 gives one
// block per hex digit. The commit stores positions back and spreads block 6's 12 into block 7, so
// E becomes C.
TEST_F(TrunkPageCommit, FillMovesAListOnlyForAStoredPositionAndCommitStoresThePositions)
{
    s.trunk[1] = "1";
    s.trunk[3] = "";
    s.trunk[4] = "7";
    s.trunk[5] = "2";
    s.trunk[2] = "1";
    s.trunk[7] = "17";
    s.trunk[8] = "0123ABCE";
    fill_trunk_page(page, s);
    EXPECT_EQ(page.id_search, 1);
    EXPECT_EQ(page.end_code, 1) << "an empty value leaves Yes/detect";
    EXPECT_EQ(page.afs, 1) << "7 is no position of the list";
    EXPECT_EQ(page.icall, 2);
    EXPECT_TRUE(page.status_bit);
    EXPECT_EQ(page.blocks, (Blocks { "0", "1", "2", "3", "10", "11", "12", "14" }));

    check_data_trunk(page, s, 1);
    EXPECT_EQ(s.trunk[3], "1");
    EXPECT_EQ(s.trunk[4], "1");
    EXPECT_EQ(s.trunk[6], "0");
    EXPECT_EQ(s.trunk[8], "0123ABCC") << "block 6 size 12 takes block 7";
}

// trunk_layout gives per type which panels show and how many grid rows there are; of these types
// only 11 has 20 rows and no ICall.
TEST(TrunkLayoutTable, PanelsAndGridFollowTheType)
{
    struct Row {
        int type;
        bool fleet, motorola, base, afs, icall, lcn;
        int rows;
    };
    for (const Row& r : { Row { 1, true, true, false, false, true, false, 200 },
             Row { 4, false, true, false, false, true, false, 200 },
             Row { 7, false, true, true, false, true, false, 200 },
             Row { 9, false, false, false, true, true, true, 200 },
             Row { 10, false, false, false, false, true, true, 200 },
             Row { 11, false, false, false, false, false, true, 20 },
             Row { 13, false, false, false, false, true, false, 200 } }) {
        const TrunkLayout l = trunk_layout(r.type);
        EXPECT_EQ((std::array { l.fleet_map, l.motorola, l.base_config, l.afs, l.icall, l.lcn }),
            (std::array { r.fleet, r.motorola, r.base, r.afs, r.icall, r.lcn }))
            << "type " << r.type;
        EXPECT_EQ(l.rows, r.rows) << "type " << r.type;
    }
}

// --- the frequency grid ---

class TrunkGridTest : public ::testing::Test {
protected:
    // Loads the grid from the fixture's record for the given type.
    void fill(int type) { grid.fill(s, type); }
    // Joins cells first to last of column c, each followed by "|", so an empty cell shows as
    // nothing between bars. Grid columns 0, 1 and 2 hold frequency, name and LCN, stored in record
    // columns 1, 2 and 3.
    std::string column(int c, int first, int last) const
    {
        std::string out;
        for (int r = first; r <= last; ++r)
            out += grid.cell(r, c) + "|";
        return out;
    }
    SystemRecord s;
    TrunkFrequencyGrid grid;
    test::ScriptedPrompter prompter;
};

// The LTR grid has 20 rows: reads past them give empty text, an inserted line keeps 20, paste and
// paste_frequencies stop at row 20, and storing empties record rows 21 to 25 that held values
// before.
TEST_F(TrunkGridTest, LtrGridKeepsTwentyRowsThroughEveryCommand)
{
    for (int r = 1; r <= 25; ++r)
        s.trunk_freqs[static_cast<std::size_t>(r)][1] = "851." + std::to_string(r);
    fill(kLtrType);
    ASSERT_EQ(grid.rows(), 20);
    EXPECT_TRUE(grid.lcn_shown());
    EXPECT_EQ(grid.cell(21, 0), "");

    grid.set_cell(21, 0, "852.0");
    grid.insert_line(20);
    EXPECT_EQ(grid.rows(), 20);
    EXPECT_EQ(grid.paste(19, 0, "1\r\n2\r\n3\r\n4\r\n").row_last, 20) << "the paste stops at row 20";
    // From row 18 only rows 18 to 20 are left, so three of the four frequencies are written and
    // 851.3 lands in row 20.
    EXPECT_EQ(grid.paste_frequencies(18, "851.1 851.2 851.3 851.4"), 3);
    EXPECT_EQ(grid.rows(), 20);

    grid.store(s);
    EXPECT_EQ(s.trunk_freqs[20][1], "851.3");
    for (int r = 21; r <= 25; ++r)
        EXPECT_EQ(s.trunk_freqs[static_cast<std::size_t>(r)][1], "") << "row " << r << " is not kept";
}

// Type 9 shows the LCN column. The tidy cuts names to 16 characters, turns a comma into an
// underscore, pads the frequency to 0851.0125, drops leading zeros from the LCN, turns 1200 into 0
// and gives an empty LCN the row number; a row whose frequency is 0 loses name and LCN.
TEST_F(TrunkGridTest, CommitTidiesNormalisesAndNumbersTheLcn)
{
    s.trunk_freqs[1] = { "", "851.0125", "Fire, main", "007", "", "" };
    s.trunk_freqs[2] = { "", "0", "gone", "12", "", "" };
    s.trunk_freqs[5] = { "", "852.4", "A very long name here", "", "", "" };
    s.trunk_freqs[6] = { "", "853.0", "", "1200", "", "" };
    fill(9);
    grid.check_grid();
    grid.check_f_data();
    grid.store(s);
    EXPECT_EQ(s.trunk_freqs[1][1], "0851.0125");
    EXPECT_EQ(s.trunk_freqs[1][2], "Fire_ main");
    EXPECT_EQ(s.trunk_freqs[1][3], "7");
    EXPECT_EQ(s.trunk_freqs[2][2], "") << "a row without a frequency is cleared";
    EXPECT_EQ(s.trunk_freqs[2][3], "");
    EXPECT_EQ(s.trunk_freqs[5][2], "A very long name");
    EXPECT_EQ(s.trunk_freqs[5][3], "5") << "an EDACS row without LCN takes its row number";
    EXPECT_EQ(s.trunk_freqs[6][3], "0");

    // Type 3 has no LCN column, so an emptied LCN stays empty.
    fill(3);
    grid.set_cell(5, 2, "");
    grid.check_f_data();
    EXPECT_EQ(grid.cell(5, 2), "") << "no LCN column, no row number";
}

// enter_frequency normalises the text, returns the next row and asks when another row holds the
// frequency: No puts back the cell's text, Yes stores the duplicate. 851.01250 normalises to
// 0851.0125, so it counts as a duplicate; row 1 asks again because row 4 now holds it. On row 200,
// the last, the returned row stays 200.
TEST_F(TrunkGridTest, DuplicateQuestionOkAddsAndCancelKeepsTheCellsText)
{
    s.trunk_freqs[1][1] = "0851.0125";
    s.trunk_freqs[4][1] = "0852.5000";
    fill(3);
    EXPECT_EQ(grid.enter_frequency(2, "852", prompter), 3);
    EXPECT_EQ(grid.cell(2, 0), "0852.0000");
    EXPECT_TRUE(prompter.prompts().empty());

    prompter.answer(Prompter::Answer::No);
    EXPECT_EQ(grid.enter_frequency(4, "851.0125", prompter), 5);
    EXPECT_EQ(grid.cell(4, 0), "0852.5000") << "Cancel puts the text back";
    ASSERT_EQ(prompter.questions(), std::vector<std::string> { std::string(kDuplicateTrunkFrequency) });

    prompter.answer(Prompter::Answer::Yes);
    grid.enter_frequency(4, "851.01250", prompter);
    EXPECT_EQ(grid.cell(4, 0), "0851.0125") << "OK stores the duplicate";

    prompter.answer(Prompter::Answer::Yes);
    grid.enter_frequency(1, "851.0125", prompter);
    EXPECT_EQ(prompter.questions().size(), 3U) << "row 4 now holds it";
    EXPECT_EQ(grid.enter_frequency(200, "0", prompter), 200) << "the last row stays";
    EXPECT_EQ(grid.cell(200, 0), "0");
}

TEST_F(TrunkGridTest, NameAndLcnEntry)
{
    // Name entry drops commas and quotes, unlike the commit, which turns a comma into an
    // underscore, and cuts to 16 characters; LCN entry keeps five characters.
    fill(8);
    EXPECT_EQ(grid.enter_name(1, "Dispatch, \"North\" side"), 2);
    EXPECT_EQ(grid.cell(1, 1), "Dispatch North s");
    grid.enter_lcn(1, "1234567");
    EXPECT_EQ(grid.cell(1, 2), "12345");
    EXPECT_TRUE(trunk_frequency_key_accepted('.'));
    EXPECT_FALSE(trunk_frequency_key_accepted('a'));
    EXPECT_FALSE(trunk_name_key_accepted(','));
    EXPECT_FALSE(trunk_lcn_key_accepted('x'));
}

// Repeats and values not above 136 are dropped and the rest sorted as text, so "1000.5" comes
// first; 146.2 is not kept either. paste_frequencies writes them down column 0 from the given row
// and leaves the name column alone.
TEST_F(TrunkGridTest, PasteFrequenciesKeepsNewFrequenciesAboveTheToneRange)
{
    EXPECT_EQ(trunk_frequencies_in_text("ch 1 851.0125 / 851.0125 146.2 45.50"),
        std::vector<std::string> { "851.0125" });
    EXPECT_EQ(trunk_frequencies_in_text("860.5,851.2 MHz 852.1\t1000.5 136.0"),
        (std::vector<std::string> { "1000.5", "851.2", "852.1", "860.5" }))
        << "sorted as text, 136 is not above 136";
    fill(3);
    grid.set_cell(3, 1, "keep");
    EXPECT_EQ(grid.paste_frequencies(2, "a 851.5 b 851.25"), 2);
    EXPECT_EQ(column(0, 1, 4), "|851.25|851.5||");
    EXPECT_EQ(grid.cell(3, 1), "keep");
}

// Blocks are first row, last row, first column, last column. A paste splits at tabs and CRLFs,
// drops characters above 126 and stops at the last column; copy_text and cut give that same form,
// cut emptying only the block. fill_down copies the top row down within the block's columns;
// remove_lines shifts later rows up keeping 200, insert_line pushes them down, clear_lines empties
// without shifting.
TEST_F(TrunkGridTest, ClipboardCommandsWorkOnTheBlock)
{
    fill(9);
    const TrunkBlock written = grid.paste(2, 1, "a\tb\tspill\r\nc\xe9\td\r\n");
    EXPECT_EQ(written.row_first, 2);
    EXPECT_EQ(written.row_last, 3);
    EXPECT_EQ(written.column_last, 2) << "the third cell falls past the grid";
    EXPECT_EQ(grid.cell(3, 1), "c") << "characters above 126 are dropped";
    EXPECT_EQ(grid.copy_text({ 2, 3, 1, 2 }), "a\tb\r\nc\td\r\n");

    EXPECT_EQ(grid.cut({ 2, 2, 1, 1 }), "a\r\n");
    EXPECT_EQ(grid.cell(2, 1), "");
    EXPECT_EQ(grid.cell(2, 2), "b");

    grid.set_cell(5, 0, "851.0");
    grid.set_cell(5, 1, "x");
    grid.fill_down({ 5, 7, 0, 0 });
    EXPECT_EQ(column(0, 5, 8), "851.0|851.0|851.0||");
    EXPECT_EQ(grid.cell(6, 1), "") << "only the block's columns";

    grid.remove_lines(5, 6);
    EXPECT_EQ(column(0, 5, 6), "851.0||");
    EXPECT_EQ(grid.rows(), 200);
    grid.insert_line(5);
    EXPECT_EQ(column(0, 5, 6), "|851.0|");
    grid.clear_lines(6, 6);
    EXPECT_EQ(column(0, 5, 6), "||");
}

// --- the settings editor commits both pages of a trunked system ---

TEST(TrunkSettingsEditor, BewaarGlobalCommitsTheTrunkPagesOfATrunkedSystemOnly)
{
    // This workspace has no hooks, so only direct calls fill and commit. bewaar_global leaves a
    // conventional system's trunk data alone; for type 11 it stores the page's ICall in trunk
    // field 5, pads the grid's frequency, gives the empty LCN its row number and empties record
    // row 30, beyond the 20 rows.
    test::TempDir dir;
    Workspace ws(Folders::under(dir / "data", dir / "docs"));
    ws.folders().create();
    ws.build_start_tree(false);
    SettingsEditor editor(ws);
    ws.system(1).trunk[3] = "1";
    ws.system(1).trunk_freqs[30][1] = "851.0";
    editor.fill(1);
    editor.bewaar_global(1);
    EXPECT_EQ(ws.system(1).trunk[3], "1") << "a conventional system";
    EXPECT_EQ(ws.system(1).trunk_freqs[30][1], "851.0");

    // Type 11 with kind 2 makes the next fill show the trunk pages.
    ws.system(1).params[param::type] = "11";
    ws.system(1).params[param::kind] = "2";
    editor.fill(1);
    ASSERT_TRUE(editor.trunk_pages_shown());
    editor.trunk().page.icall = 2;
    editor.trunk().grid.set_cell(3, 0, "851.0125");
    editor.bewaar_global(1);
    EXPECT_EQ(ws.system(1).trunk[5], "2");
    EXPECT_EQ(ws.system(1).trunk_freqs[3][1], "0851.0125");
    EXPECT_EQ(ws.system(1).trunk_freqs[3][3], "3");
    EXPECT_EQ(ws.system(1).trunk_freqs[30][1], "") << "an LTR system keeps 20 rows";
}

} // namespace
} // namespace kyn
