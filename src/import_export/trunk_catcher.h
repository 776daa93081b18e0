#pragma once
// The TrunkCatcher: text copied from a web page (a talk-group table) split into a grid of
// words, one row per line, cleaned by filters on the lines and by column edits on the
// grid, and handed on through the clipboard or a CSV file. The grid is the CSV mapper's
// table, so the Edit menu, the sort and "Save As CSV" are the mapper's own.
#include "import_export/csv_mapper.h"
#include "import_export/csv_table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kyn {

/// The lines of a clipboard text as the TrunkCatcher takes them: a blank and a CR are
/// appended, a Tab becomes a blank (a web table's cells are Tab-separated, so its words
/// stay apart), the other control characters but CR and LF and the characters 126..255
/// go, and the first 58,000 characters are kept. The text is cut at every CR or LF; empty
/// lines and lines of one blank are dropped.
std::vector<std::string> catcher_lines(std::string_view text);

/// One line split into the cells of columns 1, 2, ...: runs of blanks count as one; the
/// first `columns` − 1 words take a column each and the rest of the line, from the word
/// after them on, goes whole into column `columns`. Every cell is trimmed; a line that
/// begins with a blank has an empty first cell.
std::vector<std::string> split_catcher_line(std::string_view line, int columns);

/// True when `n` consecutive characters of the line are digits; with `divisible_by_16`
/// those digits must also read as a number above 0 that 16 divides. Every window of n
/// digits counts, also one inside a longer number.
bool has_digit_run(std::string_view line, int n, bool divisible_by_16);

/// The filter tab: each filter applies only when ticked.
struct CatcherFilters {
    bool remove_containing = false;
    std::string containing; ///< "Remove lines containing this string:"
    bool need_number = false; ///< "Line must contain a number"
    bool remove_string = false;
    std::string removed; ///< "Remove string:" (each occurrence becomes a blank)
    bool replace_string = false;
    std::string replaced; ///< "Replace string:"
    std::string replacement; ///< "by:"
    bool remove_not_containing = false;
    std::string not_containing; ///< "Remove lines NOT containing this string:"
    bool need_digits = false;
    int digits = 2; ///< "Line must contain number of at least" n "digits AND" (2..5)
    bool divisible_by_16 = false; ///< "Number must be dividable by 16"
    bool upper_case = false;
    bool lower_case = false;
};

/// The filters applied to the lines in their order: remove lines containing, need a
/// number, remove string, replace string, remove lines not containing, need n digits,
/// upper case, lower case. Text comparisons are case-sensitive.
std::vector<std::string> apply_catcher_filters(std::vector<std::string> lines, const CatcherFilters& filters);

class TrunkCatcher {
public:
    static constexpr int kMinSplit = 2;
    static constexpr int kMaxSplit = 26;
    static constexpr int kDefaultSplit = 3;
    /// The grid's shape before any line is split into it, the number column and the
    /// number row included.
    static constexpr int kFreshColumns = 10;
    static constexpr int kFreshRows = 10;

    TrunkCatcher();

    /// The grid. Its column 0 numbers the rows; the window's top row numbers the columns.
    CsvTable& table() { return m_grid.table(); }
    const CsvTable& table() const { return m_grid.table(); }
    /// "Save &As CSV": the grid written as the CSV mapper writes its own.
    CsvMapper& saver() { return m_grid; }

    /// The lines the grid was split from.
    const std::vector<std::string>& lines() const { return m_lines; }
    int split() const { return m_split; }
    bool import_enabled() const { return m_import_enabled; }
    bool undo_enabled() const { return m_undo_enabled; }
    /// The column numbers the "Combine 2 columns:" and "Clear Column:" lists offer: 0 to
    /// the last column.
    std::vector<int> column_choices() const;

    /// "&Import From Clipboard": the text's lines (`catcher_lines`) split into a fresh
    /// grid. Import is disabled and Undo enabled until "Clear".
    void import_text(std::string_view text);
    /// "Split in Columns:" (2..26): the grid cleared and every line split again.
    void set_split(int columns);
    /// "Apply" on the filter tab: the lines filtered, the grid split again from them.
    void apply(const CatcherFilters& filters);
    /// "Combine 2 columns:" a "+" b "=" c: in every row c becomes a & " " & b, then a and
    /// b are emptied unless they are c. Columns outside the grid change nothing.
    void combine(int a, int b, int c);
    /// "Clear Column:": the column emptied in every row.
    void clear_column(int column);
    /// "Copy Selection to Clipboard": the block as clipboard text; the imported text is
    /// remembered for Undo and Undo enabled.
    std::string copy_selection(CsvBlock block);
    /// "Undo": the remembered text, which the window puts back on the clipboard, imported
    /// again. Nothing when there is none.
    std::optional<std::string> undo();
    /// "Clear": the text, the lines and the grid emptied; Undo disabled, import enabled.
    void clear();

private:
    void rebuild();

    CsvMapper m_grid;
    std::string m_text; ///< the text last imported, as it came (Undo gives it back)
    std::vector<std::string> m_lines;
    int m_split = kDefaultSplit;
    bool m_import_enabled = true;
    bool m_undo_enabled = false;
};

} // namespace kyn
