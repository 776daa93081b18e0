// The editor's files and stored values: default data, band plan, name history, column
// widths; and the small tables: tone suggestions, tabs per row.
#include "core/file_io.h"
#include "core/settings.h"
#include "editor/column_layout.h"
#include "editor/default_data.h"
#include "editor/name_history.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace kyn {
namespace {

TEST(DefaultDataFile, ReadsSwitchesAndValuesWithDefaults)
{
    const DefaultData missing = read_default_data("/nonexistent/defdata.ini");
    for (int i = 0; i < kDefaultItems; ++i) {
        EXPECT_TRUE(missing.on[static_cast<std::size_t>(i)]);
        EXPECT_EQ(missing.value[static_cast<std::size_t>(i)], 0);
    }
    const DefaultData read = parse_default_data(" 1 \r\n 5 \r\n 0 \r\n1\r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n"
                                                " 1 \r\n 0 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 12 \r\n");
    EXPECT_TRUE(read.on[0]);
    EXPECT_FALSE(read.on[1]); // "5" is no switch
    EXPECT_FALSE(read.on[2]);
    EXPECT_EQ(read.value[0], 1);
    EXPECT_EQ(read.value[3], 3);
    EXPECT_EQ(read.value[6], 12);
    EXPECT_EQ(read.value[7], 0); // the file ends early: the default stays
    EXPECT_EQ(parse_default_data(default_data_text(read)).value, read.value);
    EXPECT_EQ(default_data_text(DefaultData {}).substr(0, 5), " 1 \r\n");
}

// Alert 0 is Off and any other value is On. Level 15 shows as a number, while 0 and 16 read Auto.
TEST(DefaultDataFile, AlertAndAlertLevelTexts)
{
    EXPECT_EQ(alert_default_text(0), "Off");
    EXPECT_EQ(alert_default_text(1), "On");
    EXPECT_EQ(alert_default_text(7), "On");
    EXPECT_EQ(alert_level_default_text(0), "Auto");
    EXPECT_EQ(alert_level_default_text(15), "15");
    EXPECT_EQ(alert_level_default_text(16), "Auto");
}

// The switched-off lock-out leaves column 3 empty, alert value 1 writes On, and level 0 writes
// Auto. Column 7 gets the trunk ID comment only when it is empty, so "mine" survives a second
// fill.
TEST(DefaultDataFile, TrunkDefaultsAndStatusComment)
{
    GroupGrid grid(2, 8);
    grid.set_cell(1, 1, "16001");
    DefaultData data;
    data.value[static_cast<std::size_t>(DefaultItem::TrunkAlert)] = 1;
    data.on[static_cast<std::size_t>(DefaultItem::TrunkLockOut)] = false;
    fil_defdatat(grid, 1, data, 3);
    EXPECT_EQ(grid.cell(1, 3), "");
    EXPECT_EQ(grid.cell(1, 4), "On");
    EXPECT_EQ(grid.cell(1, 5), "Auto");
    EXPECT_EQ(grid.cell(1, 7), "16000+1=All TalkGroup");
    grid.set_cell(1, 7, "mine");
    fil_defdatat(grid, 1, data, 3);
    EXPECT_EQ(grid.cell(1, 7), "mine");
    // With 8 as the last argument, no comment is written to column 7.
    GroupGrid edacs(2, 8);
    edacs.set_cell(1, 1, "16001");
    fil_defdatat(edacs, 1, data, 8);
    EXPECT_EQ(edacs.cell(1, 7), "");
}

// Each line reads enabled, start, end, mode and step, and lines not in the text leave their rules
// disabled. Rule 1 is disabled, so 155.5 falls in rules 0 and 2, and rule 2, the last match, gives
// AM and 12.5. 151 falls only in rule 0. Ends are inclusive: 160.0000 matches and 160.0001 does
// not. No match writes empty cells.
TEST(BandPlanFile, ReadsRulesAndAppliesTheLastMatch)
{
    const BandPlan plan = parse_band_plan("1,150.0000,160.0000,2,0\r\n0,155.0000,156.0000,1,0\r\n"
                                          "1,155.0000,156.0000,3,5\r\n1,100\n");
    EXPECT_TRUE(plan.rules[0].enabled);
    EXPECT_EQ(plan.rules[0].end, "160.0000");
    EXPECT_FALSE(plan.rules[1].enabled);
    EXPECT_EQ(plan.rules[2].step, 5);
    EXPECT_EQ(plan.rules[3].start, "100"); // a short line fills what it has
    EXPECT_FALSE(plan.rules[4].enabled);
    EXPECT_FALSE(read_band_plan("/nonexistent/bplan.dat").rules[0].enabled);

    struct Case {
        const char* frequency;
        const char* mode;
        const char* step;
    };
    for (const auto& c : { Case { "155.5", "AM", "12.5" }, Case { "151", "NFM", "Auto" },
             Case { "160.0000", "NFM", "Auto" }, Case { "160.0001", "", "" }, Case { "0", "", "" } }) {
        GroupGrid grid(1, 13);
        apply_bandplan(plan, c.frequency, grid, 1, 10, 9);
        EXPECT_EQ(grid.cell(1, 10), c.mode) << c.frequency;
        EXPECT_EQ(grid.cell(1, 9), c.step) << c.frequency;
    }
    // The result is the frequency times 10000, so 151.8125 gives 1518125. Extra digits are cut,
    // not rounded. A leading space is accepted, and text that is not a number gives 0.
    EXPECT_EQ(frequency_units("151.8125"), 1518125);
    EXPECT_EQ(frequency_units("151.81259"), 1518125);
    EXPECT_EQ(frequency_units(" 25"), 250000);
    EXPECT_EQ(frequency_units("x"), 0);
}

// The file is read in order and cut at the limit before sorting, so the higher-numbered names are
// kept, and text order puts "Name1000" first.
TEST(NameHistoryFile, LoadsSortedUpToTheLimitAndSavesWhole)
{
    test::TempDir dir;
    std::string text;
    for (int i = 4000; i > 0; --i)
        text += "Name" + std::to_string(i) + "\r\n";
    test::write_bytes(dir / "history.txt", text);
    NameHistory history;
    history.load(dir / "history.txt");
    ASSERT_EQ(history.names().size(), kHistoryLimit);
    EXPECT_TRUE(std::is_sorted(history.names().begin(), history.names().end()));
    EXPECT_EQ(history.names().front(), "Name1000"); // the first 3500 lines are 4000..501
    history.add("Extra"); // full: nothing is added
    EXPECT_EQ(history.names().size(), kHistoryLimit);

    // add trims spaces and ignores a name already held, and the list stays sorted. save writes
    // each name with CRLF. starting_with is a case-sensitive prefix match, and an empty prefix
    // matches nothing.
    NameHistory small;
    small.load(dir / "missing.txt");
    EXPECT_TRUE(small.names().empty());
    small.add("  Tac 2 ");
    small.add("Tac 2");
    small.add("Dispatch");
    EXPECT_EQ(small.names(), (std::vector<std::string> { "Dispatch", "Tac 2" }));
    ASSERT_TRUE(small.save(dir / "out.txt"));
    EXPECT_EQ(read_file(dir / "out.txt"), "Dispatch\r\nTac 2\r\n");
    EXPECT_EQ(small.starting_with("Tac"), std::vector<std::string> { "Tac 2" });
    EXPECT_EQ(small.starting_with("tac"), std::vector<std::string> {});
    EXPECT_TRUE(small.starting_with("").empty());
}

// The first five slots are CTCSS tones around the first tone that starts with the text: two
// before, the match, two after. Blanks fill the slots where the list runs out, as before 67.0 or
// after 254.1. The last three slots are DCS codes around a match, such as 205 for "2". "25." and
// empty text give eight blanks.
TEST(ToneSuggestions, CtcssAroundTheMatchAndDcsWithoutAPoint)
{
    EXPECT_EQ(tone_suggestions("10"),
        (std::vector<std::string> { "94.8", "97.4", "100.0", "103.5", "107.2", "", "", "" }));
    EXPECT_EQ(
        tone_suggestions("67"), (std::vector<std::string> { "", "", "67.0", "69.3", "71.9", "", "", "" }));
    EXPECT_EQ(tone_suggestions("2"),
        (std::vector<std::string> { "196.6", "199.5", "203.5", "206.5", "210.7", "174", "205", "212" }));
    EXPECT_EQ(tone_suggestions("25"),
        (std::vector<std::string> { "233.6", "241.8", "250.3", "254.1", "", "246", "251", "252" }));
    EXPECT_EQ(tone_suggestions("25."), (std::vector<std::string>(8)));
    EXPECT_EQ(tone_suggestions(""), (std::vector<std::string>(8)));
}

// Each layout has its own defaults, where 0 hides a column.
TEST(ColumnWidths, StoredPerLayoutWithClampsAndHiddenColumns)
{
    MemorySettingsStore store;
    EXPECT_EQ(read_column_widths(store, SystemKind::Conventional),
        (std::vector<int> { 1080, 1695, 600, 1110, 975, 495, 495, 0, 900, 555, 675, 2895 }));
    EXPECT_EQ(read_column_widths(store, SystemKind::Trunked),
        (std::vector<int> { 1080, 2160, 600, 495, 0, 0, 2890 }));
    EXPECT_EQ(read_column_widths(store, SystemKind::Race)[0], 1050);
    EXPECT_EQ(read_column_widths(store, SystemKind::Race)[1], 0);

    // Widths are stored under keys such as "wr1" with an "x" suffix. Reading turns 100 or less
    // into 100 and keeps the race Name column at 0, whatever was stored. The 900 written at index
    // 7 reads back as 0.
    write_column_widths(store, SystemKind::Race, { 50, 3000, 700, 1, 2, 3, 4, 900, 5, 6, 7, 8 });
    EXPECT_EQ(store.value("", "wr1"), "50x");
    const auto race = read_column_widths(store, SystemKind::Race);
    EXPECT_EQ(race[0], 100); // 100 or less reads as 100
    EXPECT_EQ(race[1], 0); // the race Name column stays hidden
    EXPECT_EQ(race[2], 700);
    EXPECT_EQ(race[7], 0);
    EXPECT_EQ(read_column_widths(store, SystemKind::Conventional)[0], 1080); // other layouts untouched
    EXPECT_EQ(width_key(SystemKind::Trunked, 7), "wt7");
}

// column_of gives 0 when the layout has no such column, as trunked has no Tone column. Two kinds
// share one hint text.
TEST(ColumnLayout, KindsHeadersAndHints)
{
    EXPECT_EQ(column_of(SystemKind::Trunked, ColumnKind::Alert), 4);
    EXPECT_EQ(column_of(SystemKind::Trunked, ColumnKind::Tone), 0);
    EXPECT_EQ(column_kind(SystemKind::Trunked, 7), ColumnKind::Comments);
    EXPECT_EQ(column_layout(SystemKind::Trunked)[0].header, "Trunk ID");
    EXPECT_EQ(column_hint(ColumnKind::Name),
        "Enter tag. Maximum 16 characters are stored. A-Z a-z 0-9 !#$%&'()*+-./_:;<=>?@{|}~");
    EXPECT_EQ(column_hint(ColumnKind::ToneLockOut), column_hint(ColumnKind::Attenuator));
}

// With the flag set, the count is half the number of groups rounded up, and never below 5: 11
// gives 6 and 19 gives 10. Without it, the count is always 10.
TEST(TabRows, TenOrByGroupsInUse)
{
    const std::pair<int, int> expected[] = { { 1, 5 }, { 10, 5 }, { 11, 6 }, { 12, 6 }, { 13, 7 }, { 14, 7 },
        { 15, 8 }, { 16, 8 }, { 17, 9 }, { 18, 9 }, { 19, 10 }, { 20, 10 } };
    for (auto [groups, per_row] : expected) {
        EXPECT_EQ(tabs_per_row(true, groups), per_row) << groups;
        EXPECT_EQ(tabs_per_row(false, groups), 10) << groups;
    }
}

} // namespace
} // namespace kyn
