#include "ui/editor_table_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace kyn::ui {

EditorTableView::EditorTableView(QWidget* parent)
    : QTableView(parent)
{
    setObjectName(QStringLiteral("groupTable"));
    // The window opens the editors itself, as the options say.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setTabKeyNavigation(false);
    setAlternatingRowColors(false);
    setWordWrap(false);
    horizontalHeader()->setHighlightSections(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

void EditorTableView::keyPressEvent(QKeyEvent* event)
{
    if (key_handler && key_handler(event))
        return;
    QTableView::keyPressEvent(event);
}

void EditorTableView::mouseReleaseEvent(QMouseEvent* event)
{
    // A plain click on a selected cell narrows the selection to that cell when the button
    // comes up; when the click is the first of a double click, the double click still acts
    // on the lines that were selected (several lines sort).
    m_before_release = selectionModel() ? selectionModel()->selection() : QItemSelection {};
    QTableView::mouseReleaseEvent(event);
}

void EditorTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && event->button() == Qt::LeftButton && double_click_handler) {
        if (m_before_release.contains(index) && selectionModel()->selection() != m_before_release)
            selectionModel()->select(m_before_release, QItemSelectionModel::ClearAndSelect);
        double_click_handler(index);
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

} // namespace kyn::ui
