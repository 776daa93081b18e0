/*
 * Adapts a CsvTable to Qt's model/view. Grid row 0 feeds the horizontal header and grid rows from
 * 1 become model rows, so every index is shifted by one through grid_row and index_of. m_rows and
 * m_columns hold the shape the views were last told of. reset wraps a whole-grid command in a
 * model reset, while change lets a command edit a block and then reports only the growth at the
 * end and a redraw of that block. Edits made in a view go straight into the table through setData.
 */
#include "ui/csv_table_model.h"

#include "ui/qt_text.h"

#include <algorithm>

namespace kyn::ui {

CsvTableModel::CsvTableModel(CsvTable& table, QObject* parent)
    : QAbstractTableModel(parent)
    , m_table(table)
    , m_rows(table.rows() - 1)
    , m_columns(table.columns())
{
}

void CsvTableModel::reset(const std::function<void(CsvTable&)>& command)
{
    beginResetModel();
    command(m_table);
    m_rows = m_table.rows() - 1;
    m_columns = m_table.columns();
    endResetModel();
    // Labels come from grid row 0, which the command may have rewritten, so every column header is
    // announced as changed as well.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
}

void CsvTableModel::change(const std::function<CsvBlock(CsvTable&)>& command)
{
    // The block goes through the table's clipped before use, and the check below skips the redraw
    // when the result is empty (bottom < top or right < left).
    const CsvBlock block = m_table.clipped(command(m_table));
    // Rows and columns are inserted first, so that the block's indexes exist in the views when
    // dataChanged names them.
    follow_shape();
    if (block.bottom >= block.top && block.right >= block.left)
        Q_EMIT dataChanged(index_of(block.top, block.left), index_of(block.bottom, block.right));
}

void CsvTableModel::follow_shape()
{
    // The grid only grows at its end between resets.
    const int rows = m_table.rows() - 1;
    if (rows > m_rows) {
        // Example: the views know 10 data rows and a paste leaves 13 grid rows (12 data rows), so
        // model rows 10 and 11 are inserted.
        beginInsertRows({}, m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    }
    const int columns = m_table.columns();
    if (columns > m_columns) {
        beginInsertColumns({}, m_columns, columns - 1);
        m_columns = columns;
        endInsertColumns();
    }
}

int CsvTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int CsvTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant CsvTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return to_qstring(m_table.cell(grid_row(index), index.column()));
    return {};
}

QVariant CsvTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_columns ? to_qstring(m_table.cell(0, section)) : QVariant();
    return section + 1;
}

Qt::ItemFlags CsvTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool CsvTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    m_table.set_cell(grid_row(index), index.column(), from_qstring(value.toString()));
    Q_EMIT dataChanged(index, index);
    return true;
}

} // namespace kyn::ui
