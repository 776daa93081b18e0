/*
 * Carries out the editing commands on group grids: copy and paste as tab-separated text,
 * frequencies taken from free text, inserting, removing, swapping, compacting and sorting lines,
 * name series and centring, and duplicate and find/replace passes over several groups. A line
 * moves as one vector of cells 1 to columns() - 1 through take_line and put_line, and an empty
 * Line clears a row. Ranges are cut to the slots and data columns before any cell is touched. Any
 * growth stops at the edition's record limit.
 */
#include "editor/editing_commands.h"

#include "core/edition_limits.h"
#include "core/text.h"
#include "editor/code_tables.h"
#include "editor/column_layout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace kyn {

namespace {

// Cap on growth: paste, insert and change_slots never take a grid past this many slots.
constexpr int kMaxSlots = kLimits.records;

using Line = std::vector<std::string>;

Line take_line(const GroupGrid& grid, int row)
{
    // Every column after 0 is copied, data column or not, so a moved line keeps all its cells.
    Line line;
    for (int c = 1; c < grid.columns(); ++c)
        line.push_back(grid.cell(row, c));
    return line;
}

void put_line(GroupGrid& grid, int row, const Line& line)
{
    // Cells beyond the end of line are blanked, which is how an empty Line clears a row.
    for (int c = 1; c < grid.columns(); ++c)
        grid.set_cell(
            row, c, c - 1 < static_cast<int>(line.size()) ? line[static_cast<std::size_t>(c - 1)] : "");
}

/// The range cut to the grid's slots and data columns.
CellRange fitted(const GroupGrid& grid, CellRange r)
{
    // The result can be empty (top > bottom or left > right) when the range lies outside the grid.
    // Callers' loops then do nothing.
    r.top = std::max(r.top, 1);
    r.left = std::max(r.left, 1);
    r.bottom = std::min(r.bottom, grid.slots());
    r.right = std::min(r.right, data_columns(grid));
    return r;
}

/// A value in ten-thousandths, for comparing frequencies and tones by value.
long long ten_thousandths(std::string_view text)
{
    // Rounded so that texts of equal value match: "67" and "67.0" both give 670000.
    return std::llround(leading_value(text) * 10000.0);
}

bool is_number(std::string_view text)
{
    // Allows at most one sign and one point and needs at least one digit: "-5" and ".5" pass,
    // while ".", "1.2.3" and an empty text fail.
    const std::string t = trimmed(text);
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9')
            digits = true;
        else if (t[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

/// True when `a` sorts before `b` by an ascending sort kind (1, 3, 5 or 7).
bool sorts_before(const std::string& a, const std::string& b, int ascending_kind)
{
    // Kind 1 compares as numbers only when both texts are numbers and otherwise by bytes. Kind 3
    // always compares leading values, kind 5 ignores case, and kind 7 or any other value uses
    // plain byte order.
    switch (ascending_kind) {
    case 1:
        if (is_number(a) && is_number(b))
            return leading_value(a) < leading_value(b);
        return a < b;
    case 3:
        return leading_value(a) < leading_value(b);
    case 5:
        return to_lower(a) < to_lower(b);
    default:
        return a < b;
    }
}

} // namespace

CellRange whole_lines(const GroupGrid& grid, CellRange range)
{
    // Keeps top and bottom and widens the range to whole rows.
    range.left = 1;
    range.right = data_columns(grid);
    return range;
}

std::string copy_cells(const GroupGrid& grid, CellRange range)
{
    range = fitted(grid, range);
    // Rows are joined by newline and cells by tab, with no line end after the last row.
    std::string text;
    for (int r = range.top; r <= range.bottom; ++r) {
        if (r > range.top)
            text += '\n';
        for (int c = range.left; c <= range.right; ++c) {
            if (c > range.left)
                text += '\t';
            text += grid.cell(r, c);
        }
    }
    return text;
}

void clear_cells(GroupGrid& grid, CellRange range)
{
    range = fitted(grid, range);
    // Only cells that hold text are written.
    for (int r = range.top; r <= range.bottom; ++r)
        for (int c = range.left; c <= range.right; ++c)
            if (!grid.cell(r, c).empty())
                grid.set_cell(r, c, "");
}

PasteBlock parse_clipboard(std::string_view text)
{
    std::string clean;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // In a CR LF pair the CR is dropped and the LF becomes a CR, so CR LF, LF and a lone CR
        // each end one line.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue; // CR LF is one line end
        // Bytes above 122 are dropped, which removes characters such as '{' and '~' and every
        // non-ASCII byte.
        if (c == '\n')
            clean += '\r';
        else if (c <= 122)
            clean += static_cast<char>(c);
    }
    // One trailing line end does not add an empty row.
    if (!clean.empty() && clean.back() == '\r')
        clean.pop_back();
    PasteBlock block;
    std::size_t start = 0;
    // At least one row is always pushed, so rows is never empty and the division below cannot be
    // by zero. Empty text gives one row holding one empty cell.
    for (;;) {
        const std::size_t end = clean.find('\r', start);
        const std::string_view row = std::string_view(clean).substr(start, end - start);
        std::vector<std::string> cells;
        std::size_t cell_start = 0;
        for (;;) {
            const std::size_t tab = row.find('\t', cell_start);
            cells.emplace_back(row.substr(cell_start, tab - cell_start));
            if (tab == std::string_view::npos)
                break;
            cell_start = tab + 1;
        }
        block.rows.push_back(std::move(cells));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    const auto tabs = std::count(clean.begin(), clean.end(), '\t');
    // The column count is the tab count per row, truncated, plus one: "a\tb\rc\td" has 2 tabs over
    // 2 rows and so 2 columns. A row with more cells than that is cut when pasted.
    block.columns = static_cast<int>(tabs / static_cast<long>(block.rows.size())) + 1;
    return block;
}

bool paste_text(GroupGrid& grid, CellRange range, std::string_view text)
{
    const PasteBlock block = parse_clipboard(text);
    // A single value goes into the top-left cell, and fill_down then copies each column's own top
    // cell down, so the pasted value fills only the first column. Empty clipboard text returns
    // false.
    if (block.rows.size() == 1 && block.rows[0].size() == 1) {
        if (block.rows[0][0].empty() && text.empty())
            return false;
        range = fitted(grid, range);
        if (range.top > range.bottom || range.left > range.right)
            return false;
        grid.set_cell(range.top, range.left, block.rows[0][0]);
        fill_down(grid, range);
        return true;
    }
    const int rows = static_cast<int>(block.rows.size());
    // The grid grows down to fit the block, up to kMaxSlots. Rows past that and cells past the
    // last data column are dropped.
    const int needed = std::min(range.top + rows - 1, kMaxSlots);
    if (needed > grid.slots())
        grid.set_slots(needed);
    for (int i = 0; i < rows; ++i) {
        const int r = range.top + i;
        if (r > grid.slots())
            break;
        const auto& cells = block.rows[static_cast<std::size_t>(i)];
        const int count = std::min(static_cast<int>(cells.size()), block.columns);
        for (int j = 0; j < count; ++j) {
            const int c = range.left + j;
            if (c > data_columns(grid))
                break;
            grid.set_cell(r, c, cells[static_cast<std::size_t>(j)]);
        }
    }
    return true;
}

std::vector<std::string> frequencies_in_text(std::string_view text)
{
    std::string blanked;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Control bytes, '!' through '-', and '/' become blanks. Bytes 58 to 128, which include
        // ':' and all letters, are deleted without a blank, so "CH151.5" keeps "151.5".
        if ((c >= 1 && c <= 31) || (c >= 33 && c <= 45) || c == '/')
            blanked += ' ';
        else if (c >= 58 && c <= 128)
            continue;
        else if (c != 0)
            blanked += ch;
    }
    std::set<long long> tones;
    // Entry 0 of ctcss_list is skipped.
    for (std::size_t i = 1; i < ctcss_list.size(); ++i)
        tones.insert(ten_thousandths(ctcss_list[i]));
    std::vector<std::string> taken;
    std::size_t start = 0;
    while (start < blanked.size()) {
        const std::size_t end = std::min(blanked.find(' ', start), blanked.size());
        const std::string piece = blanked.substr(start, end - start);
        start = end + 1;
        // A piece needs a point and a value above 25, so "12.5" is skipped, as is the empty piece
        // between two blanks.
        if (piece.find('.') == std::string::npos || leading_value(piece) <= 0
            || leading_value(trimmed(piece)) <= 25)
            continue;
        // Exact repeats are dropped and the first-seen order is kept.
        if (std::find(taken.begin(), taken.end(), piece) != taken.end())
            continue;
        taken.push_back(piece);
    }
    // Pieces equal in value to a listed CTCSS tone are removed, so a tone quoted in the text is
    // not taken as a frequency.
    std::erase_if(taken, [&](const std::string& p) { return tones.contains(ten_thousandths(p)); });
    return taken;
}

int paste_frequencies(GroupGrid& grid, int line, std::string_view text)
{
    const auto found = frequencies_in_text(text);
    if (found.empty() || line < 1)
        return 0;
    // Returns how many frequencies were written into column 1 from `line` down. That is fewer than
    // were found when the grid reaches kMaxSlots.
    const int needed = std::min(line + static_cast<int>(found.size()) - 1, kMaxSlots);
    if (needed > grid.slots())
        grid.set_slots(needed);
    int written = 0;
    for (const auto& f : found) {
        if (line + written > grid.slots())
            break;
        grid.set_cell(line + written, 1, f);
        ++written;
    }
    return written;
}

void clear_lines(GroupGrid& grid, int top, int bottom)
{
    clear_cells(grid, { top, bottom, 1, data_columns(grid) });
}

void insert_lines(GroupGrid& grid, int top, int count)
{
    // top may be slots + 1, which appends lines after the last one.
    if (top < 1 || count < 1 || top > grid.slots() + 1)
        return;
    const int old_slots = grid.slots();
    grid.set_slots(std::min(old_slots + count, kMaxSlots));
    // Working from the bottom up reads each source row before it is overwritten. With 10 slots,
    // inserting 2 lines at row 4 gives 12 slots: rows 4 to 10 move to rows 6 to 12, and rows 4 and
    // 5 are cleared. At kMaxSlots the lines pushed past the end are lost.
    for (int r = grid.slots(); r >= top + count; --r)
        put_line(grid, r, r - count <= old_slots ? take_line(grid, r - count) : Line {});
    for (int r = top; r < top + count && r <= grid.slots(); ++r)
        put_line(grid, r, {});
}

void remove_lines(GroupGrid& grid, int top, int count)
{
    if (top < 1 || top > grid.slots() || count < 1)
        return;
    // count is cut to the lines from top to the end. The slot count stays the same, and the freed
    // lines at the tail are cleared.
    count = std::min(count, grid.slots() - top + 1);
    for (int r = top; r + count <= grid.slots(); ++r)
        put_line(grid, r, take_line(grid, r + count));
    for (int r = grid.slots() - count + 1; r <= grid.slots(); ++r)
        put_line(grid, r, {});
}

bool shift_line(GroupGrid& grid, int line, int direction)
{
    // direction is added as an offset, so -1 or +1 swaps a line with its neighbour. Nothing
    // changes when either line is outside 1..slots.
    const int other = line + direction;
    if (line < 1 || line > grid.slots() || other < 1 || other > grid.slots())
        return false;
    const Line a = take_line(grid, line);
    put_line(grid, line, take_line(grid, other));
    put_line(grid, other, a);
    return true;
}

void clear_lockout_lines(GroupGrid& grid, SystemKind kind)
{
    const int lockout = column_of(kind, ColumnKind::LockOut);
    // Only the exact text "On" counts. Matching lines are cleared where they are and the slot
    // count stays the same.
    for (int r = 1; r <= grid.slots(); ++r)
        if (grid.cell(r, lockout) == "On")
            put_line(grid, r, {});
}

bool is_empty_line(const GroupGrid& grid, SystemKind kind, int line)
{
    const std::string& first = grid.cell(line, 1);
    // A trunked line is empty when its first cell is empty. Other lines are empty when their
    // leading value is 0, so text without a number counts as empty.
    return kind == SystemKind::Trunked ? first.empty() : leading_value(first) == 0;
}

bool remove_empty_lines(GroupGrid& grid, SystemKind kind)
{
    std::vector<Line> kept;
    for (int r = 1; r <= grid.slots(); ++r)
        if (!is_empty_line(grid, kind, r))
            kept.push_back(take_line(grid, r));
    // When every line is empty, the grid is left as it is and false is returned.
    if (kept.empty())
        return false;
    // Kept lines move to the top in their order, the rest are cleared, and clean_up then shrinks
    // the slots.
    for (int r = 1; r <= grid.slots(); ++r)
        put_line(
            grid, r, r <= static_cast<int>(kept.size()) ? kept[static_cast<std::size_t>(r - 1)] : Line {});
    clean_up(grid);
    return true;
}

void clean_up(GroupGrid& grid)
{
    // At least one slot is kept, even when no row is used.
    grid.set_slots(std::max(grid.last_used_row(), 1));
}

bool change_slots(GroupGrid& grid, int by)
{
    // The new count is clamped to 0..kMaxSlots, and false is returned when the clamp leaves it
    // unchanged.
    const int slots = std::clamp(grid.slots() + by, 0, kMaxSlots);
    if (slots == grid.slots())
        return false;
    grid.set_slots(slots);
    return true;
}

void fill_down(GroupGrid& grid, CellRange range)
{
    range = fitted(grid, range);
    for (int c = range.left; c <= range.right; ++c) {
        // Each column copies its own top cell. Because the range is fitted first, rows past the
        // slots are not reached.
        const std::string first = grid.cell(range.top, c);
        for (int r = range.top + 1; r <= range.bottom; ++r)
            grid.set_cell(r, c, first);
    }
}

std::optional<SeriesStart> series_start(std::string_view text)
{
    std::string t(text);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
        t.pop_back();
    // At most six trailing digits form the number: "Car 012" gives head "Car " and 12, so the next
    // name is "Car 13". "A1234567" gives head "A1" and 234567.
    std::size_t digits = 0;
    while (
        digits < 6 && digits < t.size() && t[t.size() - 1 - digits] >= '0' && t[t.size() - 1 - digits] <= '9')
        ++digits;
    if (digits == 0)
        return std::nullopt;
    return SeriesStart { t.substr(0, t.size() - digits), std::stol(t.substr(t.size() - digits)) };
}

bool fill_series(GroupGrid& grid, SystemKind kind, CellRange range)
{
    range = fitted(grid, range);
    // Only a one-column range on the Name column is filled. Its top cell seeds the numbers for the
    // cells below it.
    if (range.left != range.right || column_kind(kind, range.left) != ColumnKind::Name
        || range.top > range.bottom)
        return false;
    const auto start = series_start(grid.cell(range.top, range.left));
    if (!start)
        return false;
    for (int k = 1; range.top + k <= range.bottom; ++k)
        grid.set_cell(range.top + k, range.left, start->head + std::to_string(start->number + k));
    return true;
}

std::string justify_name(std::string_view name, Justify how)
{
    // Only the first 16 characters count. Left-justified, empty and 16-character names come back
    // trimmed with no blanks added.
    std::string t = trimmed(name.substr(0, std::min<std::size_t>(name.size(), 16)));
    if (how == Justify::Left || t.empty() || t.size() > 15)
        return t;
    const int gap = 16 - static_cast<int>(t.size());
    // Centring adds only leading blanks. A 7-character name has a gap of 9 and gets 4 blanks. A
    // 5-character name has a gap of 11; half of that is 5, which is odd, so it gets 6.
    int blanks = gap / 2;
    if (gap % 2 == 1 && blanks % 2 == 1)
        ++blanks; // a half goes to the even number
    return std::string(static_cast<std::size_t>(blanks), ' ') + t;
}

void justify_names(GroupGrid& grid, SystemKind kind, Justify how)
{
    const int name = column_of(kind, ColumnKind::Name);
    for (int r = 1; r <= grid.slots(); ++r) {
        // Only cells whose text changes are written.
        std::string justified = justify_name(grid.cell(r, name), how);
        if (justified != grid.cell(r, name))
            grid.set_cell(r, name, std::move(justified));
    }
}

void sort_lines(GroupGrid& grid, SystemKind kind, int column, int top, int bottom, int sort_kind)
{
    // A span of one line or less means the whole group.
    if (top >= bottom) {
        top = 1;
        bottom = grid.slots();
    }
    top = std::max(top, 1);
    bottom = std::min(bottom, grid.slots());
    // Sort kinds 1 to 8 are accepted. A kind, column or span out of range leaves the grid
    // unchanged.
    if (top >= bottom || column < 1 || column > data_columns(grid) || sort_kind < 1 || sort_kind > 8)
        return;
    struct Row {
        Line line;
        bool empty;
    };
    std::vector<Row> rows;
    for (int r = top; r <= bottom; ++r)
        rows.push_back({ take_line(grid, r), is_empty_line(grid, kind, r) });
    // An odd kind sorts ascending by its own rule. An even kind sorts descending by the rule of
    // the kind one below it, so kind 4 sorts descending by leading value.
    const bool ascending = sort_kind % 2 == 1;
    const int as = ascending ? sort_kind : sort_kind - 1;
    const auto key = static_cast<std::size_t>(column - 1);
    // The sort is stable, so lines with equal keys keep their order.
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        return ascending ? sorts_before(a.line[key], b.line[key], as)
                         : sorts_before(b.line[key], a.line[key], as);
    });
    // An ascending sort moves empty lines after the rest and keeps the order within each group. A
    // descending sort leaves empty lines where the sort put them.
    if (ascending)
        std::stable_partition(rows.begin(), rows.end(), [](const Row& r) { return !r.empty; });
    for (int r = top; r <= bottom; ++r)
        put_line(grid, r, rows[static_cast<std::size_t>(r - top)].line);
}

void sort_by_name(GroupGrid& grid, SystemKind kind, int top, int bottom, bool ascending)
{
    // Every name in the group is left-justified first, so leading blanks from centring cannot
    // change the order.
    justify_names(grid, kind, Justify::Left);
    sort_lines(grid, kind, column_of(kind, ColumnKind::Name), top, bottom,
        ascending ? kSortNameAscending : kSortNameDescending);
}

int column_sort_kind(SystemKind kind, int system_type, bool ascending, const std::array<int, 8>& settings)
{
    // Picks a settings pair: 0 for conventional, 1 for trunked types 1 to 7 and 13, 2 for types 8
    // and 9, and 3 for type 11. Other trunked types give 0. Type 8 descending reads settings[5].
    int pair = -1;
    if (kind != SystemKind::Trunked)
        pair = 0;
    else if ((system_type >= 1 && system_type <= 7) || system_type == 13)
        pair = 1;
    else if (system_type == 8 || system_type == 9)
        pair = 2;
    else if (system_type == 11)
        pair = 3;
    if (pair < 0)
        return 0;
    return settings[static_cast<std::size_t>(pair * 2 + (ascending ? 0 : 1))];
}

std::vector<Duplicate> find_duplicates(const EditorGrids& grids, const std::vector<int>& groups)
{
    struct Entry {
        int group;
        int line;
    };
    std::map<std::string, std::vector<Entry>> by_value;
    std::vector<std::pair<std::string, Entry>> order;
    for (int g : groups) {
        const GroupGrid& grid = grids.group(g);
        for (int r = 1; r <= grid.slots(); ++r) {
            // Values compare as trimmed text, so "151.0" and "151.00" do not count as duplicates.
            std::string value = trimmed(grid.cell(r, 1));
            if (value.empty())
                continue;
            by_value[value].push_back({ g, r });
            order.emplace_back(std::move(value), Entry { g, r });
        }
    }
    std::vector<Duplicate> found;
    std::map<std::string, std::size_t> seen;
    // Both lists are built in the same order, so seen gives this entry's place in same, and the
    // entry pairs with each later one. Three equal values a, b and c report a-b, a-c and b-c.
    for (const auto& [value, entry] : order) {
        const auto& same = by_value[value];
        const std::size_t i = seen[value]++;
        for (std::size_t j = i + 1; j < same.size(); ++j)
            found.push_back({ entry.group, entry.line, same[j].group, same[j].line, value });
    }
    return found;
}

std::string duplicate_message(
    const Duplicate& d, bool all_groups, const std::string& name_a, const std::string& name_b)
{
    // The one-group form leaves out the group names and labels the value Data. The other form
    // names both groups and labels it Frequency.
    if (!all_groups)
        return "Duplicate Channel Found: " + std::to_string(d.line_a) + " and " + std::to_string(d.line_b)
            + " / Data: " + d.value;
    return "Duplicate Channel Found Line: " + std::to_string(d.line_a) + " / " + name_a + " and "
        + std::to_string(d.line_b) + " / " + name_b + " / Frequency: " + d.value;
}

int remove_duplicates(EditorGrids& grids, const std::vector<int>& groups)
{
    std::set<std::string> seen;
    int cleared = 0;
    for (int g : groups) {
        GroupGrid& grid = grids.group(g);
        for (int r = 1; r <= grid.slots(); ++r) {
            std::string value = trimmed(grid.cell(r, 1));
            if (value.empty())
                continue;
            // Groups are scanned in the given order and the first line holding a value is kept.
            // Later lines with that value are cleared in place and counted, and the slot count
            // stays the same.
            if (!seen.insert(std::move(value)).second) {
                put_line(grid, r, {});
                ++cleared;
            }
        }
    }
    return cleared;
}

std::vector<FoundCell> find_in_groups(
    const EditorGrids& grids, const std::vector<int>& groups, int column, std::string_view text)
{
    std::vector<FoundCell> found;
    if (text.empty())
        return found;
    for (int g : groups) {
        const GroupGrid& grid = grids.group(g);
        // The column is checked against each group's own width, and a group that is too narrow is
        // skipped. Matches are case-sensitive substrings.
        if (column < 1 || column >= grid.columns())
            continue;
        for (int r = 1; r <= grid.slots(); ++r)
            if (grid.cell(r, column).find(text) != std::string::npos)
                found.push_back({ g, r, column });
    }
    return found;
}

int replace_in_group(GroupGrid& grid, int column, std::string_view find, std::string_view replacement)
{
    // Returns the number of cells changed, not the number of replacements. An empty find text
    // changes nothing.
    if (find.empty() || column < 1 || column >= grid.columns())
        return 0;
    int changed = 0;
    for (int r = 1; r <= grid.slots(); ++r) {
        const std::string& text = grid.cell(r, column);
        if (text.find(find) == std::string::npos)
            continue;
        grid.set_cell(r, column, replace_all(text, find, replacement));
        ++changed;
    }
    return changed;
}

} // namespace kyn
