// The main window's tree operations: each command runs in the domain (TreeOperations),
// then the window shows what changed: the tree, the editors' tabs, the current system.
//
// The domain first: its names must be declared before Qt's keyword macros exist.
#include "browser/tree_operations.h"
#include "core/tree_register.h"
#include "core/workspace.h"
#include "editor/group_header.h"

#include "ui/main_window.h"
#include "ui/settings_editor_window.h"
#include "ui/system_editor_window.h"
#include "ui/system_tree_widget.h"

namespace kyn::ui {

void MainWindow::show_current_system()
{
    const int n = m_workspace->current();
    relabel();
    show_tree();
    if (!SystemTables::valid_index(n) || !m_workspace->tree().contains(n)) {
        m_system_editor->release_grid();
        show_work_page(WorkPage::Blank);
        return;
    }
    m_system_editor->system_loaded();
    m_tree->select_key(QString::fromStdString(system_key(n)));
    show_work_page(WorkPage::SettingsEditor);
}

void MainWindow::add_group()
{
    if (m_tree_ops->add_group() == 0)
        return;
    m_system_editor->refresh();
    relabel();
    show_tree();
}

void MainWindow::delete_group()
{
    const int n = m_workspace->current();
    if (!m_tree_ops->delete_group())
        return;
    // The first group left takes the deleted one's place in the editor.
    const int first = first_visible_group(*m_workspace);
    show_tree();
    const QString key = QString::fromStdString(first > 0 ? group_key(n, first) : system_key(n));
    m_tree->select_key(key);
    node_clicked(key);
    relabel();
    show_tree();
}

void MainWindow::paste_group()
{
    if (m_tree_ops->paste_group() == 0)
        return;
    // The pasted group's grid took another shape: the editor lays the system out again.
    m_system_editor->system_loaded();
    relabel();
    show_tree();
}

void MainWindow::paste_system()
{
    if (m_tree_ops->paste_system() > 0)
        show_current_system();
}

void MainWindow::close_system()
{
    if (m_tree_ops->close_system())
        show_current_system();
    else
        show_tree();
}

bool MainWindow::close_all_systems()
{
    if (!m_tree_ops->close_all_systems()) {
        show_tree();
        return false;
    }
    set_profile("");
    m_system_editor->release_grid();
    m_settings_editor->refresh_file_fields();
    show_tree();
    show_work_page(WorkPage::Blank);
    return true;
}

void MainWindow::sort_tree(const std::function<bool()>& sort)
{
    if (!sort())
        set_status_message(
            QString::fromLatin1(kSortNodesMissing.data(), static_cast<qsizetype>(kSortNodesMissing.size())));
    show_tree();
}

void MainWindow::sort_cars(CarSort by)
{
    if (m_tree_ops->sort_cars(by))
        show_current_system();
}

void MainWindow::copy_quick_keys_into_names()
{
    m_tree_ops->copy_quick_keys_into_names();
    relabel();
    show_tree();
}

} // namespace kyn::ui
