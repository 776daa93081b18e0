#include "core/work_file.h"

#include "core/file_io.h"
#include "core/text.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>

namespace kyn {

std::filesystem::path work_file_path(const std::filesystem::path& work_area, int n)
{
    return work_area / ("temp" + std::to_string(n) + ".txt");
}

namespace {
std::string count_line(char letter, const std::vector<int>& counts)
{
    std::vector<std::string> values;
    values.reserve(counts.size());
    for (int c : counts)
        values.push_back(std::to_string(c));
    return record_line(std::string(1, letter), values);
}

/// The lines of a text as `split_lines` cuts them (CR LF, LF or a lone CR), one at a time
/// and without copies: a race system's work file has 19,800 of them.
class LineCursor {
public:
    explicit LineCursor(std::string_view text)
        : m_text(text)
    {
    }
    /// The next line, or nothing past the last.
    std::optional<std::string_view> next()
    {
        if (m_pos >= m_text.size())
            return std::nullopt;
        const char* begin = m_text.data() + m_pos;
        const std::size_t size = m_text.size() - m_pos;
        const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', size));
        const std::size_t lf_at = lf ? static_cast<std::size_t>(lf - begin) : size;
        const auto* cr = static_cast<const char*>(std::memchr(begin, '\r', lf_at));
        const std::size_t end = cr ? static_cast<std::size_t>(cr - begin) : lf_at;
        const std::string_view line(begin, end);
        m_pos += end;
        if (m_pos < m_text.size()) {
            if (m_text[m_pos] == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n')
                ++m_pos;
            ++m_pos;
        }
        return line;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

/// The items of one line as `split_items` reads them (a comma outside quotes ends an item,
/// surrounding quotes are removed, a final comma gives one more empty item), each written
/// into a cell whose storage is reused.
class ItemCursor {
public:
    explicit ItemCursor(std::string_view line)
        : m_line(line)
    {
    }
    /// Writes the next item into `out`; false (and `out` untouched) past the last.
    bool next(std::string& out)
    {
        const char* s = m_line.data();
        const std::size_t n = m_line.size();
        std::size_t pos = m_pos;
        if (pos >= n) {
            if (m_trailing_done || n == 0 || s[n - 1] != ',')
                return false;
            m_trailing_done = true;
            out.clear();
            return true;
        }
        // Items are short: plain loops beat a library search here.
        while (pos < n && (s[pos] == ' ' || s[pos] == '\t'))
            ++pos;
        if (pos < n && s[pos] == '"') {
            const std::size_t start = ++pos;
            while (pos < n && s[pos] != '"')
                ++pos;
            out.assign(s + start, pos - start);
            // Anything between the closing quote and the separator is dropped.
            while (pos < n && s[pos] != ',')
                ++pos;
        } else {
            const std::size_t start = pos;
            while (pos < n && s[pos] != ',')
                ++pos;
            std::size_t end = pos;
            while (end > start && (s[end - 1] == ' ' || s[end - 1] == '\t'))
                --end;
            out.assign(s + start, end - start);
        }
        m_pos = pos < n ? pos + 1 : pos; // past the comma
        return true;
    }

private:
    std::string_view m_line;
    std::size_t m_pos = 0;
    bool m_trailing_done = false;
};

} // namespace

std::vector<std::string> empty_work_file_lines(int slots, int groups_in_use, SystemKind kind)
{
    const int groups = group_count(kind);
    std::vector<int> slot_counts(static_cast<std::size_t>(groups), slots);
    std::vector<int> record_counts(static_cast<std::size_t>(groups), 0);
    for (int g = 0; g < groups && g < groups_in_use; ++g)
        record_counts[static_cast<std::size_t>(g)] = 1;
    std::vector<std::string> lines { count_line(kind_letter(kind), slot_counts),
        count_line(kind_letter(kind), record_counts) };
    const std::vector<std::string> empty(static_cast<std::size_t>(record_fields(kind)));
    for (int g = 0; g < groups; ++g)
        lines.push_back(record_line("CHN", empty));
    return lines;
}

std::vector<std::string> work_file_lines(const EditorGrids& grids)
{
    const SystemKind kind = grids.kind();
    const int groups = group_count(kind);
    const int fields = record_fields(kind);
    std::vector<int> slots, records;
    for (int g = 1; g <= groups; ++g) {
        const auto& grid = grids.group(g);
        slots.push_back(grid.slots());
        records.push_back(grids.tab_visible(g) ? std::clamp(grid.last_used_row(), 1, kMaxRecords) : 0);
    }
    std::vector<std::string> lines { count_line(kind_letter(kind), slots), count_line(kind_letter(kind), records) };
    // One buffer for the values of every line: a race system writes 19,800 of them.
    std::vector<std::string> values(static_cast<std::size_t>(fields));
    for (int g = 1; g <= groups; ++g) {
        const auto& grid = grids.group(g);
        for (int r = 1; r <= records[static_cast<std::size_t>(g - 1)]; ++r) {
            for (int c = 1; c <= fields; ++c)
                values[static_cast<std::size_t>(c - 1)]
                    = r <= grid.slots() && c < grid.columns() ? grid.cell(r, c) : std::string {};
            lines.push_back(record_line("CHN", values));
        }
    }
    return lines;
}

std::string work_file_text(const EditorGrids& grids)
{
    const SystemKind kind = grids.kind();
    const int groups = group_count(kind);
    const auto fields = static_cast<std::size_t>(record_fields(kind));
    std::vector<int> slots, records;
    for (int g = 1; g <= groups; ++g) {
        const auto& grid = grids.group(g);
        slots.push_back(grid.slots());
        records.push_back(grids.tab_visible(g) ? std::clamp(grid.last_used_row(), 1, kMaxRecords) : 0);
    }
    const std::string head
        = count_line(kind_letter(kind), slots) + "\r\n" + count_line(kind_letter(kind), records) + "\r\n";
    // The values of record r of a group: its row's cells 1..fields, "" where the grid has none.
    static const std::string none;
    auto value = [&](std::span<const std::string> row, std::size_t c) -> const std::string& {
        return c < row.size() ? row[c] : none;
    };
    auto row_of = [&](const GroupGrid& grid, int r) {
        return r <= grid.slots() ? grid.row(r) : std::span<const std::string> {};
    };
    // The size first, then one buffer written in place: a race system writes 19,800 lines.
    constexpr std::string_view tag = "CHN";
    std::size_t size = head.size();
    for (int g = 1; g <= groups; ++g) {
        const auto& grid = grids.group(g);
        for (int r = 1; r <= records[static_cast<std::size_t>(g - 1)]; ++r) {
            const auto row = row_of(grid, r);
            size += tag.size() + 2 + 3 * fields;
            for (std::size_t c = 1; c <= fields; ++c)
                size += value(row, c).size();
        }
    }
    std::string text(size, '\0');
    char* out = std::copy(head.begin(), head.end(), text.data());
    for (int g = 1; g <= groups; ++g) {
        const auto& grid = grids.group(g);
        for (int r = 1; r <= records[static_cast<std::size_t>(g - 1)]; ++r) {
            const auto row = row_of(grid, r);
            out = std::copy(tag.begin(), tag.end(), out);
            for (std::size_t c = 1; c <= fields; ++c) {
                const std::string& v = value(row, c);
                *out++ = ',';
                *out++ = '"';
                // A stored value never holds a comma or a double quote (`stored_value`).
                for (std::size_t i = 0; i < v.size(); ++i) {
                    const char ch = v[i];
                    out[i] = ch == ',' || ch == '"' ? '_' : ch;
                }
                out += v.size();
                *out++ = '"';
            }
            *out++ = '\r';
            *out++ = '\n';
        }
    }
    return text;
}

WriteResult write_work_file(const std::filesystem::path& path, const std::vector<std::string>& lines)
{
    return write_file_atomic(path, join_crlf(lines));
}

std::string work_file_failure_message(const WorkFileWrite& write)
{
    std::string reason
        = write.result.message.empty() ? "error " + std::to_string(write.result.code) : write.result.message;
    return "The work file " + write.path.string() + " could not be written: " + reason
        + ".\nYour edits stay in the editor. Save the system to a system file to keep them.";
}

bool load_work_file(const std::filesystem::path& path, EditorGrids& grids, SystemRecord& system)
{
    for (int g = 21; g <= kEditorGroups; ++g)
        grids.set_tab_visible(g, false);
    auto bytes = read_file(path);
    if (!bytes) {
        grids.clear_cells();
        return false;
    }
    return load_work_file_text(*bytes, grids, system);
}

bool load_work_file_text(std::string_view text, EditorGrids& grids, SystemRecord& system)
{
    const SystemKind kind = grids.kind();
    const int groups = group_count(kind);
    const int fields = record_fields(kind);
    // Line by line: a short or broken line then cannot shift the lines after it.
    LineCursor lines(text);
    const auto head = split_items(lines.next().value_or(std::string_view {}));
    if (head.empty() || head[0] != std::string(1, kind_letter(kind)))
        return false;
    auto counts = [&](const std::vector<std::string>& items) {
        std::vector<int> values;
        for (int g = 1; g <= groups; ++g)
            values.push_back(static_cast<std::size_t>(g) < items.size()
                    ? std::clamp(leading_int(items[static_cast<std::size_t>(g)]), 0, kMaxRecords)
                    : 0);
        return values;
    };
    const std::vector<int> slots = counts(head);
    const std::vector<int> records = counts(split_items(lines.next().value_or(std::string_view {})));

    int in_use = 0;
    for (int g = 1; g <= groups; ++g) {
        const int rec = records[static_cast<std::size_t>(g - 1)];
        grids.group(g).reshape(std::max(slots[static_cast<std::size_t>(g - 1)], rec), grids.columns());
        grids.set_tab_caption(g, "");
        if (rec == 0) {
            grids.set_tab_visible(g, false);
            system.groups[g][group_field::in_use] = "0";
        } else {
            grids.set_tab_caption(g, system.groups[g][group_field::name]);
            grids.set_tab_visible(g, true);
            system.groups[g][group_field::in_use] = "1";
            if (g <= kLimits.groups)
                ++in_use;
        }
    }
    grids.set_groups_in_use(in_use);
    // Every cell is written in place (a race system has 237,600): the records' values, and
    // "" in the rest of the rows and in the groups this kind does not have.
    std::string tag;
    for (int g = 1; g <= kEditorGroups; ++g) {
        GroupGrid& grid = grids.group(g);
        const int rec = g <= groups ? records[static_cast<std::size_t>(g - 1)] : 0;
        for (int r = 1; r <= grid.slots(); ++r) {
            const std::span<std::string> row = grid.row_for_write(r);
            const std::string_view line
                = r <= rec ? lines.next().value_or(std::string_view {}) : std::string_view {};
            ItemCursor items(line);
            items.next(tag);
            for (std::size_t c = 1; c < row.size(); ++c)
                if (static_cast<int>(c) > fields || !items.next(row[c]))
                    row[c].clear();
        }
    }
    return true;
}

bool copy_work_file(const std::filesystem::path& from, const std::filesystem::path& to)
{
    auto lines = read_lines(from);
    return lines && write_work_file(to, *lines);
}

int slots_for_records(int records)
{
    for (int s : { 10, 20, 30, 40, 50, 100, 150 })
        if (s >= records)
            return s;
    return kLimits.records;
}

} // namespace kyn
