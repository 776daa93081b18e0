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
        const std::size_t end = std::min(line_break(m_text, m_pos), m_text.size());
        const std::string_view line = m_text.substr(m_pos, end - m_pos);
        m_pos = end;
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
    WorkFileText text;
    text.format(grids);
    return std::string(text.bytes());
}

namespace {

/// A 64-bit hash of a text, 32 bytes a step in four lanes: a race system's work file is
/// 1.6 MB.
std::uint64_t hash_text(std::string_view text)
{
    constexpr std::uint64_t k = 0x9E3779B97F4A7C15ULL;
    std::uint64_t lane[4] = { 14695981039346656037ULL ^ text.size(), k, ~k, 1 };
    std::size_t i = 0;
    for (; i + 32 <= text.size(); i += 32)
        for (std::size_t l = 0; l < 4; ++l) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + i + 8 * l, 8);
            lane[l] = (lane[l] ^ word) * k;
            lane[l] ^= lane[l] >> 29;
        }
    std::uint64_t h = lane[0];
    for (std::size_t l = 1; l < 4; ++l)
        h = (h ^ lane[l]) * k;
    for (; i < text.size(); ++i)
        h = (h ^ static_cast<unsigned char>(text[i])) * 1099511628211ULL;
    return h ^ (h >> 32);
}

/// The hashes of the pieces of a text, in order, as one hash.
std::uint64_t chain_hash(std::uint64_t hash, std::uint64_t piece)
{
    hash = (hash ^ piece) * 0x9E3779B97F4A7C15ULL;
    return hash ^ (hash >> 31);
}

/// The record count the file gives group g: a group with a hidden tab has no records; a
/// visible one its rows up to the last with column 1 filled, at least 1, at most 200.
int records_of(const EditorGrids& grids, int g)
{
    return grids.tab_visible(g) ? std::clamp(grids.group(g).last_used_row(), 1, kMaxRecords) : 0;
}

/// Writes the record lines 1..records of a grid into `out` (its storage reused); false
/// when a value does not come back from the file as it is.
bool format_records(std::string& out, const GroupGrid& grid, int records, std::size_t fields)
{
    static const std::string none;
    auto value = [&](std::span<const std::string> row, std::size_t c) -> const std::string& {
        return c < row.size() ? row[c] : none;
    };
    auto row_of = [&](int r) { return r <= grid.slots() ? grid.row(r) : std::span<const std::string> {}; };
    // The size first, then the text written in place.
    constexpr std::string_view tag = "CHN";
    std::size_t size = 0;
    for (int r = 1; r <= records; ++r) {
        const auto row = row_of(r);
        size += tag.size() + 2 + 3 * fields;
        for (std::size_t c = 1; c <= fields; ++c)
            size += value(row, c).size();
    }
    out.resize(size);
    bool round_trips = true;
    char* at = out.data();
    for (int r = 1; r <= records; ++r) {
        const auto row = row_of(r);
        at = std::copy(tag.begin(), tag.end(), at);
        for (std::size_t c = 1; c <= fields; ++c) {
            const std::string& v = value(row, c);
            *at++ = ',';
            *at++ = '"';
            // A stored value never holds a comma, a double quote or a line break
            // (`stored_value`); one that does is not read back as it was.
            for (std::size_t i = 0; i < v.size(); ++i) {
                const char ch = v[i];
                const bool item_end = ch == ',' || ch == '"';
                if (item_end || ch == '\r' || ch == '\n')
                    round_trips = false;
                at[i] = item_end ? '_' : ch;
            }
            at += v.size();
            *at++ = '"';
        }
        *at++ = '\r';
        *at++ = '\n';
    }
    return round_trips;
}

} // namespace

void WorkFileText::format(const EditorGrids& grids)
{
    const SystemKind kind = grids.kind();
    const int groups = group_count(kind);
    const auto fields = static_cast<std::size_t>(record_fields(kind));
    std::vector<int> slots;
    m_records.clear();
    for (int g = 1; g <= groups; ++g) {
        slots.push_back(grids.group(g).slots());
        m_records.push_back(records_of(grids, g));
    }
    m_head = count_line(kind_letter(kind), slots) + "\r\n" + count_line(kind_letter(kind), m_records) + "\r\n";
    m_hash = hash_text(m_head);
    m_round_trips = true;
    m_groups = static_cast<std::size_t>(groups);
    m_joined = false;
    for (int g = 1; g <= groups; ++g) {
        const GroupGrid& grid = grids.group(g);
        const int records = m_records[static_cast<std::size_t>(g - 1)];
        Piece& piece = m_pieces[static_cast<std::size_t>(g - 1)];
        // Equal stamps mean equal cells.
        if (!piece.valid || piece.stamp != grid.stamp() || piece.records != records || piece.fields != fields) {
            piece.round_trips = format_records(piece.text, grid, records, fields);
            piece.hash = hash_text(piece.text);
            piece.stamp = grid.stamp();
            piece.records = records;
            piece.fields = fields;
            piece.valid = true;
        }
        m_hash = chain_hash(m_hash, piece.hash);
        m_round_trips = m_round_trips && piece.round_trips;
    }
}

std::string_view WorkFileText::bytes()
{
    if (!m_joined) {
        std::size_t size = m_head.size();
        for (std::size_t g = 0; g < m_groups; ++g)
            size += m_pieces[g].text.size();
        m_bytes.clear();
        m_bytes.reserve(size);
        m_bytes += m_head;
        for (std::size_t g = 0; g < m_groups; ++g)
            m_bytes += m_pieces[g].text;
        m_joined = true;
    }
    return m_bytes;
}

void trim_to_records(EditorGrids& grids, const std::vector<int>& records)
{
    const int groups = group_count(grids.kind());
    for (int g = 1; g <= kEditorGroups; ++g) {
        GroupGrid& grid = grids.group(g);
        const auto i = static_cast<std::size_t>(g - 1);
        const int rec = g <= groups && i < records.size() ? records[i] : 0;
        if (g <= groups && (grid.slots() < rec || grid.columns() != grids.columns()))
            grid.reshape(std::max(grid.slots(), rec), grids.columns());
        for (int r = rec + 1; r <= grid.slots(); ++r) {
            const auto row = grid.row(r);
            if (std::all_of(row.begin() + (row.empty() ? 0 : 1), row.end(), [](const auto& cell) { return cell.empty(); }))
                continue;
            const auto cells = grid.row_for_write(r);
            for (std::size_t c = 1; c < cells.size(); ++c)
                cells[c].clear();
        }
    }
}

void apply_record_counts(const std::vector<int>& records, EditorGrids& grids, SystemRecord& system)
{
    const int groups = group_count(grids.kind());
    int in_use = 0;
    for (int g = 1; g <= kEditorGroups; ++g) {
        const auto i = static_cast<std::size_t>(g - 1);
        if (g > groups) {
            grids.set_tab_visible(g, false);
            continue;
        }
        grids.set_tab_caption(g, "");
        if (i >= records.size() || records[i] == 0) {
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

bool load_work_file(
    const std::filesystem::path& path, EditorGrids& grids, SystemRecord& system, std::vector<int>* records)
{
    for (int g = 21; g <= kEditorGroups; ++g)
        grids.set_tab_visible(g, false);
    auto bytes = read_file(path);
    if (!bytes) {
        grids.clear_cells();
        return false;
    }
    return load_work_file_text(*bytes, grids, system, records);
}

bool load_work_file_text(
    std::string_view text, EditorGrids& grids, SystemRecord& system, std::vector<int>* record_counts)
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

    for (int g = 1; g <= groups; ++g) {
        const int rec = records[static_cast<std::size_t>(g - 1)];
        grids.group(g).reshape(std::max(slots[static_cast<std::size_t>(g - 1)], rec), grids.columns());
    }
    apply_record_counts(records, grids, system);
    // The records' values are written in place, and "" in the rest of the rows and in the
    // groups this kind does not have (of those, only rows written before need emptying).
    std::string tag;
    for (int g = 1; g <= kEditorGroups; ++g) {
        GroupGrid& grid = grids.group(g);
        int rec = std::min(g <= groups ? records[static_cast<std::size_t>(g - 1)] : 0, grid.slots());
        for (int r = 1; r <= rec; ++r) {
            const auto line = lines.next();
            if (!line) {
                rec = r - 1; // past the file's last line every row is empty
                break;
            }
            const std::span<std::string> row = grid.row_for_write(r);
            ItemCursor items(*line);
            items.next(tag);
            for (std::size_t c = 1; c < row.size(); ++c)
                if (static_cast<int>(c) > fields || !items.next(row[c]))
                    row[c].clear();
        }
        grid.clear_rows_from(rec + 1);
    }
    if (record_counts)
        *record_counts = records;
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
