/*
 * A Qt table model over a GroupGrid held elsewhere; it maps 0-based model indexes to the grid's
 * 1-based cells, so model (r, c) is grid cell (r+1, c+1) and grid column 0 feeds the row headers.
 * show_grid swaps grid, group and layout with a full reset. Later changes in the grid's slot count
 * reach views through sync_rows, because m_rows is what the views were last told. Edits pass
 * through setData to ChannelEntry, either as a pick from a cycle list or as editor text. Cell
 * backgrounds come from CellMarks and the optional found callback.
 */
#include "ui/group_table_model.h"

#include "editor/code_tables.h"

#include "ui/qt_text.h"

namespace kyn::ui {

GroupTableModel::GroupTableModel(ChannelEntry& entry, const CellMarks& marks, QObject* parent)
    : QAbstractTableModel(parent)
    , m_entry(entry)
    , m_marks(marks)
{
}

void GroupTableModel::show_grid(GroupGrid* grid, int group, SystemKind kind)
{
    // A reset is needed because the grid, the column layout and both counts may all change at
    // once.
    beginResetModel();
    m_grid = grid;
    m_group = group;
    m_kind = kind;
    // A null grid gives an empty model with no rows and no columns.
    m_rows = grid ? grid->slots() : 0;
    // The column count comes from the layout for kind, not from the grid; in_grid checks both.
    m_columns = grid ? static_cast<int>(column_layout(kind).size()) : 0;
    endResetModel();
}

void GroupTableModel::sync_rows()
{
    const int slots = m_grid ? m_grid->slots() : 0;
    // Growth or shrinkage becomes row inserts or removals: 5 known rows and 8 slots inserts rows
    // 5–7, and 8 known rows and 5 slots removes rows 5–7.
    if (slots > m_rows) {
        beginInsertRows({}, m_rows, slots - 1);
        m_rows = slots;
        endInsertRows();
    } else if (slots < m_rows) {
        beginRemoveRows({}, slots, m_rows - 1);
        m_rows = slots;
        endRemoveRows();
    }
}

void GroupTableModel::cells_changed()
{
    sync_rows();
    // With no rows or columns, index(m_rows - 1, …) would be invalid, so no dataChanged is sent;
    // cellsEdited still is.
    if (m_rows > 0 && m_columns > 0)
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1));
    Q_EMIT cellsEdited();
}

bool GroupTableModel::in_grid(const QModelIndex& index) const
{
    // The checks cover both m_rows and the live slot count, because the grid may shrink before
    // sync_rows runs. The column test is c + 1 < columns because model column c reads grid column
    // c + 1.
    return m_grid && index.isValid() && index.row() < m_rows && index.row() < m_grid->slots()
        && index.column() < m_columns && index.column() + 1 < m_grid->columns();
}

int GroupTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : m_rows;
}

int GroupTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant GroupTableModel::data(const QModelIndex& index, int role) const
{
    if (!in_grid(index))
        return {};
    const CellRef cell = cell_of(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return to_qstring(m_grid->cell(cell.row, cell.column));
    case Qt::BackgroundRole:
        // The marked colour wins over the found colour when a cell is both.
        if (m_marks.marked(m_group, cell.row, cell.column))
            return kMarkedCell;
        // found may be left empty, so it is tested before it is called.
        if (found && found(m_group, cell.row, cell.column))
            return kFoundCell;
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant GroupTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) {
        const auto layout = column_layout(m_kind);
        // Horizontal headers are the layout's header texts, read as Latin-1; sections past the
        // layout get no text.
        if (section >= 0 && section < static_cast<int>(layout.size()))
            return QString::fromLatin1(layout[static_cast<std::size_t>(section)].header.data(),
                static_cast<qsizetype>(layout[static_cast<std::size_t>(section)].header.size()));
        return {};
    }
    // Row headers come from grid column 0 of row section + 1; outside the grid a plain 1-based
    // number is used.
    if (m_grid && section >= 0 && section < m_grid->slots())
        return to_qstring(m_grid->cell(section + 1, 0));
    return section + 1;
}

Qt::ItemFlags GroupTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only these four column kinds are editable in a view. setData still accepts the others when
    // called directly, through the cycle list.
    switch (column_kind(index.column())) {
    case ColumnKind::Frequency:
    case ColumnKind::Name:
    case ColumnKind::Comments:
    case ColumnKind::Tone:
        flags |= Qt::ItemIsEditable;
        break;
    default:
        break;
    }
    return flags;
}

bool GroupTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only EditRole writes are taken, and only inside the grid.
    if (role != Qt::EditRole || !in_grid(index))
        return false;
    const std::string text = from_qstring(value.toString());
    const ColumnKind kind = column_kind(index.column());
    const CellRef cell = cell_of(index);
    CellEditor editor = CellEditor::None;
    switch (kind) {
    case ColumnKind::Frequency:
        editor = CellEditor::Frequency;
        break;
    case ColumnKind::Name:
    case ColumnKind::Comments:
        editor = CellEditor::Text;
        break;
    case ColumnKind::Tone:
        editor = CellEditor::Tone;
        break;
    default:
        break;
    }
    if (editor == CellEditor::None) {
        // A column without an in-cell editor takes only a value from its cycle list; any other
        // text is refused and nothing is stored.
        const auto list = m_entry.cycle_list(kind);
        if (!in_list(list, text))
            return false;
        m_entry.choose(m_group, {}, cell, text);
    } else {
        // Each character must pass accept_key for the cell-editor path; one refused character
        // refuses the whole text and nothing is stored.
        for (char c : text)
            if (!accept_key(kind, m_kind, EntryPath::CellEditor, c))
                return false;
        m_entry.store_from_editor(m_group, cell, editor, text);
    }
    // A stored value may change the slot count, so the rows are synced before the row is redrawn.
    sync_rows();
    // Entering a frequency fills the rest of its line with default data.
    Q_EMIT dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(m_columns - 1));
    Q_EMIT cellsEdited();
    return true;
}

} // namespace kyn::ui
