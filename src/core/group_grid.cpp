/*
 * Holds the text cells of the groups. Each GroupGrid takes a fresh stamp from one counter shared
 * by the whole process on every change, so equal stamps mean equal content. m_rows_written limits
 * clearing to the rows ever written. EditorGrids owns the 99 grids, gives them the columns and
 * headers of the layout kind, and swaps whole sets of grids with another instance.
 */
#include "core/group_grid.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <string_view>

namespace kyn {

std::uint64_t GroupGrid::next_stamp()
{
    // Starts at 0, so the first stamp is 1 and an untouched grid's stamp 0 never matches a changed
    // one.
    static std::atomic<std::uint64_t> counter { 0 };
    return ++counter;
}

void GroupGrid::reshape(int slots, int columns)
{
    touch();
    // Slots are clamped to 0..kLimits.records. The extra element keeps row 0 for the headers.
    slots = std::clamp(slots, 0, kLimits.records);
    m_columns = columns;
    m_cells.resize(static_cast<std::size_t>(slots) + 1);
    // Shrinking lowers the written mark so that clearing never indexes past the new last row.
    m_rows_written = std::min(m_rows_written, slots);
    // Every switch of system reshapes all 99 grids: a line number already in place is
    // left alone.
    char number[8];
    // Column 0 of row r holds r in decimal, so row 12 gets "12". The compare skips the string
    // assignment when the number is already there.
    for (std::size_t r = 0; r < m_cells.size(); ++r) {
        auto& row = m_cells[r];
        row.resize(static_cast<std::size_t>(columns));
        if (r == 0 || columns == 0)
            continue;
        const auto written = std::to_chars(number, number + sizeof number, r);
        const std::string_view text(number, static_cast<std::size_t>(written.ptr - number));
        if (row[0] != text)
            row[0] = text;
    }
}

void GroupGrid::clear_cells()
{
    touch();
    clear_rows_from(1);
}

void GroupGrid::clear_rows_from(int first)
{
    // Clamping to 1 protects the header row. With 5 rows written, clear_rows_from(3) empties rows
    // 3..5 and sets the mark to 2.
    first = std::max(first, 1);
    if (first > m_rows_written)
        return;
    touch();
    for (int r = first; r <= m_rows_written; ++r) {
        auto& row = m_cells[static_cast<std::size_t>(r)];
        for (std::size_t c = 1; c < row.size(); ++c)
            row[c].clear();
    }
    m_rows_written = first - 1;
}

int GroupGrid::last_used_row() const
{
    // Scans from the last row down and checks column 1, where the frequency or trunk ID sits.
    for (std::size_t r = m_cells.size(); r-- > 1;)
        if (m_cells[r].size() > 1 && !m_cells[r][1].empty())
            return static_cast<int>(r);
    return 0;
}

EditorGrids::EditorGrids()
{
    // The kind is set first so that columns() gives the conventional count. The default grids,
    // with 0 slots, get their headers, and then 20 slots each.
    switch_kind(SystemKind::Conventional);
    for (auto& g : m_grids)
        g.reshape(20, columns());
}

std::vector<std::string> EditorGrids::headers(SystemKind kind)
{
    if (kind == SystemKind::Trunked)
        return { "Trunk ID", "Name", "L/Out", "Alert", "Alert Level", "Priority", "Comments:" };
    return { "Frequency", "Name", "L/Out", "CTCSS/DCS", "Tone L/Out", "ATT", "Alert", "Alert Level", "Step", "Mode",
        "Priority", "Comments:" };
}

std::vector<std::uint64_t> EditorGrids::stamps() const
{
    std::vector<std::uint64_t> all;
    all.reserve(m_grids.size() + 2);
    for (const auto& g : m_grids)
        all.push_back(g.stamp());
    // The layout counter and the kind are appended, so tab or kind changes alter the result even
    // when no grid stamp does.
    all.push_back(m_layout_changes);
    all.push_back(static_cast<std::uint64_t>(m_kind));
    return all;
}

void EditorGrids::switch_kind(SystemKind kind)
{
    m_kind = kind;
    const auto head = headers(kind);
    for (auto& g : m_grids) {
        g.reshape(g.slots(), columns());
        for (std::size_t c = 0; c < head.size(); ++c)
            g.set_cell(0, static_cast<int>(c) + 1, head[c]);
    }
}

void EditorGrids::clear_cells()
{
    for (auto& g : m_grids)
        g.clear_cells();
}

void EditorGrids::swap_cells(EditorGrids& other)
{
    std::swap(m_grids, other.m_grids);
    std::swap(m_kind, other.m_kind);
    // A swap only moves grid stamps between the two objects. Raising both counters makes each
    // side's stamps() differ from before.
    ++m_layout_changes;
    ++other.m_layout_changes;
}

} // namespace kyn
