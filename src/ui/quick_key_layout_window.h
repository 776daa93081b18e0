#pragma once
// "QuickKey Layout Viewer And Editor:": the systems on each system quick key, or the
// groups of one system on each group quick key, rearranged by drag and drop. The view
// shown is applied when another is chosen and on "Ok"; "Cancel" leaves it unapplied.
#include "settings_editor/quick_keys.h"

#include <QDialog>

class QComboBox;
class QPushButton;

namespace kyn::ui {

class QuickKeyListsPanel;

class QuickKeyLayoutWindow : public QDialog {
    Q_OBJECT
public:
    /// On all systems with the selector (`system` 0), or on the groups of `system`
    /// without it (the system editor's way).
    explicit QuickKeyLayoutWindow(SystemTables& tables, int system = 0, QWidget* parent = nullptr);

    QuickKeyLayout& layout() { return m_layout; }

    // The parts a test drives.
    QComboBox* selector() const { return m_selector; }
    QuickKeyListsPanel* lists() const { return m_lists; }
    QPushButton* print_button() const { return m_print; }
    QPushButton* ok_button() const { return m_ok; }
    QPushButton* cancel_button() const { return m_cancel; }

private:
    void show_view();

    QuickKeyLayout m_layout;
    QComboBox* m_selector = nullptr;
    QuickKeyListsPanel* m_lists = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace kyn::ui
