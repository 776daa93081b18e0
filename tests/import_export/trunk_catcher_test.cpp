// The TrunkCatcher: copied text cut into lines, lines split into grid cells, the filters,
// the column edits, and Copy Selection with its Undo.
#include "import_export/trunk_catcher.h"

#include "core/file_io.h"
#include "import_export/div_avezire.h"
#include "support/samples.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kyn {
namespace {

using Lines = std::vector<std::string>;

// A file that cannot be read fails the check and gives empty text, so the test goes on.
std::string sample(const char* name)
{
    const auto text = read_file(std::filesystem::path(KYN_SAMPLES_DIR) / name);
    EXPECT_TRUE(text) << name;
    return text.value_or("");
}

/// Grid row r, columns 1..last non-empty.
Lines row_of(const CsvTable& t, int r)
{
    Lines out;
    for (int c = 1; c < t.columns(); ++c)
        out.push_back(t.cell(r, c));
    // Only trailing empty cells are dropped, so an emptied column in the middle still shows as "".
    while (!out.empty() && out.back().empty())
        out.pop_back();
    return out;
}

// In these cases a final line that ends without a line break gets a blank added, a tab becomes a
// blank, and lines that are empty or hold one blank are dropped.
TEST(CatcherLines, CleaningAndCuttingTable)
{
    struct Case {
        std::string text;
        Lines lines;
    };
    for (const Case& c : std::vector<Case> {
             { "a\r\nb", { "a", "b " } }, // the last line needs no line break
             { "a\n\n\r\n \nb\r", { "a", "b" } }, // empty lines and lines of one blank go
             { "  \nx", { "  ", "x " } }, // two blanks are a line
             { "a\tb", { "a b " } }, // a web table's cells stay apart
             { "a~b\x01"
               "c\x0b\x0c\x1f"
               "d\xe9"
               "e\x7f",
                 { "abcde " } },
             { "", {} },
         })
        EXPECT_EQ(catcher_lines(c.text), c.lines) << c.text;
}

TEST(CatcherLines, KeepsTheFirst58000Characters)
{
    // The x's and the newline come to kCatcherTextLimit - 1 characters, so y is the last character
    // kept and z is cut off.
    const std::string text = std::string(kCatcherTextLimit - 2, 'x') + "\nyz";
    const Lines lines = catcher_lines(text);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "y") << "the text is cut after 58,000 characters, the line is still taken";
    EXPECT_EQ(catcher_lines(std::string(kCatcherTextLimit + 10, '~')), Lines {})
        << "dropped characters do not count";
}

TEST(CatcherSplit, WordsIntoColumnsTable)
{
    struct Case {
        const char* line;
        int columns;
        Lines cells;
    };
    // With n columns, the first n - 1 blank-separated words each get their own cell and the rest
    // goes into the last cell. A leading blank gives an empty first cell, and a short line gives
    // fewer cells than n.
    for (const Case& c : std::vector<Case> {
             { "ID  1234   Fire Dispatch", 3, { "ID", "1234", "Fire Dispatch" } },
             { "1234 Fire", 2, { "1234", "Fire" } },
             { "1234 Fire Dept", 2, { "1234", "Fire Dept" } },
             { " 1234 Fire", 3, { "", "1234", "Fire" } },
             { "1234", 3, { "1234" } },
             { "a b c d e", 26, { "a", "b", "c", "d", "e" } },
             { "a b c   d e", 4, { "a", "b", "c", "d e" } }, // inner blanks of the rest are reduced too
             { "1058 08-042 D PD S14, North", 3, { "1058", "08-042", "D PD S14, North" } },
         })
        EXPECT_EQ(split_catcher_line(c.line, c.columns), c.cells) << c.line << " in " << c.columns;
}

TEST(CatcherFilters, DigitRunsTable)
{
    struct Case {
        const char* line;
        int n;
        bool by16;
        bool passes;
    };
    // The check looks at every window of n adjacent digits. With by16 set, the window's value must
    // also be above 0 and divisible by 16: 1600 passes at length 4 because 1600 is 16 times 100.
    for (const Case& c : std::vector<Case> {
             { "TG 1600", 2, true, true }, // through its first two digits, 16
             { "TG 1600", 4, true, true }, { "TG 15", 2, true, false },
             { "TG 00", 2, true, false }, // not above 0
             { "TG 12", 2, false, true }, { "TG 12", 3, false, false }, { "1a2b3", 2, false, false },
             { "x 99999 y", 5, false, true },
             { "4 8", 2, true, false }, // the digits must be next to each other
         })
        EXPECT_EQ(has_digit_run(c.line, c.n, c.by16), c.passes) << c.line << " " << c.n << " " << c.by16;
}

TEST(CatcherFilters, EachFilterTable)
{
    const Lines in { "Police South ", "DEC AFS Mode", "1058 08-042 D PD S14", "1093 08-085 D PD W36", "a,b" };
    struct Case {
        const char* what;
        CatcherFilters filters;
        Lines out;
    };
    // One CatcherFilters value is reused, and it is reset with {} before each new filter so that
    // only the filter being tested is on.
    CatcherFilters f;
    std::vector<Case> cases;
    f = {};
    f.remove_containing = true;
    f.containing = "PD";
    cases.push_back({ "remove lines containing", f, { "Police South ", "DEC AFS Mode", "a,b" } });
    f.containing = "";
    // Every line contains the empty string, so an empty containing text removes every line.
    cases.push_back({ "remove lines containing nothing", f, {} });
    f = {};
    f.need_number = true;
    // Only the two lines that hold a digit pass.
    cases.push_back({ "need a number", f, { in[2], in[3] } });
    f = {};
    f.remove_string = true;
    f.removed = ",";
    // Each removed string is replaced with a blank, not deleted, so a,b becomes a b.
    cases.push_back({ "remove string", f, { in[0], in[1], in[2], in[3], "a b" } });
    f = {};
    f.replace_string = true;
    f.replaced = "PD ";
    f.replacement = "Police ";
    cases.push_back(
        { "replace", f, { in[0], in[1], "1058 08-042 D Police S14", "1093 08-085 D Police W36", in[4] } });
    f = {};
    f.remove_not_containing = true;
    f.not_containing = "08-";
    cases.push_back({ "remove lines not containing", f, { in[2], in[3] } });
    f.not_containing = "dec"; // case counts
    cases.push_back({ "remove lines not containing, case-sensitive", f, {} });
    f = {};
    f.need_digits = true;
    f.digits = 4;
    cases.push_back({ "four digits", f, { in[2], in[3] } });
    f.divisible_by_16 = true;
    f.digits = 3;
    // 105, 058, 042, 109, 093, 085: no run of three digits that 16 divides.
    cases.push_back({ "three digits by 16", f, {} });
    f = {};
    f.upper_case = true;
    cases.push_back({ "upper", f,
        { "POLICE SOUTH ", "DEC AFS MODE", "1058 08-042 D PD S14", "1093 08-085 D PD W36", "A,B" } });
    f = {};
    f.lower_case = true;
    cases.push_back({ "lower", f,
        { "police south ", "dec afs mode", "1058 08-042 d pd s14", "1093 08-085 d pd w36", "a,b" } });
    for (const Case& c : cases)
        EXPECT_EQ(apply_catcher_filters(in, c.filters), c.out) << c.what;
}

TEST(CatcherFilters, RunInTheirOrder)
{
    // "Remove string:" runs before "Remove lines NOT containing": a line that only held
    // the text through the removed string goes.
    CatcherFilters f;
    f.remove_string = true;
    f.removed = "Fire";
    f.remove_not_containing = true;
    f.not_containing = "Fire";
    f.upper_case = true;
    f.lower_case = true;
    // After Fire is replaced with a blank, no line contains Fire any more, so the NOT-containing
    // filter drops both lines.
    EXPECT_EQ(apply_catcher_filters({ "1 Fire", "2 Fire Main" }, f), Lines {});
    f.not_containing = "Main";
    EXPECT_EQ(apply_catcher_filters({ "1 Fire", "2 Fire Main" }, f), Lines { "2   main" })
        << "upper, then lower case";
}

TEST(TrunkCatcherGrid, ImportsACopiedTalkGroupPage)
{
    KYN_SKIP_WITHOUT_SAMPLES();
    TrunkCatcher tc;
    EXPECT_EQ(tc.table().rows(), TrunkCatcher::kFreshRows);
    EXPECT_EQ(tc.table().columns(), TrunkCatcher::kFreshColumns);
    // A fresh catcher offers import and no undo. A successful import reverses both.
    EXPECT_TRUE(tc.import_enabled());
    EXPECT_FALSE(tc.undo_enabled());

    tc.import_text(sample("rr_pagetext_TasGRN_EDACS_AFS.txt"));
    EXPECT_FALSE(tc.import_enabled());
    EXPECT_TRUE(tc.undo_enabled());
    ASSERT_EQ(tc.lines().size(), 16u);
    const CsvTable& t = tc.table();
    // The grid has one more row than there are lines, and column 0 holds each line's number.
    EXPECT_EQ(t.rows(), 17);
    EXPECT_EQ(t.columns(), TrunkCatcher::kFreshColumns);
    EXPECT_EQ(row_of(t, 1), (Lines { "Police", "South" }));
    // By default a line is split into three cells, and the last cell holds the rest of the line.
    EXPECT_EQ(row_of(t, 2), (Lines { "DEC", "AFS", "Mode Alpha Tag Description Tag" }));
    EXPECT_EQ(row_of(t, 3), (Lines { "1058", "08-042", "D PD S14 Police South 14 Law Dispatch" }));
    EXPECT_EQ(t.cell(16, 0), "16");

    tc.set_split(26);
    EXPECT_EQ(row_of(tc.table(), 3),
        (Lines { "1058", "08-042", "D", "PD", "S14", "Police", "South", "14", "Law", "Dispatch" }));
    // "1079 08-067 D PD S24 E Shore Police South 24 Eastern Shore Law Dispatch"
    EXPECT_EQ(tc.table().columns(), 15) << "the grid gains the columns the words need";
    EXPECT_EQ(tc.column_choices().size(), 15u);
    EXPECT_EQ(tc.column_choices().front(), 0);
    tc.set_split(1);
    // A split below kMinSplit is raised to it, which leaves row 3 in two cells.
    EXPECT_EQ(tc.split(), TrunkCatcher::kMinSplit);
    EXPECT_EQ(row_of(tc.table(), 3), (Lines { "1058", "08-042 D PD S14 Police South 14 Law Dispatch" }));
}

TEST(TrunkCatcherGrid, CellsKeepTheirCommasAndQuotes)
{
    TrunkCatcher tc;
    tc.import_text("101,65,D,\"DCFD 01 Disp\" Fire\n");
    EXPECT_EQ(row_of(tc.table(), 1), (Lines { "101,65,D,\"DCFD", "01", "Disp\" Fire" }));
    // A single line does not shrink the grid below kFreshRows. Commas and quotes are plain text,
    // and only blanks separate cells.
    EXPECT_EQ(tc.table().rows(), TrunkCatcher::kFreshRows);
}

TEST(TrunkCatcherGrid, FiltersRebuildTheGridFromTheLines)
{
    KYN_SKIP_WITHOUT_SAMPLES();
    TrunkCatcher tc;
    tc.import_text(sample("trunkrecorder_dc_fems_talkgroups.csv"));
    CatcherFilters f;
    f.need_digits = true;
    f.digits = 3;
    f.remove_string = true;
    f.removed = ",";
    tc.apply(f);
    ASSERT_FALSE(tc.lines().empty());
    EXPECT_EQ(
        row_of(tc.table(), 1), (Lines { "101", "65", "D DCFD 01 Disp Fire Dispatch Fire Dispatch Fire 1" }));
    // After the filters are applied, the grid is rebuilt from the filtered lines, again with one
    // more row than lines.
    EXPECT_EQ(tc.table().rows(), static_cast<int>(tc.lines().size()) + 1);
}

TEST(TrunkCatcherGrid, CombineAndClearColumns)
{
    TrunkCatcher tc;
    tc.import_text("1058 PD S14\n1059 PD S15\n");
    tc.combine(2, 3, 4);
    // Columns 2 and 3 are joined with a blank into column 4, and both source columns are emptied.
    EXPECT_EQ(row_of(tc.table(), 1), (Lines { "1058", "", "", "PD S14" }));
    tc.combine(1, 4, 1);
    EXPECT_EQ(row_of(tc.table(), 2), (Lines { "1059 PD S15" })) << "a is kept when it is the result";
    tc.clear_column(1);
    EXPECT_EQ(row_of(tc.table(), 1), Lines {});
    tc.combine(1, 2, 40); // outside the grid: nothing
    tc.combine(-1, 2, 3);
    // A column index outside the grid, such as 40 or -1, changes nothing and does not make the
    // grid grow.
    EXPECT_EQ(tc.table().columns(), TrunkCatcher::kFreshColumns);
}

TEST(TrunkCatcherGrid, CopySelectionUndoAndClear)
{
    TrunkCatcher tc;
    const std::string text = "1058 PD S14\r\n1059 PD S15";
    tc.import_text(text);
    tc.clear_column(2);
    // Columns 1 to 3 of rows 1 and 2 are copied. Cells are separated by tabs and rows by newlines,
    // with no newline at the end, and the cleared column gives an empty field.
    EXPECT_EQ(tc.copy_selection({ 1, 2, 1, 3 }), "1058\t\tS14\n1059\t\tS15");
    EXPECT_TRUE(tc.undo_enabled());
    const auto back = tc.undo();
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, text) << "the text as it was copied goes back on the clipboard";
    EXPECT_EQ(row_of(tc.table(), 2), (Lines { "1059", "PD", "S15" })) << "and is imported again";
    // clear empties the lines, turns import back on and turns undo off, so a later undo returns
    // nothing and the grid is back at its fresh size.
    tc.clear();
    EXPECT_TRUE(tc.lines().empty());
    EXPECT_TRUE(tc.import_enabled());
    EXPECT_FALSE(tc.undo_enabled());
    EXPECT_FALSE(tc.undo());
    EXPECT_EQ(tc.table().rows(), TrunkCatcher::kFreshRows);
    EXPECT_EQ(row_of(tc.table(), 1), Lines {});
}

} // namespace
} // namespace kyn
