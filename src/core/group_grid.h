#pragma once
// The editor grids: the text cells of every group of the loaded system. Row 0 is the
// header row, column 0 holds the line numbers, rows 1..n are the channel slots.
#include "core/system_kind.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kyn {

inline constexpr int kEditorGroups = kLimits.race_groups;

/// The cells of one group.
class GroupGrid {
public:
    GroupGrid() = default;
    GroupGrid(int slots, int columns) { reshape(slots, columns); }

    /// Channel slots (rows 1..n).
    int slots() const { return static_cast<int>(m_cells.size()) - 1; }
    int columns() const { return m_columns; }

    /// Sets the slot count and column count, keeping the cells that still fit, and
    /// numbers the rows.
    void reshape(int slots, int columns);
    void set_slots(int slots) { reshape(slots, m_columns); }

    const std::string& cell(int row, int column) const { return m_cells.at(row).at(column); }
    void set_cell(int row, int column, std::string text)
    {
        m_cells.at(row).at(column) = std::move(text);
        note_written(row);
        touch();
    }

    /// The cells of one row (column 0 first), to be read in one go.
    std::span<const std::string> row(int row) const { return m_cells.at(static_cast<std::size_t>(row)); }

    /// The cells of one row (column 0 first) to be written in one go, as a file load does:
    /// the stamp changes once here rather than once per cell.
    std::span<std::string> row_for_write(int row)
    {
        auto& cells = m_cells.at(static_cast<std::size_t>(row));
        note_written(row);
        touch();
        return cells;
    }

    /// Empties every data cell (rows 1..n, columns 1..), keeping the row count.
    void clear_cells();
    /// Empties the data cells of rows `first`..n, keeping the row count. Only the rows that
    /// were written since they were last emptied are visited: a load into 99 grids of
    /// 200 slots then costs what the file holds, not 237,600 cells.
    void clear_rows_from(int first);

    /// The highest row whose column 1 is not empty, 0 when none.
    int last_used_row() const;

    /// True when at least one row has a frequency (or trunk ID).
    bool has_content() const { return last_used_row() > 0; }

    /// Changes with every change of the cells or the shape: no two changes anywhere in
    /// the program give the same stamp, so equal stamps mean the same content.
    std::uint64_t stamp() const { return m_stamp; }

private:
    void touch() { m_stamp = next_stamp(); }
    static std::uint64_t next_stamp();
    void note_written(int row) { m_rows_written = std::max(m_rows_written, row); }

    std::uint64_t m_stamp = 0;
    std::vector<std::vector<std::string>> m_cells { 1 };
    int m_columns = 0;
    /// Rows past this one hold only empty data cells: every write through set_cell or
    /// row_for_write raises it; only emptying rows or a smaller shape lowers it.
    int m_rows_written = 0;
};

/// The 99 grids of the loaded system with their layout kind, tab visibility and captions.
class EditorGrids {
public:
    EditorGrids();

    SystemKind kind() const { return m_kind; }
    /// Sets the layout: 13 columns (conventional, race) or 8 (trunked), with headers.
    void switch_kind(SystemKind kind);
    /// Columns of the layout including the line-number column.
    int columns() const { return record_fields(m_kind) + 1; }

    /// Group g (1..99).
    GroupGrid& group(int g) { return m_grids.at(static_cast<std::size_t>(g - 1)); }
    const GroupGrid& group(int g) const { return m_grids.at(static_cast<std::size_t>(g - 1)); }

    bool tab_visible(int g) const { return m_tab_visible.at(static_cast<std::size_t>(g - 1)); }
    void set_tab_visible(int g, bool visible)
    {
        m_tab_visible.at(static_cast<std::size_t>(g - 1)) = visible;
        ++m_layout_changes;
    }
    const std::string& tab_caption(int g) const { return m_tab_caption.at(static_cast<std::size_t>(g - 1)); }
    void set_tab_caption(int g, std::string caption)
    {
        m_tab_caption.at(static_cast<std::size_t>(g - 1)) = std::move(caption);
    }

    /// Empties the cells of every grid, keeping their row counts.
    void clear_cells();

    /// Exchanges the cells of every group (with their stamps) and the layout kind with
    /// `other`, without copying a cell. Tabs, captions, the current group and the groups
    /// in use stay: whoever brings other cells in sets them.
    void swap_cells(EditorGrids& other);

    /// The shown group (1..99).
    int current_group() const { return m_current_group; }
    void set_current_group(int g) { m_current_group = g; }

    /// Groups 1..20 in use, as the last work-file load counted them.
    int groups_in_use() const { return m_groups_in_use; }
    void set_groups_in_use(int n) { m_groups_in_use = n; }

    /// One stamp per grid and one for the layout and tabs: unchanged stamps mean the
    /// grids hold what they held when the stamps were taken.
    std::vector<std::uint64_t> stamps() const;

    /// The header texts of the layout, column 1 first.
    static std::vector<std::string> headers(SystemKind kind);

private:
    SystemKind m_kind = SystemKind::Conventional;
    std::array<GroupGrid, kEditorGroups> m_grids;
    std::array<bool, kEditorGroups> m_tab_visible {};
    std::array<std::string, kEditorGroups> m_tab_caption;
    int m_current_group = 1;
    int m_groups_in_use = 0;
    std::uint64_t m_layout_changes = 0;
};

} // namespace kyn
