/*
 * Implements the keypad panel of key lists and its list views. Each view accepts drags only from
 * another view of its own panel and takes them as copies, so Qt removes no rows. It then hands the
 * source and target slots to the panel. The panel maps slots to model lists, collects the selected
 * rows and emits moved. The window changes its model and calls show_lists, which remaps the slots
 * and refills every list.
 */
#include "ui/quick_key_lists.h"

#include "ui/qt_text.h"

#include <QDropEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace kyn::ui {
namespace {

constexpr int kListWidth = 150;
constexpr int kListHeight = 110;
// One past the ten keypad keys: the slot of the no-key list, also returned for a list number that
// no slot holds.
constexpr int kNoKeySlot = kKeypadKeys;

} // namespace

QuickKeyListView::QuickKeyListView(QuickKeyListsPanel& panel, int slot, QWidget* parent)
    : QTreeWidget(parent)
    , m_panel(panel)
    , m_slot(slot)
{
    // Views are named keyList0..keyList10 by slot, so each can be found by name.
    setObjectName(QStringLiteral("keyList%1").arg(slot));
    setHeaderLabels({ QStringLiteral("Name") });
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Move is only the default; the drag handlers below switch every accepted drop to a copy.
    setDefaultDropAction(Qt::MoveAction);
    setFixedSize(kListWidth, kListHeight);
}

const QuickKeyListView* QuickKeyListView::source_of(const QDropEvent* event) const
{
    const auto* source = qobject_cast<const QuickKeyListView*>(event->source());
    // Only another view of the same panel counts; drags from other widgets, from another panel or
    // from this list onto itself are refused.
    if (!source || &source->m_panel != &m_panel || source == this)
        return nullptr;
    return source;
}

void QuickKeyListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!source_of(event)) {
        event->ignore();
        return;
    }
    // The same copy action as the drop below, so enter, move and drop agree on what happens.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void QuickKeyListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!source_of(event)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void QuickKeyListView::dropEvent(QDropEvent* event)
{
    const QuickKeyListView* source = source_of(event);
    if (!source) {
        event->ignore();
        return;
    }
    // Taken as a copy, so that the source list leaves its rows alone: the window moves
    // the entries in its model and shows every list again.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Slots become model list numbers, because under SystemKeys slot k does not show list k.
    m_panel.drop_selected(m_panel.list_of_slot(source->slot()), m_panel.list_of_slot(m_slot));
}

QuickKeyListsPanel::QuickKeyListsPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("keyLists"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int slot = 0; slot < kSlots; ++slot) {
        auto* cell = new QWidget(this);
        auto* layout = new QVBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(1);
        auto* caption = new QLabel(cell);
        auto* view = new QuickKeyListView(*this, slot, cell);
        layout->addWidget(caption);
        layout->addWidget(view);
        // Captions and views are stored by slot; show_lists decides which model list each slot
        // shows.
        m_captions.at(static_cast<std::size_t>(slot)) = caption;
        m_views.at(static_cast<std::size_t>(slot)) = view;
        // Keys 1..9 in three rows, then "No Key" and key 0 under them, as on a keypad.
        if (slot < 9)
            grid->addWidget(cell, slot / 3, slot % 3);
        else if (slot == 9)
            grid->addWidget(cell, 3, 1);
        else
            grid->addWidget(cell, 3, 0);
    }
    // Until the first show_lists, slot k shows list k.
    for (int slot = 0; slot < kSlots; ++slot)
        m_lists.at(static_cast<std::size_t>(slot)) = slot;
}

int QuickKeyListsPanel::slot_of_list(int i) const
{
    const auto at = std::find(m_lists.begin(), m_lists.end(), i);
    // A number not in m_lists, such as one out of range, falls back to the no-key slot.
    return at == m_lists.end() ? kNoKeySlot : static_cast<int>(at - m_lists.begin());
}

QuickKeyListView* QuickKeyListsPanel::view(int i) const
{
    return m_views.at(static_cast<std::size_t>(slot_of_list(i)));
}

QLabel* QuickKeyListsPanel::caption(int i) const
{
    return m_captions.at(static_cast<std::size_t>(slot_of_list(i)));
}

void QuickKeyListsPanel::show_lists(const KeyLists& lists, Order order)
{
    for (int slot = 0; slot < kSlots; ++slot) {
        int i = slot;
        // Under SystemKeys, slots 0..8 show lists 1..9 and slot 9 shows list 0; for example, slot
        // 3 shows key 4. The no-key slot and every GroupKeys slot keep their own number.
        if (order == Order::SystemKeys && slot < kKeypadKeys)
            i = slot == 9 ? 0 : slot + 1;
        m_lists.at(static_cast<std::size_t>(slot)) = i;
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        const KeyList& list = lists.list(list_of_slot(slot));
        QLabel* caption = m_captions.at(static_cast<std::size_t>(slot));
        QuickKeyListView* view = m_views.at(static_cast<std::size_t>(slot));
        caption->setText(to_qstring(list.caption));
        // A hidden list hides its whole cell, caption and view together.
        caption->parentWidget()->setVisible(list.visible);
        // Entries are rebuilt from scratch, which also drops any selection.
        view->clear();
        for (const KeyEntry& entry : list.entries)
            new QTreeWidgetItem(view, { to_qstring(entry.text) });
    }
}

void QuickKeyListsPanel::drop_selected(int from, int to)
{
    // A drop on the same list moves nothing.
    if (from == to)
        return;
    const QuickKeyListView* source = view(from);
    QList<int> rows;
    // Rows are collected top to bottom, so moved carries them in list order.
    for (int r = 0; r < source->topLevelItemCount(); ++r)
        if (source->topLevelItem(r)->isSelected())
            rows.append(r);
    // With nothing selected no signal is sent, so the model sees no empty move.
    if (!rows.isEmpty())
        Q_EMIT moved(from, rows, to);
}

} // namespace kyn::ui
