#pragma once
// The ten key lists and the list of entries without a key, laid out like a telephone
// keypad (1..9, then 0), each a one-column list "Name" under its caption. Entries are
// moved between lists by drag and drop; the window applies the move to its model and
// shows the lists again.
#include "settings_editor/quick_keys.h"

#include <QList>
#include <QTreeWidget>
#include <QWidget>

#include <array>

class QLabel;

namespace kyn::ui {

class QuickKeyListsPanel;

/// One key list: drops from another list of the same panel are taken, nothing else.
class QuickKeyListView : public QTreeWidget {
    Q_OBJECT
public:
    QuickKeyListView(QuickKeyListsPanel& panel, int slot, QWidget* parent = nullptr);
    int slot() const { return m_slot; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    const QuickKeyListView* source_of(const QDropEvent* event) const;

    QuickKeyListsPanel& m_panel;
    int m_slot;
};

class QuickKeyListsPanel : public QWidget {
    Q_OBJECT
public:
    /// Which list sits where: in the system view list k holds key k (key 0 last); in the
    /// group views list i holds stored key i + 1 (stored key 10, shown "0", last).
    enum class Order { SystemKeys, GroupKeys };

    explicit QuickKeyListsPanel(QWidget* parent = nullptr);

    /// Shows every list of `lists`: captions, visibility and entries.
    void show_lists(const KeyLists& lists, Order order);

    /// The view of list `i` of the model (0..9, or KeyLists::kNoKey).
    QuickKeyListView* view(int i) const;
    QLabel* caption(int i) const;
    /// The model list shown in a slot of the keypad.
    int list_of_slot(int slot) const { return m_lists.at(static_cast<std::size_t>(slot)); }

    /// What a drop does: the selected entries of list `from` go to list `to`.
    void drop_selected(int from, int to);

Q_SIGNALS:
    /// Entries `rows` (in list order) of list `from` were dropped on list `to`.
    void moved(int from, const QList<int>& rows, int to);

private:
    static constexpr int kSlots = kKeypadKeys + 1;

    int slot_of_list(int i) const;

    std::array<QuickKeyListView*, kSlots> m_views {};
    std::array<QLabel*, kSlots> m_captions {};
    std::array<int, kSlots> m_lists {}; ///< the model list of each slot
};

} // namespace kyn::ui
