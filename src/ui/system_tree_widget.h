#pragma once
// The tree of open systems. It shows the workspace's tree register (keys, texts, icons,
// expansion) and reports clicks by key; it owns no data of its own.
#include "core/tree_register.h"

#include <QTreeWidget>

namespace kyn::ui {

class SystemTreeWidget : public QTreeWidget {
    Q_OBJECT
public:
    explicit SystemTreeWidget(QWidget* parent = nullptr);

    /// Shows the register. Items whose keys stay are updated in place, so the selection
    /// and the scroll position survive a relabelling.
    void show_register(const TreeRegister& tree);

    /// The node key an item stands for ("SYSTEM3", "group-3- 12", "settings1").
    static QString key_of(const QTreeWidgetItem* item);
    QTreeWidgetItem* item_for_key(const QString& key) const;
    /// Selects a node without reporting a click.
    void select_key(const QString& key);

    /// Starts editing a node's text in place (the "Rename Group" command).
    void edit_in_place(QTreeWidgetItem* item);
    /// True while a node's text is edited in place.
    bool editing_in_place() const { return !m_editing_key.isEmpty(); }

Q_SIGNALS:
    /// A left click on a node, or a keyboard move to another node.
    void nodeClicked(const QString& key);
    /// The user opened or closed a system node.
    void nodeExpansionChanged(const QString& key, bool expanded);
    /// An in-place edit ended; `accepted` is false when it was cancelled.
    void inPlaceEditFinished(const QString& key, const QString& text, bool accepted);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QList<QString> current_keys() const;
    void close_in_place_editor(QWidget* editor, bool accepted);

    bool m_updating = false;
    QString m_editing_key;
};

} // namespace kyn::ui
