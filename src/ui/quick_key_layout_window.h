#pragma once
// "QuickKey Layout Viewer And Editor:": the systems on each system quick key, or the
// groups of one system on each group quick key, rearranged by drag and drop. The view
// shown is applied when another is chosen and on "Ok"; "Cancel" leaves it unapplied.
#include "settings_editor/quick_keys.h"
#include "ui/print_preview_window.h"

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

    /// Where "Print" reports and puts a PDF when there is no printer.
    void set_print_outlet(PrintOutlet outlet) { m_outlet = std::move(outlet); }
    /// "Print": the preview of the view shown.
    void print();

    // The parts a test drives.
    QComboBox* selector() const { return m_selector; }
    QuickKeyListsPanel* lists() const { return m_lists; }
    QPushButton* print_button() const { return m_print; }
    QPushButton* ok_button() const { return m_ok; }
    QPushButton* cancel_button() const { return m_cancel; }

private:
    void show_view();

    const SystemTables& m_tables;
    QuickKeyLayout m_layout;
    PrintOutlet m_outlet;
    QComboBox* m_selector = nullptr;
    QuickKeyListsPanel* m_lists = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace kyn::ui
