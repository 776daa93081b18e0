#pragma once
// "Groups per SystemQuickKey:": for one system quick key, the groups of every system on
// it, by group quick key, rearranged by drag and drop. "Ok" applies the view shown;
// choosing another key drops moves not applied.
#include "settings_editor/quick_keys.h"

#include <QDialog>

class QComboBox;
class QListWidget;
class QPushButton;

namespace kyn::ui {

class QuickKeyListsPanel;

class QuickKeyGroupsWindow : public QDialog {
    Q_OBJECT
public:
    explicit QuickKeyGroupsWindow(SystemTables& tables, QWidget* parent = nullptr);

    GroupsPerSystemKey& model() { return m_model; }

    // The parts a test drives.
    QComboBox* selector() const { return m_selector; }
    QListWidget* systems_list() const { return m_systems; }
    QuickKeyListsPanel* lists() const { return m_lists; }
    QPushButton* ok_button() const { return m_ok; }
    QPushButton* cancel_button() const { return m_cancel; }

private:
    void show_view();

    GroupsPerSystemKey m_model;
    QComboBox* m_selector = nullptr;
    QListWidget* m_systems = nullptr;
    QuickKeyListsPanel* m_lists = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace kyn::ui
