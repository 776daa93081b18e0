#pragma once
// The system editor's commands on more than one cell: the clipboard, inserting, removing
// and shifting lines, filling, sorting, justification of names, duplicates and find and
// replace. They work on the grids of the loaded system; the window passes the selection
// and shows the messages. Rows and columns are grid rows and columns (1-based).
#include "core/group_grid.h"
#include "core/system_kind.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kyn {

/// A rectangle of cells: lines top..bottom, columns left..right.
struct CellRange {
    int top = 1;
    int bottom = 1;
    int left = 1;
    int right = 1;
    int lines() const { return bottom - top + 1; }
    bool operator==(const CellRange&) const = default;
};

/// The data columns of a grid (12, or 7 in a trunked layout).
inline int data_columns(const GroupGrid& grid)
{
    return grid.columns() - 1;
}

/// The range widened to whole lines: column 1 to the last data column, the same lines.
CellRange whole_lines(const GroupGrid& grid, CellRange range);

// --- the clipboard -------------------------------------------------------------------

/// The range's cells as clipboard text: cells separated by a Tab, lines by a line feed
/// (what other programs of this desktop take as a line end).
std::string copy_cells(const GroupGrid& grid, CellRange range);

/// Empties the range's cells.
void clear_cells(GroupGrid& grid, CellRange range);

/// The block the clipboard text holds. Line ends may be CR, CR LF or LF (spreadsheets
/// on this desktop end lines with LF); a final line end makes no extra line. Every
/// character above 122 is dropped. `columns` is the Tab count divided by the line count,
/// plus one.
struct PasteBlock {
    std::vector<std::vector<std::string>> rows;
    int columns = 0;
};
PasteBlock parse_clipboard(std::string_view text);

/// Paste: a single value goes into the range's first cell and every column of the range
/// is then filled down; a larger block is written with its top-left cell at the range's
/// top-left cell, the group growing to hold it (at most 200 slots). What does not fit is
/// dropped. False when the text holds nothing.
bool paste_text(GroupGrid& grid, CellRange range, std::string_view text);

/// The frequencies a text (a copied web page) holds, in order of first appearance: the
/// pieces between blanks that hold ".", are above 25 and are no CTCSS tone.
std::vector<std::string> frequencies_in_text(std::string_view text);

/// Paste Frequencies: the text's frequencies into column 1 from `line` downward, the
/// group growing to hold them (at most 200 slots). Returns how many were written.
int paste_frequencies(GroupGrid& grid, int line, std::string_view text);

// --- lines ---------------------------------------------------------------------------

/// Every cell of lines top..bottom becomes "".
void clear_lines(GroupGrid& grid, int top, int bottom);

/// Inserts `count` empty lines at `top`: the group grows by `count` slots (never past
/// 200) and the lines below move down; lines pushed past the last slot are lost.
void insert_lines(GroupGrid& grid, int top, int count);

/// Removes lines top..top+count-1; the lines below move up and empty lines fill the end.
/// The slot count stays.
void remove_lines(GroupGrid& grid, int top, int count);

/// Swaps line `line` with the line above (direction -1) or below (+1). False on the
/// first (last) line.
bool shift_line(GroupGrid& grid, int line, int direction);

/// Clears every line whose L/Out is "On".
void clear_lockout_lines(GroupGrid& grid, SystemKind kind);

/// True when a line has no channel: column 1 reads as 0 (conventional, race) or is empty
/// (trunked).
bool is_empty_line(const GroupGrid& grid, SystemKind kind, int line);

/// The surviving lines move to the top in their order and the slot count is cut as by
/// `clean_up`. A group without a surviving line is left as it is (false).
bool remove_empty_lines(GroupGrid& grid, SystemKind kind);

/// "CleanUp Grid's" for one group: the slot count becomes the last line whose column 1
/// is not empty, at least 1.
void clean_up(GroupGrid& grid);

/// One slot more (at most 200) or one less (at least 0). False when at the limit.
bool change_slots(GroupGrid& grid, int by);

// --- filling and names -----------------------------------------------------------------

/// Each column of the range: the value of its first line goes into the other lines.
void fill_down(GroupGrid& grid, CellRange range);

/// A name's series start: the text before its trailing digits (at most 6, after trimming
/// on the right) and their number. Nothing when it does not end in a digit.
struct SeriesStart {
    std::string head;
    long number = 0;
};
std::optional<SeriesStart> series_start(std::string_view text);

/// Fill Series on a one-column range of the Name column: line k after the first gets
/// the head followed by N + k. False when the range is not one Name column or the first
/// name does not end in a digit.
bool fill_series(GroupGrid& grid, SystemKind kind, CellRange range);

enum class Justify { Left, Center };

/// A name justified: the first 16 characters trimmed; centred names of at most 15
/// characters get (16 − length) / 2 blanks in front, halves rounded to even.
std::string justify_name(std::string_view name, Justify how);

/// Every Name cell of the group justified.
void justify_names(GroupGrid& grid, SystemKind kind, Justify how);

// --- sorting -------------------------------------------------------------------------

/// Sort kinds of the sort settings: 1/2 generic (numeric when both texts are numbers),
/// 3/4 numeric, 5/6 text without regard to case, 7/8 text with regard to case; odd
/// kinds ascend, even kinds descend.
inline constexpr int kSortFreqAscending = 3;
inline constexpr int kSortFreqDescending = 4;
inline constexpr int kSortNameAscending = 5;
inline constexpr int kSortNameDescending = 6;

/// Sorts lines top..bottom (whole lines move) by `column` with a sort kind; after an
/// ascending sort the empty lines go to the end in their order. A range of one line
/// sorts the whole group.
void sort_lines(GroupGrid& grid, SystemKind kind, int column, int top, int bottom, int sort_kind);

/// Sorting by name: the names are justified left first, then sorted with kind 5 or 6.
void sort_by_name(GroupGrid& grid, SystemKind kind, int top, int bottom, bool ascending);

/// The sort kind of the toolbar's sort buttons and a double click in column 1, from the
/// sort settings (freq_asc, freq_des, mot_asc, mot_des, eda_asc, eda_des, ltr_asc,
/// ltr_des); 0 for trunked types that do not sort.
int column_sort_kind(SystemKind kind, int system_type, bool ascending, const std::array<int, 8>& settings);

// --- duplicates ----------------------------------------------------------------------

/// Two lines with the same trimmed column 1.
struct Duplicate {
    int group_a = 0;
    int line_a = 0;
    int group_b = 0;
    int line_b = 0;
    std::string value;
    bool operator==(const Duplicate&) const = default;
};

/// Every pair of lines of the groups (in the order given) whose trimmed column 1 is the
/// same non-empty text, each with every later one.
std::vector<Duplicate> find_duplicates(const EditorGrids& grids, const std::vector<int>& groups);

/// The message of a duplicate: for one group "Duplicate Channel Found: a and b / Data:
/// value"; for all groups with the two group names.
std::string duplicate_message(
    const Duplicate& d, bool all_groups, const std::string& name_a, const std::string& name_b);

/// Clears every later line whose column 1 equals an earlier one; the first occurrence
/// stays. Returns the lines cleared.
int remove_duplicates(EditorGrids& grids, const std::vector<int>& groups);

// --- find and replace -----------------------------------------------------------------

struct FoundCell {
    int group = 0;
    int row = 0;
    int column = 0;
    bool operator==(const FoundCell&) const = default;
};

/// Every cell of `column` in the groups whose text contains `text` (case-sensitive);
/// nothing for an empty text.
std::vector<FoundCell> find_in_groups(
    const EditorGrids& grids, const std::vector<int>& groups, int column, std::string_view text);

/// Replaces every occurrence of `find` by `replacement` in `column` of every line; returns
/// the cells changed. An empty `find` changes nothing.
int replace_in_group(GroupGrid& grid, int column, std::string_view find, std::string_view replacement);

} // namespace kyn
