/*
 * Mirrors a TreeRegister as a two-level Qt tree: an optional configuration node first, then system
 * nodes with their group nodes beneath. Each item carries its node key under kKeyRole.
 * show_register rebuilds the items only when the key list changes and otherwise relabels them in
 * place. m_updating keeps expansion changes made by code from being reported back as
 * nodeExpansionChanged. m_editing_key is set by edit_in_place and cleared by
 * close_in_place_editor; while set, show_register leaves that item's text alone. User clicks and
 * keyboard moves are reported as nodeClicked with the node's key.
 */
#include "ui/system_tree_widget.h"

#include "ui/qt_text.h"
#include "ui/tree_icons.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace kyn::ui {

namespace {
// Data role, in column 0, that holds each item's node key string.
constexpr int kKeyRole = Qt::UserRole;
}

SystemTreeWidget::SystemTreeWidget(QWidget* parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("systemTree"));
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    // Text is edited only through edit_in_place, which makes one item editable for one edit.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Right clicks raise customContextMenuRequested for the owner instead of showing a built-in
    // menu.
    setContextMenuPolicy(Qt::CustomContextMenu);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    // Labels are padded to the tree's width; a scroll bar would only show the padding.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideNone);

    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (!m_updating)
            Q_EMIT nodeExpansionChanged(key_of(item), true);
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (!m_updating)
            Q_EMIT nodeExpansionChanged(key_of(item), false);
    });
    // The delegate closes an editor with RevertModelCache when the edit is cancelled, so any other
    // hint counts as accepted.
    connect(itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
        [this](QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
            close_in_place_editor(editor, hint != QAbstractItemDelegate::RevertModelCache);
        });
}

QString SystemTreeWidget::key_of(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kKeyRole).toString() : QString();
}

// Searches only the top level and its direct children, which is all show_register builds, and
// returns the first item whose key matches or nullptr.
QTreeWidgetItem* SystemTreeWidget::item_for_key(const QString& key) const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = topLevelItem(i);
        if (key_of(top) == key)
            return top;
        for (int c = 0; c < top->childCount(); ++c)
            if (key_of(top->child(c)) == key)
                return top->child(c);
    }
    return nullptr;
}

// Lists keys in the same order show_register builds its list: each top-level item followed by its
// children.
QList<QString> SystemTreeWidget::current_keys() const
{
    QList<QString> keys;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* top = topLevelItem(i);
        keys << key_of(top);
        for (int c = 0; c < top->childCount(); ++c)
            keys << key_of(top->child(c));
    }
    return keys;
}

void SystemTreeWidget::show_register(const TreeRegister& tree)
{
    // For a configuration node plus one system with two groups, this gives four keys: the
    // configuration key, the system key, then both group keys.
    QList<QString> keys;
    if (tree.has_config_node())
        keys << QString::fromLatin1(kConfigKey);
    for (const auto& system : tree.systems()) {
        keys << QString::fromStdString(system_key(system.index));
        for (const auto& group : system.groups)
            keys << QString::fromStdString(group_key(system.index, group.group));
    }

    m_updating = true;
    // Read before clear() so the same node can be selected again in the rebuilt tree.
    const QString selected = key_of(currentItem());
    if (keys != current_keys()) {
        // The nodes changed: build the tree again.
        clear();
        if (tree.has_config_node()) {
            auto* item = new QTreeWidgetItem(this, QStringList(QString::fromLatin1(kConfigText)));
            item->setData(0, kKeyRole, QString::fromLatin1(kConfigKey));
            item->setIcon(0, tree_icon(TreeIcon::Configuration));
        }
        for (const auto& system : tree.systems()) {
            auto* top = new QTreeWidgetItem(this);
            top->setData(0, kKeyRole, QString::fromStdString(system_key(system.index)));
            for (const auto& group : system.groups) {
                auto* child = new QTreeWidgetItem(top);
                child->setData(0, kKeyRole, QString::fromStdString(group_key(system.index, group.group)));
                child->setIcon(0, tree_icon(TreeIcon::Group));
            }
        }
        if (QTreeWidgetItem* again = item_for_key(selected))
            setCurrentItem(again);
    }
    // System items start after the configuration item when there is one.
    int row = tree.has_config_node() ? 1 : 0;
    for (const auto& system : tree.systems()) {
        QTreeWidgetItem* top = topLevelItem(row++);
        // The item being edited keeps its text, so a relabel does not overwrite what the user is
        // typing.
        if (key_of(top) != m_editing_key)
            top->setText(0, (system.unsaved ? QStringLiteral("*") : QString()) + to_qstring(system.text));
        top->setIcon(0, tree_icon(icon_for_type(system.icon_type)));
        top->setExpanded(system.expanded);
        // Stops at the smaller of the two child counts.
        for (int c = 0; c < static_cast<int>(system.groups.size()) && c < top->childCount(); ++c) {
            QTreeWidgetItem* child = top->child(c);
            if (key_of(child) != m_editing_key)
                child->setText(0, to_qstring(system.groups[static_cast<std::size_t>(c)].text));
        }
    }
    m_updating = false;
}

void SystemTreeWidget::select_key(const QString& key)
{
    if (QTreeWidgetItem* item = item_for_key(key)) {
        // The previous flag value is restored, so a call made while show_register runs does not
        // clear its flag early. setCurrentItem here does not go through the mouse or key handlers,
        // so no nodeClicked follows.
        const bool was = m_updating;
        m_updating = true;
        setCurrentItem(item);
        scrollToItem(item);
        m_updating = was;
    }
}

void SystemTreeWidget::edit_in_place(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // Set before editItem, so a show_register during the edit already skips this item's text.
    m_editing_key = key_of(item);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    setCurrentItem(item);
    editItem(item, 0);
}

void SystemTreeWidget::close_in_place_editor(QWidget*, bool accepted)
{
    // Returns when no in-place edit is open, so an editor closed a second time reports nothing.
    if (m_editing_key.isEmpty())
        return;
    const QString key = m_editing_key;
    m_editing_key.clear();
    // The item is found again by key, because show_register may have rebuilt the tree during the
    // edit. If it is gone, the signal carries empty text and is not accepted.
    QTreeWidgetItem* item = item_for_key(key);
    QString text;
    if (item) {
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        text = item->text(0);
    }
    Q_EMIT inPlaceEditFinished(key, text, accepted && item);
}

void SystemTreeWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class runs first, so the click has already changed the current item by the time it
    // is checked.
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    // A click on the expand arrow opens the node; it does not select it.
    if (item && item == currentItem() && visualItemRect(item).contains(event->position().toPoint()))
        Q_EMIT nodeClicked(key_of(item));
}

void SystemTreeWidget::keyPressEvent(QKeyEvent* event)
{
    QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(event);
    // Reports only a real move to another node, and not one made while an editor is open.
    if (currentItem() && currentItem() != before && state() != QAbstractItemView::EditingState)
        Q_EMIT nodeClicked(key_of(currentItem()));
}

} // namespace kyn::ui
