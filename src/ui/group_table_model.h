#pragma once
// The table model of the system editor: one group's grid of the loaded system, shown
// by one table view. Changing group or system swaps the grid behind the model; the
// cells, their rules and the light-yellow marking stay in the domain.
#include "core/group_grid.h"
#include "editor/channel_entry.h"
#include "editor/column_layout.h"

#include <QAbstractTableModel>
#include <QColor>

#include <functional>

namespace kyn::ui {

/// The light yellow of a cell that a rule changed or that holds too much text.
inline const QColor kMarkedCell { 255, 255, 192 };
/// The light green of a cell that "Find" found.
inline const QColor kFoundCell { 192, 255, 192 };

class GroupTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GroupTableModel(ChannelEntry& entry, const CellMarks& marks, QObject* parent = nullptr);

    /// Shows group g's grid in the layout of `kind` (a model reset).
    void show_grid(GroupGrid* grid, int group, SystemKind kind);
    GroupGrid* grid() const { return m_grid; }
    int group() const { return m_group; }
    SystemKind kind() const { return m_kind; }

    /// The column kind of a model column, and back (-1 when the layout has none).
    ColumnKind column_kind(int column) const { return kyn::column_kind(m_kind, column + 1); }
    int column_of(ColumnKind kind) const { return kyn::column_of(m_kind, kind) - 1; }

    /// The grid cell of an index and the index of a grid cell.
    static CellRef cell_of(const QModelIndex& index) { return { index.row() + 1, index.column() + 1 }; }
    QModelIndex index_of(CellRef cell) const { return index(cell.row - 1, cell.column - 1); }

    /// After the domain changed cells: every shown cell is redrawn and a changed slot
    /// count becomes inserted or removed rows.
    void cells_changed();

    /// Says whether a cell of a group is marked as found (light green); none without it.
    std::function<bool(int group, int row, int column)> found;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    /// An in-cell editor's text, stored by the editor's rule; a choice column takes only
    /// its own values. False (and nothing stored) for a refused value.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

Q_SIGNALS:
    /// Cells of the shown grid may have changed (an edit was stored or the domain said so).
    void cellsEdited();

private:
    bool in_grid(const QModelIndex& index) const;
    void sync_rows();

    ChannelEntry& m_entry;
    const CellMarks& m_marks;
    GroupGrid* m_grid = nullptr;
    int m_group = 0;
    SystemKind m_kind = SystemKind::Conventional;
    int m_rows = 0; ///< the rows the views know of; the grid may hold more until cells_changed
    int m_columns = 0;
};

} // namespace kyn::ui
