/*
 * Turns clipboard text into the TrunkCatcher's grid. catcher_lines cleans the text and cuts it
 * into lines, apply_catcher_filters thins and edits those lines, and split_catcher_line divides
 * each line into cells. TrunkCatcher keeps the imported text and the current lines. Every import,
 * split change, filter run or clear rebuilds the grid from the lines, while combine and
 * clear_column edit grid cells directly, so the next rebuild discards those edits. Undo imports
 * the kept text again, which also brings back the unfiltered lines.
 */
#include "import_export/trunk_catcher.h"

#include "core/text.h"
#include "import_export/csv_text.h"
#include "import_export/div_avezire.h"

#include <algorithm>
#include <cctype>

namespace kyn {

namespace {

bool digit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Tab is also below 32, but add turns it into a blank before this test is made.
bool dropped_from_clipboard(unsigned char c)
{
    return (c < 32 && c != '\r' && c != '\n') || c >= 126;
}

} // namespace

std::vector<std::string> catcher_lines(std::string_view text)
{
    std::string clean;
    // The extra 2 leave room for the blank and CR appended after the text.
    clean.reserve(std::min(text.size(), kCatcherTextLimit) + 2);
    const auto add = [&clean](char c) {
        // Once the limit is reached every later character is dropped, the appended blank and CR
        // included, so the limit counts characters kept, not characters read.
        if (clean.size() >= kCatcherTextLimit)
            return;
        if (c == '\t')
            clean += ' ';
        else if (!dropped_from_clipboard(static_cast<unsigned char>(c)))
            clean += c;
    };
    for (char c : text)
        add(c);
    // The appended blank lands on the last line: "abc" becomes the line "abc ", while "abc\n"
    // leaves a line of one blank, which end_line drops.
    add(' ');
    add('\r');

    std::vector<std::string> lines;
    std::string line;
    const auto end_line = [&] {
        if (!line.empty() && line != " ")
            lines.push_back(line);
        line.clear();
    };
    for (char c : clean) {
        if (c == '\r' || c == '\n')
            end_line();
        else
            line += c;
    }
    // A text cut at the limit before its appended line end still gives its last line.
    end_line();
    return lines;
}

std::vector<std::string> split_catcher_line(std::string_view line, int columns)
{
    // A blank is kept only when the previous kept character is not one, so "a   b" becomes "a b";
    // a leading blank is kept and gives an empty first cell.
    std::string words;
    for (char c : line)
        if (c != ' ' || words.empty() || words.back() != ' ')
            words += c;
    // Because words ends in a blank, the find below never returns npos while pos is inside the
    // string.
    words += ' ';
    std::vector<std::string> cells;
    std::size_t pos = 0;
    while (pos < words.size()) {
        // With columns 3, "1001 Fire Dispatch Main" gives "1001", "Fire" and "Dispatch Main"; a
        // line of fewer words gives fewer cells.
        if (static_cast<int>(cells.size()) == columns - 1) {
            cells.push_back(trimmed(std::string_view(words).substr(pos)));
            break;
        }
        const std::size_t blank = words.find(' ', pos);
        cells.push_back(trimmed(std::string_view(words).substr(pos, blank - pos)));
        pos = blank + 1;
    }
    return cells;
}

bool has_digit_run(std::string_view line, int n, bool divisible_by_16)
{
    if (n <= 0)
        return true;
    const auto width = static_cast<std::size_t>(n);
    // The window moves one character at a time, so with n 3 the run "12345" is checked as 123, 234
    // and 345.
    for (std::size_t i = 0; i + width <= line.size(); ++i) {
        const std::string_view window = line.substr(i, width);
        if (!std::all_of(window.begin(), window.end(), digit))
            continue;
        if (!divisible_by_16)
            return true;
        long value = 0;
        for (char c : window)
            value = value * 10 + (c - '0');
        // With n 4, "0160" reads 160, which is 16 × 10 and passes, while "0000" reads 0 and fails.
        if (value > 0 && value % 16 == 0)
            return true;
    }
    return false;
}

std::vector<std::string> apply_catcher_filters(std::vector<std::string> lines, const CatcherFilters& f)
{
    const auto contains = [](const std::string& line, const std::string& part) {
        return line.find(part) != std::string::npos;
    };
    if (f.remove_containing)
        std::erase_if(lines, [&](const std::string& line) { return contains(line, f.containing); });
    if (f.need_number)
        std::erase_if(lines, [](const std::string& line) {
            // An empty line, which a replacement can leave, survives this filter and the later
            // line filters.
            return !line.empty() && std::none_of(line.begin(), line.end(), digit);
        });
    if (f.remove_string)
        for (auto& line : lines)
            line = replace_all(std::move(line), f.removed, " ");
    if (f.replace_string)
        for (auto& line : lines)
            line = replace_all(std::move(line), f.replaced, f.replacement);
    if (f.remove_not_containing)
        std::erase_if(lines,
            [&](const std::string& line) { return !line.empty() && !contains(line, f.not_containing); });
    if (f.need_digits) {
        // A digits value outside the tab's range acts as its nearest end, so 0 acts as 2 and 9 as
        // 5.
        const int n = std::clamp(f.digits, 2, 5);
        std::erase_if(lines, [&](const std::string& line) {
            return !line.empty() && !has_digit_run(line, n, f.divisible_by_16);
        });
    }
    if (f.upper_case)
        for (auto& line : lines)
            line = to_upper(line);
    // Lower case runs last, so when both boxes are ticked the lines end up in lower case.
    if (f.lower_case)
        for (auto& line : lines)
            line = to_lower(line);
    return lines;
}

TrunkCatcher::TrunkCatcher()
{
    rebuild();
}

std::vector<int> TrunkCatcher::column_choices() const
{
    // One choice per grid column, including column 0, which numbers the rows.
    std::vector<int> out(static_cast<std::size_t>(table().columns()));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int>(i);
    return out;
}

void TrunkCatcher::import_text(std::string_view text)
{
    // Import stays disabled and Undo enabled until clear() reverses both.
    m_import_enabled = false;
    m_undo_enabled = true;
    m_text = std::string(text);
    m_lines = catcher_lines(m_text);
    rebuild();
}

void TrunkCatcher::set_split(int columns)
{
    m_split = std::clamp(columns, kMinSplit, kMaxSplit);
    rebuild();
}

void TrunkCatcher::apply(const CatcherFilters& filters)
{
    m_lines = apply_catcher_filters(std::move(m_lines), filters);
    rebuild();
}

void TrunkCatcher::combine(int a, int b, int c)
{
    CsvTable& grid = table();
    const int columns = grid.columns();
    // Any one column outside 0 to the last column leaves the grid unchanged. Otherwise a 1, b 2, c
    // 1 turns cells "x" and "y" into "x y" and "".
    if (a < 0 || b < 0 || c < 0 || a >= columns || b >= columns || c >= columns)
        return;
    // Row 0 is left alone here, as in clear_column.
    for (int r = 1; r < grid.rows(); ++r) {
        std::string joined = grid.cell(r, a) + " " + grid.cell(r, b);
        grid.set_cell(r, c, std::move(joined));
        if (a != c)
            grid.set_cell(r, a, "");
        if (b != c)
            grid.set_cell(r, b, "");
    }
}

void TrunkCatcher::clear_column(int column)
{
    table().clear({ 1, table().rows() - 1, column, column });
}

std::string TrunkCatcher::copy_selection(CsvBlock block)
{
    m_undo_enabled = true;
    return table().copy(block);
}

std::optional<std::string> TrunkCatcher::undo()
{
    if (!m_undo_enabled)
        return std::nullopt;
    // The text is copied first because it is both imported again and returned for the clipboard.
    const std::string text = m_text;
    import_text(text);
    return text;
}

void TrunkCatcher::clear()
{
    m_text.clear();
    m_lines.clear();
    m_import_enabled = true;
    m_undo_enabled = false;
    rebuild();
}

void TrunkCatcher::rebuild()
{
    // The grid is the mapper's table, filled through its loading of CSV lines: each row's
    // cells written as one CSV line come back as the same cells, commas and quotes kept.
    std::vector<std::string> rows;
    // Short or empty lists are padded to one row fewer than kFreshRows, which counts the number
    // row, so the grid never shrinks below its fresh size.
    rows.reserve(std::max<std::size_t>(m_lines.size(), kFreshRows - 1));
    for (const auto& line : m_lines)
        rows.push_back(csv_line(split_catcher_line(line, m_split)));
    if (rows.size() < kFreshRows - 1)
        rows.resize(kFreshRows - 1);
    table().load(rows);
}

} // namespace kyn
