/*
 * Holds the CSV mapper's grid and its edits. read_csv_lines turns raw bytes into lines; load
 * splits each line into cells behind a row-number column 0 and guesses column labels from the
 * first rows. The editing methods work on rectangular CsvBlock ranges, which clipped first trims
 * to the data rows and columns. Row 0 is not stored: cell returns the column labels there, and
 * data row r lives at m_rows[r-1]. The shown methods keep one entry per label in every row, and
 * number_rows rewrites column 0 after loads, sorts and removals.
 */
#include "import_export/csv_table.h"

#include "core/text.h"
#include "import_export/csv_text.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace kyn {

namespace {

// Indexed by the numeric value of CsvLabel. Lookups use at(), so a value outside 0..17 throws
// std::out_of_range.
constexpr std::array<std::string_view, 18> kLabels = { "Unknown", "Frequency (MHz)", "Trunk ID", "Tag/Name",
    "Trunk On/Off", "Trunk Frequency", "LockOut", "Delay On/Off", "Delay Time (Sec.)", "Mode", "Step",
    "CTCSS", "DCS", "Attenuator On/Off", "Beep On/Off", "Priority", "Record On/Off", "Subtone" };

/// The rows the recognition looks at.
constexpr int kRecognitionRows = 20;

bool ends_line(char c)
{
    return c == '\r' || c == '\n';
}

bool dropped_on_reading(unsigned char c)
{
    // Keeps bytes 10..13, 30, 31 and printable ASCII. Tab and every byte of 128 or more are
    // dropped, so the letters of a multi-byte character vanish from the line.
    return c < 10 || (c >= 14 && c <= 29) || c >= 128;
}

/// A piece without the characters 0..31 (a Tab among them).
std::string without_controls(std::string text)
{
    // This also removes the 11, 12, 30 and 31 that reading kept inside a line.
    std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 32; });
    return text;
}

/// The label the first matching cell gives, tested in this order within a cell.
CsvLabel label_of_cell(std::string_view cell)
{
    // The tests are case-sensitive substring checks made in order, so a cell holding "FREQ" and
    // "ID" is labelled Frequency, and "tgid" gives TrunkId.
    auto has = [cell](std::string_view part) { return cell.find(part) != std::string_view::npos; };
    if (has("FREQ"))
        return CsvLabel::Frequency;
    if (has("tgid") || has("ID"))
        return CsvLabel::TrunkId;
    if (has("DPL") || has("PL") || has("CSQ"))
        return CsvLabel::Subtone;
    if (has("AM") || has("FM") || has("NFM") || has("WFM"))
        return CsvLabel::Mode;
    return CsvLabel::Unknown;
}

/// A decimal number with a point, between 25 and 1300: a frequency in MHz as lists write
/// them ("162.550000", "145.18000").
bool is_frequency_value(std::string_view cell)
{
    // For example, "162.550" passes; "12.5" is below 25, "162" has no point, and "1.2.3" or
    // "-162.5" hold a character other than a digit beside the one point.
    const std::string text = trimmed(cell);
    const auto point = text.find('.');
    if (point == std::string::npos || point == 0 || point + 1 == text.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i != point && (text[i] < '0' || text[i] > '9'))
            return false;
    const double mhz = std::strtod(text.c_str(), nullptr);
    return mhz >= 25.0 && mhz <= 1300.0;
}

/// A sort key: numbers before texts, empty cells last.
struct SortKey {
    int rank = 0; ///< 0 number, 1 text, 2 empty
    double number = 0;
    std::string text;
};

/// True when the whole text (blanks around it aside) is a number: a sign, digits and at
/// most one decimal point.
bool reads_as_number(std::string_view text, double& value)
{
    const std::string t = trimmed(text);
    // The sign is optional. "+", "." and "" fail for want of a digit, while "1." and ".5" pass.
    std::size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    bool digit = false, point = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9')
            digit = true;
        else if (t[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    if (!digit)
        return false;
    value = std::strtod(t.c_str(), nullptr);
    return true;
}

SortKey sort_key(const std::string& cell)
{
    SortKey key;
    // Only a cell of length 0 ranks as empty. " " trims to no digit, so it becomes text with the
    // key " ".
    if (cell.empty())
        key.rank = 2;
    else if (reads_as_number(cell, key.number))
        key.rank = 0;
    else {
        key.rank = 1;
        key.text = to_lower(cell);
    }
    return key;
}

/// Compares two keys in ascending order, empty cells last whatever the direction.
bool key_before(const SortKey& a, const SortKey& b, bool ascending)
{
    // Empty cells are tested before the operands are swapped, so they sort last in both
    // directions. Descending, texts come before numbers: "b", 10, "", "a", 2 becomes "b", "a", 10,
    // 2, "".
    if (a.rank == 2 || b.rank == 2)
        return a.rank < b.rank;
    const auto& lo = ascending ? a : b;
    const auto& hi = ascending ? b : a;
    if (lo.rank != hi.rank)
        return lo.rank < hi.rank;
    if (lo.rank == 0)
        return lo.number < hi.number;
    // Texts compare lowercased, in byte order.
    return lo.text < hi.text;
}

} // namespace

std::string_view csv_label_text(CsvLabel label)
{
    return kLabels.at(static_cast<std::size_t>(label));
}

// CR and LF both end a line. A run of breaks, or a line left empty once its dropped bytes are
// gone, makes no line: "a\r\n\r\nb" gives "a" and "b".
CsvLines read_csv_lines(std::string_view bytes)
{
    CsvLines out;
    std::string line;
    bool after_break = true;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (ends_line(c)) {
            if (!after_break) {
                out.lines.push_back(std::move(line));
                line.clear();
            }
            after_break = true;
            // Checked after each break, so reading stops at the first break after the count passes
            // kMaxLines.
            if (static_cast<int>(out.lines.size()) > CsvTable::kMaxLines) {
                // Too large only when something is left that would have made a line.
                out.too_large
                    = std::any_of(bytes.begin() + static_cast<std::ptrdiff_t>(i), bytes.end(), [](char rest) {
                          // Trailing breaks or dropped bytes alone do not set too_large.
                          return !ends_line(rest) && !dropped_on_reading(static_cast<unsigned char>(rest));
                      });
                return out;
            }
            continue;
        }
        if (dropped_on_reading(static_cast<unsigned char>(c)))
            continue;
        line += c;
        after_break = false;
    }
    // A last line without a final break is kept.
    if (!after_break)
        out.lines.push_back(std::move(line));
    return out;
}

CsvTable::CsvTable()
{
    reset();
}

const std::string& CsvTable::cell(int row, int column) const
{
    static const std::string none;
    if (row == 0) {
        // Built once from kLabels so that a reference to a std::string can be returned.
        static const std::array<std::string, 18> texts = [] {
            std::array<std::string, 18> t;
            for (std::size_t i = 0; i < t.size(); ++i)
                t[i] = std::string(kLabels[i]);
            return t;
        }();
        // Column 0 and columns out of range give "" in the label row.
        if (column <= 0 || column >= columns())
            return none;
        return texts.at(static_cast<std::size_t>(label(column)));
    }
    // Out-of-range positions read as a shared empty string.
    if (row < 1 || row >= rows() || column < 0 || column >= columns())
        return none;
    return m_rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column)];
}

void CsvTable::set_cell(int row, int column, std::string text)
{
    // Positions out of range, and row 0, are ignored.
    if (row < 1 || row >= rows() || column < 0 || column >= columns())
        return;
    m_rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column)] = std::move(text);
}

void CsvTable::reset()
{
    // Gives kFreshRows - 1 empty data rows of kFreshColumns columns, numbered from 1.
    m_labels.assign(kFreshColumns, CsvLabel::Unknown);
    m_rows.assign(kFreshRows - 1, std::vector<std::string>(kFreshColumns));
    number_rows();
}

void CsvTable::load(const std::vector<std::string>& lines)
{
    std::size_t width = kFreshColumns;
    std::vector<std::vector<std::string>> rows;
    rows.reserve(lines.size());
    for (const auto& line : lines) {
        // Column 0 is a placeholder that number_rows fills. For example, the lines "a,b" and "c"
        // become ["", "a", "b"] and ["", "c"].
        std::vector<std::string> row { std::string() };
        for (auto& piece : split_csv_line(line))
            row.push_back(without_controls(std::move(piece)));
        width = std::max(width, row.size());
        rows.push_back(std::move(row));
    }
    // Every row is padded to the widest one, and never to fewer than kFreshColumns columns.
    for (auto& row : rows)
        row.resize(width);
    m_rows = std::move(rows);
    // The labels are reset before recognition, which only sets labels and never clears them.
    m_labels.assign(width, CsvLabel::Unknown);
    number_rows();
    recognise_columns();
}

void CsvTable::recognise_columns()
{
    // Looks at no more than kRecognitionRows data rows.
    const int last_row = std::min(rows() - 1, kRecognitionRows);
    bool frequency_found = false;
    for (int c = 1; c < columns(); ++c) {
        for (int r = 1; r <= last_row; ++r) {
            const CsvLabel found = label_of_cell(cell(r, c));
            // The first cell in a column that gives a label decides it; later rows are not looked
            // at.
            if (found != CsvLabel::Unknown) {
                m_labels[static_cast<std::size_t>(c)] = found;
                frequency_found = frequency_found || found == CsvLabel::Frequency;
                break;
            }
        }
    }
    if (frequency_found)
        return;
    // Most lists name the column "Frequency" or "Receive Frequency", which the test for
    // "FREQ" above does not see. The leftmost unlabelled column whose rows (a first-row
    // heading aside) hold frequencies in MHz and nothing else is the frequency column;
    // columns further right (transmit frequencies, tones) are left alone.
    for (int c = 1; c < columns(); ++c) {
        if (label(c) != CsvLabel::Unknown)
            continue;
        bool any = false, only = true;
        // Row 1 may be a heading: a non-blank cell there that is not a frequency does not rule the
        // column out. For example, "Frequency", "162.550", "145.18" qualifies.
        for (int r = 1; r <= last_row && only; ++r) {
            const std::string& text = cell(r, c);
            if (is_frequency_value(text))
                any = true;
            else if (!trimmed(text).empty() && r > 1)
                only = false;
        }
        if (any && only) {
            m_labels[static_cast<std::size_t>(c)] = CsvLabel::Frequency;
            return;
        }
    }
}

CsvBlock CsvTable::all_cells() const
{
    // Includes column 0. The bottom is at least 1, so a table without data rows still gives a
    // block that clipped turns empty.
    return { 1, std::max(1, rows() - 1), 0, columns() - 1 };
}

CsvBlock CsvTable::clipped(CsvBlock block) const
{
    // For example, {0, 500, -2, 3} on a table of 100 data rows becomes {1, 100, 0, 3}. An empty
    // result is {1, 0, 0, -1}, over which every loop here runs zero times.
    CsvBlock out { std::max(block.top, 1), std::min(block.bottom, rows() - 1), std::max(block.left, 0),
        std::min(block.right, columns() - 1) };
    if (out.bottom < out.top || out.right < out.left)
        return { 1, 0, 0, -1 };
    return out;
}

namespace {

template <typename Change> void each_cell(CsvTable& table, CsvBlock block, Change change)
{
    for (int r = block.top; r <= block.bottom; ++r)
        for (int c = block.left; c <= block.right; ++c)
            table.set_cell(r, c, change(table.cell(r, c)));
}

} // namespace

void CsvTable::replace(CsvBlock block, std::string_view from, std::string_view to)
{
    // A blank search text changes nothing.
    if (from.empty())
        return;
    each_cell(*this, clipped(block), [&](const std::string& text) { return replace_all(text, from, to); });
}

void CsvTable::to_lower_case(CsvBlock block)
{
    each_cell(*this, clipped(block), [](const std::string& text) { return to_lower(text); });
}

void CsvTable::to_upper_case(CsvBlock block)
{
    each_cell(*this, clipped(block), [](const std::string& text) { return to_upper(text); });
}

std::string CsvTable::copy(CsvBlock block) const
{
    block = clipped(block);
    std::string out;
    // Columns are joined by tabs and rows by line feeds, with none after the last; a 2×2 block
    // gives "a\tb\nc\td".
    for (int r = block.top; r <= block.bottom; ++r) {
        if (r > block.top)
            out += '\n';
        for (int c = block.left; c <= block.right; ++c) {
            if (c > block.left)
                out += '\t';
            out += cell(r, c);
        }
    }
    return out;
}

void CsvTable::clear(CsvBlock block)
{
    each_cell(*this, clipped(block), [](const std::string&) { return std::string(); });
}

CsvBlock CsvTable::paste(int row, int column, std::string_view text)
{
    const std::vector<std::string> lines = split_lines(text);
    std::vector<std::vector<std::string>> cells;
    std::size_t width = 0;
    for (const auto& line : lines) {
        std::vector<std::string> row_cells;
        std::size_t start = 0;
        for (;;) {
            const auto tab = line.find('\t', start);
            row_cells.push_back(
                line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        width = std::max(width, row_cells.size());
        cells.push_back(std::move(row_cells));
    }
    // An empty text or a single empty cell pastes nothing and returns an empty block.
    if (cells.empty() || (cells.size() == 1 && cells[0].size() == 1 && cells[0][0].empty()))
        return { 1, 0, 0, -1 };
    row = std::max(row, 1);
    column = std::max(column, 0);
    const CsvBlock block { row, row + static_cast<int>(cells.size()) - 1, column,
        column + static_cast<int>(width) - 1 };
    // Both calls only grow the table, so the whole block fits.
    lengthen(block.bottom + 1);
    widen(block.right + 1);
    // A line shorter than the widest leaves the cells to its right as they were. For example,
    // "x\ty\nz" pasted at (3,2) fills (3,2), (3,3) and (4,2) and returns rows 3..4, columns 2..3.
    // Column 0 can be written as well.
    for (std::size_t i = 0; i < cells.size(); ++i)
        for (std::size_t j = 0; j < cells[i].size(); ++j)
            set_cell(row + static_cast<int>(i), column + static_cast<int>(j), std::move(cells[i][j]));
    return block;
}

void CsvTable::fill_down(CsvBlock block)
{
    block = clipped(block);
    for (int c = block.left; c <= block.right; ++c) {
        // Copies the top cell of each column in the block to every row below it in the block.
        const std::string first = cell(block.top, c);
        for (int r = block.top + 1; r <= block.bottom; ++r)
            set_cell(r, c, first);
    }
}

void CsvTable::remove_lines(int top, int bottom)
{
    // Only the rows of the block are used. For example, removing rows 3..5 of 100 moves rows 6
    // onward up and adds three blank rows at the end, so the row count stays the same.
    const CsvBlock block = clipped({ top, bottom, 0, 0 });
    if (block.bottom < block.top)
        return;
    const auto first = m_rows.begin() + (block.top - 1);
    m_rows.erase(first, first + block.rows());
    m_rows.insert(
        m_rows.end(), static_cast<std::size_t>(block.rows()), std::vector<std::string>(m_labels.size()));
    number_rows();
}

void CsvTable::add_column()
{
    widen(columns() + 1);
}

bool CsvTable::sort(int column)
{
    // The direction changes on every call, even for a column out of range, and the method returns
    // the direction it used.
    const bool ascending = m_next_sort_ascending;
    m_next_sort_ascending = !ascending;
    if (column < 0 || column >= columns())
        return ascending;
    std::vector<SortKey> keys;
    keys.reserve(m_rows.size());
    for (const auto& row : m_rows)
        keys.push_back(sort_key(row[static_cast<std::size_t>(column)]));
    std::vector<std::size_t> order(m_rows.size());
    std::iota(order.begin(), order.end(), std::size_t { 0 });
    // Sorting indexes with stable_sort keeps rows with equal keys in their order. Blank data rows
    // are sorted too and end up last.
    std::stable_sort(order.begin(), order.end(),
        [&](std::size_t a, std::size_t b) { return key_before(keys[a], keys[b], ascending); });
    std::vector<std::vector<std::string>> sorted;
    sorted.reserve(m_rows.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(m_rows[i]));
    m_rows = std::move(sorted);
    number_rows();
    return ascending;
}

std::string CsvTable::csv_text() const
{
    // Writes every data row, blank ones included, and every column including the row-number column
    // 0. Each value is followed by a comma, so every line ends with one, and lines end with CRLF.
    std::string out = "DeridOzoZaruzaz,data,Merin,KYN230E CSV Mapper\r\n";
    for (const auto& row : m_rows) {
        for (const auto& value : row) {
            out += csv_field(value);
            out += ',';
        }
        out += "\r\n";
    }
    return out;
}

void CsvTable::number_rows()
{
    // Column 0 of data row r becomes r, counting from 1.
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i][0] = std::to_string(i + 1);
}

void CsvTable::widen(int columns)
{
    // Only grows. The labels and every row widen together, and new cells are empty.
    if (columns <= this->columns())
        return;
    m_labels.resize(static_cast<std::size_t>(columns), CsvLabel::Unknown);
    for (auto& row : m_rows)
        row.resize(static_cast<std::size_t>(columns));
}

void CsvTable::lengthen(int rows)
{
    // The rows count includes the label row, which is why m_rows is sized to rows - 1. Only the
    // new rows are numbered; the existing numbers stay as they are.
    if (rows <= this->rows())
        return;
    const std::size_t first_new = m_rows.size();
    m_rows.resize(static_cast<std::size_t>(rows - 1), std::vector<std::string>(m_labels.size()));
    for (std::size_t i = first_new; i < m_rows.size(); ++i)
        m_rows[i][0] = std::to_string(i + 1);
}

} // namespace kyn
