// The domain first: its names must be declared before Qt's keyword macros exist.
#include "import_export/csv_table.h"

#include "ui/csv_grid_view.h"
#include "ui/qt_text.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>

#include <algorithm>
#include <climits>

namespace kyn::ui {

namespace {

/// The smallest block holding a selection (the grid selects one rectangle at a time).
CsvBlock block_of(const QItemSelection& selection)
{
    // An empty selection gives kNoBlock, whose bottom (0) lies above its top (1).
    if (selection.isEmpty())
        return CsvGridView::kNoBlock;
    // The block starts inverted so that the first range sets all four edges. Rows get 1 added
    // (model rows 0..2 become grid rows 1..3), while columns keep their model numbers.
    CsvBlock block { INT_MAX, INT_MIN, INT_MAX, INT_MIN };
    for (const QItemSelectionRange& range : selection) {
        block.top = std::min(block.top, range.top() + 1);
        block.bottom = std::max(block.bottom, range.bottom() + 1);
        block.left = std::min(block.left, range.left());
        block.right = std::max(block.right, range.right());
    }
    return block;
}

} // namespace

CsvGridView::CsvGridView(CsvTableModel* model, QWidget* parent)
    : QTableView(parent)
    , m_model(model)
{
    setModel(model);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // With no edit triggers, editing starts only through the edit() call in mouseDoubleClickEvent.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    // Tab then moves focus out of the grid instead of stepping from cell to cell.
    setTabKeyNavigation(false);
    // Column 0 numbers the rows.
    verticalHeader()->hide();
    // A grid of many thousand rows scrolls without measuring every row.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The fixed row height is the font height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Right clicks only emit customContextMenuRequested; the owner decides which menu to show.
    setContextMenuPolicy(Qt::CustomContextMenu);
}

CsvBlock CsvGridView::selected_block() const
{
    // Before a model is set there is no selection model, so kNoBlock is used. Either way the
    // table's clipped() decides what remains of the block.
    return table().clipped(selectionModel() ? block_of(selectionModel()->selection()) : kNoBlock);
}

void CsvGridView::select_block(CsvBlock block)
{
    // A block that clips to nothing leaves both the selection and the current cell unchanged.
    block = table().clipped(block);
    if (is_empty(block))
        return;
    const QModelIndex first = m_model->index_of(block.top, block.left);
    // NoUpdate moves the current cell without touching the selection; ClearAndSelect then replaces
    // the whole old selection with the block.
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(first, m_model->index_of(block.bottom, block.right)),
        QItemSelectionModel::ClearAndSelect);
    scrollTo(first);
}

void CsvGridView::copy()
{
    const CsvBlock block = selected_block();
    if (!is_empty(block))
        QApplication::clipboard()->setText(to_qstring(table().copy(block)));
}

void CsvGridView::cut()
{
    // Both steps read the same selected block, so with nothing selected both do nothing.
    copy();
    delete_cells();
}

void CsvGridView::paste()
{
    const std::string text = from_qstring(QApplication::clipboard()->text());
    const QModelIndex at = currentIndex();
    const CsvBlock selected = selected_block();
    // The paste starts at the current cell, else at the top left of the selection, else at grid
    // row 1, column 1.
    int row = 1, column = 1;
    if (at.isValid()) {
        row = CsvTableModel::grid_row(at);
        column = at.column();
    } else if (!is_empty(selected)) {
        row = selected.top;
        column = selected.left;
    }
    CsvBlock written = kNoBlock;
    // The block that paste() reports as written is captured so that it can be selected afterwards;
    // if that block is empty, select_block does nothing.
    m_model->change([&](CsvTable& t) { return written = t.paste(row, column, text); });
    select_block(written);
}

void CsvGridView::delete_cells()
{
    const CsvBlock block = selected_block();
    if (is_empty(block))
        return;
    m_model->change([block](CsvTable& t) {
        t.clear(block);
        return block;
    });
}

void CsvGridView::fill_down()
{
    const CsvBlock block = selected_block();
    if (is_empty(block))
        return;
    m_model->change([block](CsvTable& t) {
        t.fill_down(block);
        return block;
    });
}

void CsvGridView::select_all()
{
    select_block(table().all_cells());
}

QStringList CsvGridView::status_texts() const
{
    const CsvBlock block = selected_block();
    const QModelIndex current = currentIndex();
    const bool none = is_empty(block);
    const int row = current.isValid() ? CsvTableModel::grid_row(current) : 0;
    const int column = current.isValid() ? current.column() : 0;
    // RowSel and ColSel: the far corner of the selection from the current cell.
    const int row_sel = none ? row : (row == block.top ? block.bottom : block.top);
    const int column_sel = none ? column : (column == block.left ? block.right : block.left);
    return { QStringLiteral("Selection: %1 Rows x %2 Cols")
                 .arg(none ? 0 : block.rows())
                 .arg(none ? 0 : block.columns()),
        QStringLiteral("Row:%1").arg(row), QStringLiteral("RowSel:%1").arg(row_sel),
        QStringLiteral("Col:%1").arg(column), QStringLiteral("ColSel:%1").arg(column_sel) };
}

std::array<QLabel*, 6> CsvGridView::add_status_panels(QStatusBar* bar, const QString& name)
{
    std::array<QLabel*, 6> panels {};
    for (std::size_t i = 0; i < panels.size(); ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(name + QString::number(i + 1));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        // Only the first panel gets stretch 1 and sits on the left; panels 2..6 are permanent
        // widgets on the right.
        if (i == 0)
            bar->addWidget(panel, 1);
        else
            bar->addPermanentWidget(panel);
        panels[i] = panel;
    }
    return panels;
}

void CsvGridView::mousePressEvent(QMouseEvent* event)
{
    // A double click's second press comes as the double-click event, so this is the block
    // that stood before its first click.
    m_before = selectionModel() ? block_of(selectionModel()->selection()) : kNoBlock;
    QTableView::mousePressEvent(event);
}

void CsvGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click that is not on a cell, or not made with the left button, gets the default
    // handling.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || event->button() != Qt::LeftButton) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    const CsvBlock before = m_before;
    const int row = CsvTableModel::grid_row(index);
    // Example: rows 2..9 of column 4 were selected before the first click and row 5 of column 4 is
    // double-clicked, so the grid is sorted by column 4. A single-cell selection, or a click
    // outside the block, falls through to editing.
    if (!is_empty(before) && before.rows() > 1 && before.columns() == 1 && before.left == index.column()
        && row >= before.top && row <= before.bottom) {
        // The sort uses reset rather than change because it moves whole rows. The old block is
        // then selected again, replacing the one cell the first click left selected.
        m_model->reset([&](CsvTable& t) { t.sort(before.left); });
        select_block(before);
        Q_EMIT sorted();
        return;
    }
    // edit() opens the editor even though edit triggers are off.
    setCurrentIndex(index);
    edit(index);
}

} // namespace kyn::ui
