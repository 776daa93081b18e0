// The CSV mapper's grid: reading a file's lines, splitting and labelling the columns, the
// editing commands, the alternate sort and the text of Save As CSV.
#include "import_export/csv_table.h"

#include "import_export/csv_text.h"

#include <gtest/gtest.h>

namespace kyn {
namespace {

using Lines = std::vector<std::string>;

// Collects column c from rows 1 to rows() - 1, leaving out label row 0.
std::vector<std::string> column_of(const CsvTable& table, int c)
{
    std::vector<std::string> out;
    for (int r = 1; r < table.rows(); ++r)
        out.push_back(table.cell(r, c));
    return out;
}

// Collects row r from column from to columns() - 1. The default of 1 leaves out column 0, which
// holds the row numbers.
std::vector<std::string> row_of(const CsvTable& table, int r, int from = 1)
{
    std::vector<std::string> out;
    for (int c = from; c < table.columns(); ++c)
        out.push_back(table.cell(r, c));
    return out;
}

CsvTable loaded(const Lines& lines)
{
    CsvTable table;
    table.load(lines);
    return table;
}

TEST(CsvLines, BlankLinesAndLineEndsStoreNothingAndCodesAreDropped)
{
    struct Case {
        const char* name;
        std::string bytes;
        Lines lines;
    };
    // In the codes case only the letters and \x1E, \x1F, \v and \f remain, as the expected line
    // shows. The final \n ends that line. A text of only line ends gives no lines at all.
    const Case cases[] = {
        { "CR LF", "a,b\r\nc,d\r\n", { "a,b", "c,d" } },
        { "LF", "a,b\nc,d\n", { "a,b", "c,d" } },
        { "CR", "a\rb\r", { "a", "b" } },
        { "blank lines between", "a\r\n\r\n\n\r\nb\r\n", { "a", "b" } },
        { "last line without a break", "a\r\nlast", { "a", "last" } },
        { "codes below 10 (a Tab too), 14..29, 128 and above",
            std::string("A\0\x01\x08\tB\x0E\x1D\x1E\x1F\x80\xE9\xFF", 13) + "\v\f\n", { "AB\x1E\x1F\v\f" } },
        { "only line ends", "\r\n\r\n", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_csv_lines(c.bytes).lines, c.lines) << c.name;
}

TEST(CsvLines, StopsPastTheLineLimitAndSaysSoOnlyWhenSomethingIsLeft)
{
    std::string big;
    for (int i = 1; i <= 20000; ++i)
        big += std::to_string(i) + ",x\r\n";
    // Reading stops after 14501 lines. too_large is set because lines were left unread.
    const CsvLines read = read_csv_lines(big);
    ASSERT_EQ(read.lines.size(), 14501u);
    EXPECT_EQ(read.lines.back(), "14501,x");
    EXPECT_TRUE(read.too_large);

    std::string exact;
    for (int i = 1; i <= 14501; ++i)
        exact += "x\r\n";
    // Exactly 14501 lines followed only by a blank line: the blank line stores nothing, so
    // too_large stays false.
    const CsvLines all = read_csv_lines(exact + "\r\n");
    EXPECT_EQ(all.lines.size(), 14501u);
    EXPECT_FALSE(all.too_large);
}

TEST(CsvTableLoad, FreshAndLoadedShapes)
{
    // A fresh table has 100 rows and 10 columns. Row 0 holds the labels, "Unknown" here, and
    // column 0 holds the row numbers.
    CsvTable table;
    EXPECT_EQ(table.rows(), 100);
    EXPECT_EQ(table.columns(), 10);
    EXPECT_EQ(table.cell(0, 1), "Unknown");
    EXPECT_EQ(table.cell(99, 0), "99");

    // Two lines give rows 0 to 2. The 12-field line widens the table to 13 columns, the number
    // column plus 12, and the shorter line's cells stay empty.
    table.load({ "a,b", "1,2,3,4,5,6,7,8,9,10,11,12" });
    EXPECT_EQ(table.rows(), 3);
    EXPECT_EQ(table.columns(), 13);
    EXPECT_EQ(column_of(table, 0), (Lines { "1", "2" }));
    EXPECT_EQ(table.cell(1, 12), "");
    EXPECT_EQ(table.cell(2, 12), "12");

    table.load({ "x" });
    EXPECT_EQ(table.columns(), 10) << "opening a file starts again from 10 columns";
}

TEST(CsvTableLoad, QuotedFieldsKeepTheirCommasAndControlCodesGo)
{
    // A spreadsheet's CSV: the quotes protect the comma of "Fire, North" and a doubled quote
    // is one quote. An unquoted line splits at every comma.
    const CsvTable table = loaded(
        { "1,\"Fire, North\",154.1000", "2,\"5\"\" Dish\",155.2", "3,Fire, North,156.3", "4,\tTab\x1F,x" });
    // The quoted comma stays inside the cell, and row_of returns the nine cells of columns 1 to 9.
    EXPECT_EQ(row_of(table, 1), (Lines { "1", "Fire, North", "154.1000", "", "", "", "", "", "" }));
    EXPECT_EQ(table.cell(2, 2), "5\" Dish");
    // The unquoted "Fire, North" splits at its comma, leaving " North" with its blank in column 3.
    EXPECT_EQ(row_of(table, 3).at(2), " North");
    // Loading drops the Tab and \x1F around "Tab", although the line splitter keeps a Tab.
    EXPECT_EQ(table.cell(4, 2), "Tab");
}

TEST(CsvTableRecognition, TheFirstMatchingCellOfRows1To20DecidesEachColumn)
{
    struct Case {
        const char* name;
        Lines column; ///< the column's cells, rows 1..
        CsvLabel label;
    };
    // Cases: FREQ must appear in capitals, so a column headed "Frequency" over plain text stays
    // Unknown. Within one column the first matching row decides, so "PL 100" above "FM" gives
    // Subtone.
    const Case cases[] = {
        { "FREQ in row 3", { "x", "y", "FREQ 1", "z" }, CsvLabel::Frequency },
        { "Frequency only is no FREQ", { "Frequency", "Name", "Text" }, CsvLabel::Unknown },
        { "tgid", { "tgid" }, CsvLabel::TrunkId },
        { "ID", { "Radio ID" }, CsvLabel::TrunkId },
        { "NFM", { "a", "NFM" }, CsvLabel::Mode },
        { "DPL before FM in one cell", { "FM DPL" }, CsvLabel::Subtone },
        { "the first matching cell decides", { "PL 100", "FM" }, CsvLabel::Subtone },
        { "CSQ", { "CSQ" }, CsvLabel::Subtone },
        { "FREQ past row 20 is not seen",
            [] {
                // 20 filler cells take rows 1 to 20, so FREQ lands in row 21, past the rows
                // examined.
                Lines past(20, "x");
                past.push_back("FREQ");
                return past;
            }(),
            CsvLabel::Unknown },
    };
    for (const auto& c : cases) {
        // Each cell becomes the second field after a "row" field, so the column under test is
        // always column 2.
        Lines lines;
        for (const auto& cell : c.column)
            lines.push_back("row," + cell);
        const CsvTable table = loaded(lines);
        EXPECT_EQ(table.label(2), c.label) << c.name;
        // Row 0 shows the text of the column's label.
        EXPECT_EQ(table.cell(0, 2), csv_label_text(c.label)) << c.name;
    }
}

TEST(CsvTableRecognition, AListsLeftmostColumnOfMegahertzIsTheFrequency)
{
    // "Frequency" as most lists head it: the leftmost column of MHz values is labelled;
    // the transmit frequencies and tones further right are not.
    const CsvTable table = loaded({ "Location,Name,Frequency,Tx Frequency,rToneFreq",
        "1,Fire,154.130000,159.13,88.5", "2,EMS,155.340000,,100.0", "3,Blank,,," });
    // Columns 3, 4 and 5 all hold decimals below the heading row. Only the leftmost, column 3, is
    // labelled Frequency.
    EXPECT_EQ(table.label(3), CsvLabel::Frequency);
    EXPECT_EQ(table.label(4), CsvLabel::Unknown);
    EXPECT_EQ(table.label(5), CsvLabel::Unknown);
    // Column 1 holds only the whole numbers 1, 2 and 3.
    EXPECT_EQ(table.label(1), CsvLabel::Unknown) << "whole numbers are no frequencies";

    // A column labelled by FREQ keeps the list from guessing another.
    const CsvTable named = loaded({ "Location,RX FREQ,Tone", "1,154.1300,88.5" });
    // FREQ in the heading labels column 2, and the decimal 88.5 under "Tone" is then not labelled
    // as well.
    EXPECT_EQ(named.label(2), CsvLabel::Frequency);
    EXPECT_EQ(named.label(3), CsvLabel::Unknown);

    // Text below the heading row rules a column out.
    const CsvTable mixed = loaded({ "Freq", "154.1300", "see below" });
    EXPECT_EQ(mixed.label(1), CsvLabel::Unknown);
}

TEST(CsvTableEditing, FilterCommandsChangeOnlyTheBlock)
{
    CsvTable table = loaded({ "Fire North,fire", "Fire South,Fire" });
    // Blocks are given as top, bottom, left, right. Here that is rows 1 to 2 of column 1.
    table.replace({ 1, 2, 1, 1 }, "Fire", "FD");
    EXPECT_EQ(column_of(table, 1), (Lines { "FD North", "FD South" }));
    EXPECT_EQ(column_of(table, 2), (Lines { "fire", "Fire" })) << "outside the block and case-sensitive";
    table.replace({ 1, 2, 1, 2 }, "", "x");
    EXPECT_EQ(table.cell(1, 1), "FD North") << "an empty search text changes nothing";
    // Rows 1 to 1, columns 1 to 2: both cells of row 1 become upper case.
    table.to_upper_case({ 1, 1, 1, 2 });
    EXPECT_EQ(row_of(table, 1).at(0), "FD NORTH");
    EXPECT_EQ(row_of(table, 1).at(1), "FIRE");
    table.to_lower_case({ 2, 2, 2, 2 });
    EXPECT_EQ(table.cell(2, 2), "fire");
    EXPECT_EQ(table.cell(2, 1), "FD South");
}

TEST(CsvTableEditing, CopyClearAndPasteBlocks)
{
    CsvTable table = loaded({ "154.1000,Fire,FM", "155.2000,EMS,NFM", "156.3000,PD,AM" });
    // Copy joins the cells of a row with Tab and the rows with \n, with no line end after the last
    // row.
    EXPECT_EQ(table.copy({ 1, 2, 1, 2 }), "154.1000\tFire\n155.2000\tEMS");
    // Clears rows 2 to 3 of columns 2 to 3. Column 1 of those rows is untouched.
    table.clear({ 2, 3, 2, 3 });
    EXPECT_EQ(row_of(table, 2).at(1), "");
    EXPECT_EQ(row_of(table, 3).at(2), "");
    EXPECT_EQ(table.cell(3, 1), "156.3000");

    // Rows ended by CR LF, LF or CR; a final line end makes no extra row.
    const CsvBlock block = table.paste(2, 2, "A\tB\r\nC\tD\r\n");
    EXPECT_EQ(block, (CsvBlock { 2, 3, 2, 3 }));
    EXPECT_EQ(row_of(table, 2), (Lines { "155.2000", "A", "B", "", "", "", "", "", "" }));
    EXPECT_EQ(table.cell(3, 3), "D");
    // Empty text changes nothing and returns a block whose bottom, 0, is above its top, 1, and
    // whose right, -1, is left of its left, 0.
    EXPECT_EQ(table.paste(1, 1, ""), (CsvBlock { 1, 0, 0, -1 }));
    EXPECT_EQ(table.cell(1, 1), "154.1000");
}

TEST(CsvTableEditing, PastePastTheEdgeGrowsTheGridSoNothingIsLost)
{
    CsvTable table = loaded({ "a,b" });
    // Three rows of three pasted at row 1, column 8 need rows 1 to 3 and columns 8 to 10. The
    // table grows from 2 rows and 10 columns to 4 rows and 11 columns. New row 3 is numbered and
    // new column 10 is labelled Unknown.
    const CsvBlock block = table.paste(1, 8, "1\t2\t3\n4\t5\t6\n7\t8\t9");
    EXPECT_EQ(block, (CsvBlock { 1, 3, 8, 10 }));
    EXPECT_EQ(table.rows(), 4);
    EXPECT_EQ(table.columns(), 11);
    EXPECT_EQ(table.cell(3, 10), "9");
    EXPECT_EQ(table.cell(3, 0), "3");
    EXPECT_EQ(table.label(10), CsvLabel::Unknown);
}

TEST(CsvTableEditing, FillDownRemoveLinesSelectAllAndAddColumn)
{
    CsvTable table = loaded({ "1,a,x", "2,b,y", "3,c,z", "4,d,w" });
    // Rows 2 to 4 of columns 2 to 3: row 2's values are copied into rows 3 and 4. Column 1 keeps
    // its values.
    table.fill_down({ 2, 4, 2, 3 });
    EXPECT_EQ(column_of(table, 2), (Lines { "a", "b", "b", "b" }));
    EXPECT_EQ(column_of(table, 3), (Lines { "x", "y", "y", "y" }));
    EXPECT_EQ(column_of(table, 1), (Lines { "1", "2", "3", "4" }));

    // Removing rows 2 to 3 moves row 4 up and puts empty rows at the bottom. The row count stays 5
    // and column 0 keeps numbering 1 to 4.
    table.remove_lines(2, 3);
    EXPECT_EQ(column_of(table, 1), (Lines { "1", "4", "", "" }));
    EXPECT_EQ(column_of(table, 0), (Lines { "1", "2", "3", "4" }));
    EXPECT_EQ(table.rows(), 5);

    // all_cells spans rows 1 to rows() - 1 and columns 0 to columns() - 1, so it widens after
    // add_column.
    EXPECT_EQ(table.all_cells(), (CsvBlock { 1, 4, 0, 9 }));
    table.add_column();
    EXPECT_EQ(table.columns(), 11);
    EXPECT_EQ(table.cell(0, 10), "Unknown");
    EXPECT_EQ(table.all_cells().right, 10);
}

TEST(CsvTableSort, AlternatesAndSortsNumbersAsNumbers)
{
    CsvTable table = loaded({ "x,10", "y,9", "z,Beta", "w,", "v,alpha", "u,100.5", "t,-2", "s,9" });
    // The first sort ascends and returns true. Numbers come first by value, then text with "alpha"
    // before "Beta", then the empty cell. The two 9s keep their order, y before s, and the row
    // numbers stay 1 to 8.
    EXPECT_TRUE(table.sort(2));
    EXPECT_EQ(column_of(table, 2), (Lines { "-2", "9", "9", "10", "100.5", "alpha", "Beta", "" }));
    EXPECT_EQ(column_of(table, 1), (Lines { "t", "y", "s", "x", "u", "v", "z", "w" }))
        << "equal keys keep order";
    EXPECT_EQ(column_of(table, 0), (Lines { "1", "2", "3", "4", "5", "6", "7", "8" }));
    // The next sort descends and returns false. The empty cell still comes last.
    EXPECT_FALSE(table.sort(2));
    EXPECT_EQ(column_of(table, 2), (Lines { "Beta", "alpha", "100.5", "10", "9", "9", "-2", "" }));
    EXPECT_TRUE(table.sort(1)) << "the next sort ascends again, whatever the column";
    EXPECT_EQ(column_of(table, 1).front(), "s");
}

TEST(CsvTableSave, EveryColumnFollowedByACommaAndValuesReadBackWhole)
{
    CsvTable table = loaded({ "154.1000,\"Fire, North\"", "155.2000,EMS" });
    table.set_cell(2, 3, "say \"hi\"");
    // The text is a header line, then one line per row: the row number, then each of the nine data
    // columns followed by a comma, with values quoted where needed and every line ending in CR LF.
    const std::string text = table.csv_text();
    const auto lines = read_csv_lines(text).lines;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "DeridOzoZaruzaz,data,Merin,KYN230E CSV Mapper");
    EXPECT_EQ(lines[1], "1,154.1000,\"Fire, North\",,,,,,,,");
    // The value say "hi" is quoted, and each of its quotes is doubled.
    EXPECT_EQ(lines[2], "2,155.2000,EMS,\"say \"\"hi\"\"\",,,,,,,");
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");

    // The saved file loads into the same cells, one column to the right of the numbers.
    const CsvTable again = loaded({ lines[1], lines[2] });
    // The saved row number takes column 1 when loaded, so each value sits one column further
    // right.
    EXPECT_EQ(again.cell(1, 3), "Fire, North");
    EXPECT_EQ(again.cell(2, 4), "say \"hi\"");
}

} // namespace
} // namespace kyn
