#pragma once
// The CSV mapper's grid: any comma-separated text loaded into free-form cells, the columns
// it recognises labelled, and the commands that clean the data before it is copied into a
// group or saved again. Row 0 holds the column labels and column 0 the row numbers; data
// cells start at row 1, column 1. Every cell is text.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kyn {

/// The labels a column can carry, by their position in the list.
enum class CsvLabel {
    Unknown = 0,
    Frequency = 1,
    TrunkId = 2,
    TagName = 3,
    TrunkOnOff = 4,
    TrunkFrequency = 5,
    LockOut = 6,
    DelayOnOff = 7,
    DelayTime = 8,
    Mode = 9,
    Step = 10,
    Ctcss = 11,
    Dcs = 12,
    AttenuatorOnOff = 13,
    BeepOnOff = 14,
    Priority = 15,
    RecordOnOff = 16,
    Subtone = 17,
};

/// The label's text as row 0 shows it ("Frequency (MHz)" ...).
std::string_view csv_label_text(CsvLabel label);

/// A block of cells: rows top..bottom, columns left..right (grid rows and columns).
struct CsvBlock {
    int top = 1;
    int bottom = 1;
    int left = 1;
    int right = 1;
    int rows() const { return bottom - top + 1; }
    int columns() const { return right - left + 1; }
    bool operator==(const CsvBlock&) const = default;
};

/// What a file's bytes give the grid: the stored lines, and whether reading stopped at
/// the line limit.
struct CsvLines {
    std::vector<std::string> lines;
    bool too_large = false;
};

/// Reads the mapper's lines from a file's bytes. Characters below 10, 14..29 and 128 and
/// above are dropped; a CR or LF ends a line, and an empty line stores nothing (so CR LF
/// ends one line). A last line without a line break is stored as well. Reading stops once
/// more than `kMaxLines` lines are stored.
CsvLines read_csv_lines(std::string_view bytes);

class CsvTable {
public:
    static constexpr int kFreshColumns = 10; ///< including the row-number column
    static constexpr int kFreshRows = 100; ///< including the label row
    static constexpr int kMaxLines = 14500;

    /// A fresh grid: 10 columns, 100 rows, numbered, every label "Unknown".
    CsvTable();

    /// Rows including the label row, columns including the row-number column.
    int rows() const { return static_cast<int>(m_rows.size()) + 1; }
    int columns() const { return static_cast<int>(m_labels.size()); }

    /// A cell; row 0 gives the column's label text ("" for column 0).
    const std::string& cell(int row, int column) const;
    /// Writes a data cell (row 1 and below); anything outside the grid is ignored.
    void set_cell(int row, int column, std::string text);
    CsvLabel label(int column) const { return m_labels.at(static_cast<std::size_t>(column)); }

    /// The grid cleared to its fresh shape.
    void reset();
    /// Opening a file: the grid cleared to 10 columns, one row per line, each line split
    /// as a CSV line (a double-quoted field keeps its commas) with characters 0..31
    /// removed from every piece, the columns growing to fit; then the recognition runs.
    void load(const std::vector<std::string>& lines);
    /// Labels the columns whose rows 1..20 show what they hold (see the source).
    void recognise_columns();

    /// The whole block of data cells from row 1, column 0 (Select All); rows 1..1 when
    /// the grid has no data row.
    CsvBlock all_cells() const;
    /// The block cut to the grid (rows from 1); an empty block (bottom < top) when
    /// nothing of it lies inside.
    CsvBlock clipped(CsvBlock block) const;

    /// "Apply": every occurrence of `from` replaced by `to` (case-sensitive) in the block.
    void replace(CsvBlock block, std::string_view from, std::string_view to);
    void to_lower_case(CsvBlock block);
    void to_upper_case(CsvBlock block);

    /// The block as clipboard text: cells separated by Tabs, rows by a line feed (the line
    /// end other programs of this desktop take; the group grids' Paste reads it too).
    std::string copy(CsvBlock block) const;
    /// Empties the block's cells ("Delete"; "Cut" after "Copy").
    void clear(CsvBlock block);
    /// "Paste": the clipboard text (rows ended by CR LF, LF or CR, cells by Tabs) written
    /// with its first cell at (row, column). The grid grows to hold the whole block, so
    /// nothing pasted is lost. Returns the block written; an empty block for empty text.
    CsvBlock paste(int row, int column, std::string_view text);
    /// "Fill Down": each column's first cell of the block copied into the block's other rows.
    void fill_down(CsvBlock block);
    /// "Remove Selected Line(s)": rows top..bottom removed, the rows below moving up and
    /// empty rows taking the freed places at the bottom; the row numbers stay 1, 2, 3, ...
    void remove_lines(int top, int bottom);
    /// "Add Column": one empty column at the right.
    void add_column();

    /// Sorts every data row by the column, ascending the first time and descending the
    /// next, alternately. Texts that read as numbers sort as numbers, before the other
    /// texts (sorted without regard to case); empty cells go last either way. Rows of
    /// equal keys keep their order. The row numbers are rewritten 1, 2, 3, ... Returns
    /// true when the sort ascended.
    bool sort(int column);

    /// The text of "Save As CSV": the first line names the maker, then each data row is
    /// every column from 0 followed by a comma. A value holding a comma, a quote or a line
    /// break is written in double quotes, so the file reads back into the same cells.
    std::string csv_text() const;

private:
    void number_rows();
    void widen(int columns);
    void lengthen(int rows);

    std::vector<std::vector<std::string>> m_rows; ///< grid rows 1..n
    std::vector<CsvLabel> m_labels; ///< one per column
    bool m_next_sort_ascending = true;
};

} // namespace kyn
