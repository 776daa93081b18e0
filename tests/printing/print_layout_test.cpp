/*
 * Checks how print pages are laid out from group grids and quick-key tables. A page is a list of
 * lines of kind Text, Rule or Gap, each text placed at a column. The helpers reduce each text line
 * to "column:text" pieces and drop rules and gaps, so an empty string stands for a blank text
 * line. `group_pages` lays out one group, `groups_document` joins groups, and `quick_key_document`
 * prints a `QuickKeyLayout`. A fixed date string makes the header line exact.
 */
#include "printing/print_layout.h"

#include <gtest/gtest.h>

#include <memory>

namespace kyn {
namespace {

constexpr const char* kDate = "13/12/2026";

/// The texts of a text line joined as "column:text|column:text".
std::string joined(const PrintLine& line)
{
    std::string out;
    for (const PrintText& t : line.texts)
        out += (out.empty() ? "" : "|") + std::to_string(t.column) + ":" + t.text;
    return out;
}

/// The text lines of a page, rules and gaps left out.
std::vector<std::string> text_lines(const PrintPage& page)
{
    std::vector<std::string> out;
    for (const PrintLine& line : page.lines)
        if (line.kind == PrintLine::Kind::Text)
            out.push_back(joined(line));
    return out;
}

struct GroupPrint : ::testing::Test {
    GroupPrint()
    {
        system.params[param::name] = "Police";
        system.params[param::type] = "0";
        system.groups[1][group_field::name] = "Dispatch";
    }

    // Index 0 of `cells` is unused so that `cells[c]` fills column c. Columns 8 ("0") and 12
    // ("note") do not show up in the printed row.
    void fill(int row)
    {
        const char* cells[] = { "", "151.8125", "Dispatch North", "Off", "67.0", "On", "Off", "Off", "0",
            "Auto", "FM", "On", "note" };
        for (int c = 1; c < 13; ++c)
            grid.set_cell(row, c, cells[c]);
    }

    SystemRecord system;
    GroupGrid grid { 200, 13 };
};

TEST_F(GroupPrint, PagesOfFiftyRowsUnderTheHeaderAndHeading)
{
    // 120 rows print as pages of 50, 50 and 20.
    for (int r = 1; r <= 120; ++r)
        fill(r);
    const auto pages = group_pages(system, 1, grid, SystemKind::Conventional, kDate);
    ASSERT_EQ(pages.size(), 3u);
    int row = 0;
    for (const PrintPage& page : pages) {
        const auto lines = text_lines(page);
        ASSERT_GE(lines.size(), 6u);
        // The first five text lines repeat on every page: header, system, group, blank, heading.
        EXPECT_EQ(lines[0], "1:Kynovo for Uniden USC230E - 13/12/2026");
        EXPECT_EQ(lines[1], "1:System: Police / Conventional");
        EXPECT_EQ(lines[2], "1:Group: Dispatch");
        EXPECT_EQ(lines[3], "");
        EXPECT_EQ(lines[4],
            "7:Frequency|21:Name|52:L/Out|60:CTCSS|70:C L/Out|79:Att|88:Alert|97:Step|105:Mode|111:Pri");
        // After the heading: a gap, then the rule the first row sits under.
        const auto& heading_end = page.lines[5];
        EXPECT_EQ(heading_end.kind, PrintLine::Kind::Gap);
        EXPECT_EQ(heading_end.twips, kHeadingGapTwips);
        EXPECT_EQ(page.lines[6].kind, PrintLine::Kind::Rule);
        EXPECT_EQ(page.lines[6].twips, kRuleShortTwips);
        EXPECT_EQ(page.group, 1);
        // The rows, with an empty line after every tenth but none at a page break.
        int rows_here = 0;
        for (std::size_t i = 5; i < lines.size(); ++i) {
            if (lines[i].empty()) {
                // Rows 50 and 100 end pages, so no blank follows them there.
                EXPECT_EQ(row % 10, 0) << "blank after row " << row;
                continue;
            }
            ++row;
            ++rows_here;
            EXPECT_EQ(lines[i],
                "1:" + std::to_string(row)
                    + ": |7:151.8125|21:Dispatch "
                      "North|52:Off|60:67.0|70:On|79:Off|88:Off|97:Auto|105:FM|111:On");
        }
        EXPECT_EQ(rows_here, row <= 100 ? 50 : 20);
    }
    EXPECT_EQ(row, 120);
}

TEST_F(GroupPrint, UnusedRowsPrintTheirNumberAndDashes)
{
    struct Case {
        const char* name;
        std::vector<int> used;
        std::vector<std::string> rows;
    };
    const std::string full
        = "|7:151.8125|21:Dispatch North|52:Off|60:67.0|70:On|79:Off|88:Off|97:Auto|105:FM|111:On";
    // Rows print up to the last used row. Unused rows before it show their number and "--" at
    // column 8, and an empty group still prints row 1.
    const Case cases[] {
        { "empty group", {}, { "1:1: |8:--" } },
        { "only row 3", { 3 }, { "1:1: |8:--", "1:2: |8:--", "1:3: " + full } },
    };
    for (const Case& c : cases) {
        grid.clear_cells();
        for (int r : c.used)
            fill(r);
        const auto pages = group_pages(system, 1, grid, SystemKind::Conventional, kDate);
        ASSERT_EQ(pages.size(), 1u) << c.name;
        const auto lines = text_lines(pages[0]);
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()), c.rows) << c.name;
    }
    // A first column without a number above 0 is no channel; a grid of no slots still
    // prints its one line.
    grid.clear_cells();
    grid.set_cell(1, 1, "0.0000");
    grid.set_cell(2, 1, "x");
    EXPECT_EQ(
        text_lines(group_pages(system, 1, grid, SystemKind::Conventional, kDate)[0]).back(), "1:2: |8:--");
    EXPECT_EQ(text_lines(group_pages(system, 1, GroupGrid(0, 13), SystemKind::Conventional, kDate)[0]).back(),
        "1:1: |8:--");
}

TEST_F(GroupPrint, RaceAndTrunkedLayouts)
{
    fill(1);
    const auto race = text_lines(group_pages(system, 1, grid, SystemKind::Race, kDate)[0]);
    EXPECT_EQ(
        race[4], "7:Frequency|21:Name|52:L/Out|60:CTCSS|70:C L/Out|79:Att|88:Alert|97:Step|105:Mode|111:Pri");
    EXPECT_EQ(race[5],
        "1:1: |7:151.8125|21:Dispatch North|52:Off|60:67.0|70:On|79:Off|88:Off|97:Auto|105:FM|111:On");

    // Type "1" makes the system line read "Mot. type 1 Standard".
    system.params[param::type] = "1";
    GroupGrid trunk(50, 8);
    // Trunked rows print four columns; the fifth cell, "note", is not printed.
    const char* cells[] = { "", "1234", "Fire Tac", "Off", "On", "note" };
    for (int c = 1; c < 6; ++c)
        trunk.set_cell(2, c, cells[c]);
    const auto lines = text_lines(group_pages(system, 1, trunk, SystemKind::Trunked, kDate)[0]);
    EXPECT_EQ(lines[1], "1:System: Police / Mot. type 1 Standard");
    EXPECT_EQ(lines[4], "7:Trunk ID|21:Name|52:L/Out|60:Alert");
    EXPECT_EQ(lines[5], "1:1: |8:--");
    EXPECT_EQ(lines[6], "1:2: |7:1234|21:Fire Tac|52:Off|60:On");
}

TEST(GroupsDocument, AllGroupsInUseEachFromAPageOfItsOwn)
{
    auto system = std::make_unique<SystemRecord>();
    // The trailing space in the name does not appear in the title.
    system->params[param::name] = "Police ";
    auto grids = std::make_unique<EditorGrids>();
    grids->switch_kind(SystemKind::Conventional);
    for (int g : { 1, 2, 5 }) {
        grids->set_tab_visible(g, true);
        grids->group(g).set_slots(60);
        system->groups[g][group_field::name] = "G" + std::to_string(g);
    }
    // Only group 2 has a used row, at 55, so it takes two pages and the others one each: 1, 2, 2,
    // 5.
    grids->group(2).set_cell(55, 1, "460.0250");
    EXPECT_EQ(groups_in_use(*grids), (std::vector<int> { 1, 2, 5 }));
    const auto document = groups_document(*system, *grids, groups_in_use(*grids), kDate);
    std::vector<int> groups;
    for (const auto& page : document.pages)
        groups.push_back(page.group);
    EXPECT_EQ(groups, (std::vector<int> { 1, 2, 2, 5 }));
    EXPECT_EQ(document.title, "Police");
    // A one-group document adds " - " and the group's name to the title.
    EXPECT_EQ(groups_document(*system, *grids, { 2 }, kDate).title, "Police - G2");
}

/// Systems 1 "Police" and 3 "Air" on key 3, 2 "Fire" on key 12 (no list of the window
/// holds it), 4 "Race" without a key; Police's groups on group keys 1, 10 (locked) and 2.
struct OverviewPrint : ::testing::Test {
    OverviewPrint()
    {
        auto system = [&](int n, const char* name, const char* stored) {
            tables[n].params[param::name] = name;
            tables[n].params[param::quick_key] = stored;
            tables[n].params[param::kind] = "1";
        };
        system(1, "Police", "4");
        system(2, "Fire", "13");
        system(3, "Air", "4");
        system(4, "Race", "0");
        auto group = [&](int g, const char* name, const char* key, const char* lockout) {
            auto& row = tables[1].groups[g];
            row[group_field::name] = name;
            row[group_field::quick_key] = key;
            row[group_field::lockout] = lockout;
            row[group_field::in_use] = "1";
        };
        // Disp and Ops share group key 1. Tac's key 10 prints under "QuicKey 0" with "/L" for its
        // lockout. Spare, with "0", is not listed.
        group(1, "Disp", "1", "0");
        group(2, "Tac", "10", "1");
        group(3, "Ops", "1", "0");
        group(4, "Spare", "0", "0");
    }

    std::unique_ptr<SystemTables> owned = std::make_unique<SystemTables>();
    SystemTables& tables = *owned;
};

TEST_F(OverviewPrint, AllSystemsViewListsTheUsedKeysOnly)
{
    QuickKeyLayout layout(tables);
    // A system dragged onto key 3 in the window prints there, in system-index order.
    layout.view().move(KeyLists::kNoKey, { 0 }, 3);
    const auto document = quick_key_document(layout, tables, kDate);
    ASSERT_EQ(document.pages.size(), 1u);
    EXPECT_EQ(text_lines(document.pages[0]),
        (std::vector<std::string> { "1:Kynovo for Uniden USC230E - 13/12/2026", "", "1:Quickkey: 3", "", "",
            "1:Police", "1:Air", "1:Race", "", "1:Quickkey: 12", "", "", "1:Fire", "" }));
    int rules = 0;
    for (const auto& line : document.pages[0].lines)
        rules += line.kind == PrintLine::Kind::Rule && line.twips == kRuleShortTwips;
    // One short rule under each of the two key headings.
    EXPECT_EQ(rules, 2);
}

TEST_F(OverviewPrint, OneSystemViewListsGroupKeysInKeypadOrder)
{
    const auto document = quick_key_document(QuickKeyLayout::for_system(tables, 1), tables, kDate);
    const auto& lines = document.pages[0].lines;
    // The stored quick key "4" prints as key 3.
    EXPECT_EQ(text_lines(document.pages[0]),
        (std::vector<std::string> { "1:Kynovo for Uniden USC230E - 13/12/2026", "",
            "1:Group Qkeys for System: Police", "1:System QuickKey: 3", "", "", "1:QuicKey 1 :", "", "1:Disp",
            "1:Ops", "", "1:QuicKey 0 :", "", "1:Tac/L", "" }));
    // The rule under a group key ends further in than the one under the heading.
    std::vector<int> rules;
    for (const auto& line : lines)
        if (line.kind == PrintLine::Kind::Rule)
            rules.push_back(line.twips);
    EXPECT_EQ(rules, (std::vector<int> { kRuleShortTwips, kKeyRuleShortTwips, kKeyRuleShortTwips }));

    // A stored "0" prints as None.
    tables[1].params[param::quick_key] = "0";
    EXPECT_EQ(
        text_lines(quick_key_document(QuickKeyLayout::for_system(tables, 1), tables, kDate).pages[0])[3],
        "1:System QuickKey: None");
}

TEST(PrintFailure, TheMessageCarriesThePrintSystemsReason)
{
    // The group failure message names the bank number and passes the print system's reason through
    // unchanged.
    EXPECT_EQ(group_print_failure(3, "Permission denied"),
        "Problem in printerroutine bank: 3 Error: Permission denied");
    EXPECT_EQ(
        quick_key_print_failure("No such printer"), "Problem in printerroutine Qkeys Error: No such printer");
}

} // namespace
} // namespace kyn
