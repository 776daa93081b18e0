#pragma once
// A CsvTable's grid as the CSV mapper and the TrunkCatcher show it: one block of cells
// selected at a time; Copy, Cut, Paste, Delete, Fill Down and Select All on that block
// through the clipboard (cells by Tabs, rows by line ends); a double click on a single
// cell edits it, one within a selection of several rows of one column sorts every row by
// that column, ascending and descending in turn; and the status panels that follow the
// selection ("Selection: r Rows x c Cols", "Row:", "RowSel:", "Col:", "ColSel:").
#include "import_export/csv_table.h"
#include "ui/csv_table_model.h"

#include <QStringList>
#include <QTableView>

#include <array>

class QLabel;
class QStatusBar;

namespace kyn::ui {

class CsvGridView : public QTableView {
    Q_OBJECT
public:
    /// The view shows `model`, which must outlive it.
    CsvGridView(CsvTableModel* model, QWidget* parent = nullptr);

    CsvTableModel* grid_model() const { return m_model; }
    const CsvTable& table() const { return m_model->table(); }

    /// The selected block of grid cells (rows from 1, columns from 0); an empty block
    /// (bottom < top) when nothing is selected.
    CsvBlock selected_block() const;
    /// Selects a block of grid cells and makes its first cell the current one.
    void select_block(CsvBlock block);

    // The Edit menu.
    void copy();
    void cut();
    /// The clipboard's block written from the current cell on, the grid growing to hold it.
    void paste();
    void delete_cells();
    void fill_down();
    void select_all();

    /// The texts of the status panels 2..6 for the current selection.
    QStringList status_texts() const;
    /// The six sunken panels of a status bar, the first taking the free width; their
    /// object names are `name` followed by 1..6.
    static std::array<QLabel*, 6> add_status_panels(QStatusBar* bar, const QString& name);

    /// An empty block: nothing selected.
    static constexpr CsvBlock kNoBlock { 1, 0, 0, -1 };
    static bool is_empty(CsvBlock block) { return block.bottom < block.top || block.right < block.left; }

Q_SIGNALS:
    /// The grid was sorted by a double click (the columns may want to follow).
    void sorted();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    CsvTableModel* m_model;
    /// The block selected when the last press came: a double click's first click has
    /// already made the selection one cell.
    CsvBlock m_before = kNoBlock;
};

} // namespace kyn::ui
