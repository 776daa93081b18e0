#pragma once
// The CSV mapper's grid as a table model: model row r is grid row r + 1 (row 0 of the grid,
// the labels, is the header), model column c is grid column c (column 0 holds the row
// numbers). The cells live in the domain's CsvTable; the model only reports its changes.
#include "import_export/csv_table.h"

#include <QAbstractTableModel>

#include <functional>

namespace kyn::ui {

class CsvTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CsvTableModel(CsvTable& table, QObject* parent = nullptr);

    const CsvTable& table() const { return m_table; }

    /// Runs a command that may move rows or change everything (open, sort, remove lines):
    /// the views start again from the new grid.
    void reset(const std::function<void(CsvTable&)>& command);
    /// Runs a command that changes the cells of a block and may grow the grid at its end
    /// (paste, add column, the filter): new rows and columns are inserted, the block redrawn.
    void change(const std::function<CsvBlock(CsvTable&)>& command);

    /// The grid cell of an index and back.
    static int grid_row(const QModelIndex& index) { return index.row() + 1; }
    QModelIndex index_of(int grid_row, int grid_column) const { return index(grid_row - 1, grid_column); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    void follow_shape();

    CsvTable& m_table;
    int m_rows = 0; ///< data rows the views know of
    int m_columns = 0;
};

} // namespace kyn::ui
