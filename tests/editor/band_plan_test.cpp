// The band plan window's rules without a window: what "Apply" makes of the rows, the
// "bplan.dat" round trip, the last matching rule winning, and "Check Table using
// Bandplan" on conventional tables only.
#include "core/file_io.h"
#include "editor/band_plan.h"
#include "editor/column_layout.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace kyn {
namespace {

TEST(BandPlanApply, RowsAreNormalisedOrderedAndUntickedWhenTheyCannotWork)
{
    BandPlanRows rows;
    // A row holds the tick, From, To, mode and step; mode 0 and step 0 are the Auto choices.
    rows[0] = { true, "160", "150", 2, 0 };
    rows[1] = { true, "155", "156", 0, 0 }; // Auto and Auto
    rows[2] = { true, "", "156", 1, 0 };
    rows[3] = { false, "151", "152", 1, 5 };
    rows[4] = { true, "146.52", "146.52", 0, 5 };
    const BandPlan plan = apply_band_plan_rows(rows);
    // A From above To is swapped, and both are written with four decimals, so "160" and "150"
    // become 150.0000 and 160.0000.
    EXPECT_EQ(rows[0].from, "150.0000");
    EXPECT_EQ(rows[0].to, "160.0000");
    EXPECT_TRUE(plan.rules[0].enabled);
    // A row is unticked when both mode and step are Auto, or when From is empty.
    EXPECT_FALSE(rows[1].checked) << "mode and step both Auto";
    EXPECT_FALSE(plan.rules[1].enabled);
    EXPECT_FALSE(rows[2].checked) << "no From";
    EXPECT_FALSE(plan.rules[3].enabled);
    // An unticked row still has its From normalised into the rule's start.
    EXPECT_EQ(plan.rules[3].start, "151.0000");
    EXPECT_TRUE(plan.rules[4].enabled) << "a step alone is enough";
    EXPECT_EQ(plan.rules[4].step, 5);
}

TEST(BandPlanFile, WrittenRulesReadBackAndMissingLinesStayEmpty)
{
    test::TempDir dir;
    BandPlan plan;
    plan.rules[0] = { true, "151.0000", "152.0000", 1, 0 };
    plan.rules[9] = { false, "", "", 0, 0 };
    const auto file = dir / "bplan.dat";
    ASSERT_TRUE(write_band_plan(file, plan));
    const std::string text = read_file(file).value_or("");
    // Each rule is one comma-separated line ending in CRLF, with the tick as 1. The first 25
    // characters are the whole first line.
    EXPECT_EQ(text.substr(0, 25), "1,151.0000,152.0000,1,0\r\n");
    const BandPlan back = read_band_plan(file);
    EXPECT_TRUE(back.rules[0].enabled);
    EXPECT_EQ(back.rules[0].end, "152.0000");
    EXPECT_EQ(band_plan_rows(back)[0].mode, 1);
    // A missing file reads as every rule switched off.
    EXPECT_FALSE(read_band_plan(dir / "none.dat").rules[0].enabled);
}

TEST(BandPlanCheckTable, LastMatchingRuleWinsAndOnlyConventionalTablesChange)
{
    BandPlan plan;
    plan.rules[0] = { true, "150.0000", "160.0000", 2, 0 };
    plan.rules[3] = { true, "155.0000", "156.0000", 1, 0 };
    EditorGrids grids;
    grids.switch_kind(SystemKind::Conventional);
    GroupGrid& g = grids.group(1);
    const int f = column_of(SystemKind::Conventional, ColumnKind::Frequency);
    const int mode = column_of(SystemKind::Conventional, ColumnKind::Mode);
    const int step = column_of(SystemKind::Conventional, ColumnKind::Step);
    g.set_slots(4);
    g.set_cell(1, f, "155.5");
    g.set_cell(2, f, "151.0");
    g.set_cell(3, f, "0");
    g.set_cell(3, mode, "AM");
    g.set_cell(4, f, "170.0");
    g.set_cell(4, mode, "AM");
    // Row 1 at 155.5 lies in both rules, and rule 3 comes later, so its mode 1 gives FM. Row 2 at
    // 151.0 lies only in rule 0, and its mode 2 gives NFM. Step 0 gives Auto. The expected count
    // is 3.
    EXPECT_EQ(check_table_bandplan(plan, grids, 1), 3);
    EXPECT_EQ(g.cell(1, mode), "FM");
    EXPECT_EQ(g.cell(2, mode), "NFM");
    EXPECT_EQ(g.cell(1, step), "Auto");
    EXPECT_EQ(g.cell(3, mode), "AM") << "a zero frequency is left alone";
    EXPECT_EQ(g.cell(4, mode), "AM") << "no rule holds it";

    grids.switch_kind(SystemKind::Race);
    grids.group(1).set_slots(1);
    grids.group(1).set_cell(1, column_of(SystemKind::Race, ColumnKind::Frequency), "155.5");
    grids.group(1).set_cell(1, column_of(SystemKind::Race, ColumnKind::Mode), "");
    // A race table gets a return of 0, and its mode cell stays empty.
    EXPECT_EQ(check_table_bandplan(plan, grids, 1), 0);
    EXPECT_EQ(grids.group(1).cell(1, column_of(SystemKind::Race, ColumnKind::Mode)), "");
}

} // namespace
} // namespace kyn
