// The main window's part of the configuration editor: the page in the work area and the
// View menu's way there and back.
#include "ui/config_editor_window.h"
#include "ui/main_window.h"
#include "ui/scanner_environment.h"

#include <QAction>
#include <QStackedWidget>

namespace kyn::ui {

void MainWindow::build_config_editor()
{
    m_config_editor = new ConfigEditorWindow([this] { return scanner_environment(); }, m_work_area);
    // A backup never writes files in the middle of an exchange.
    connect(
        m_config_editor, &ConfigEditorWindow::sessionActive, this, &MainWindow::set_scanner_session_active);
    m_work_area->addWidget(m_config_editor);
}

void MainWindow::show_config_editor()
{
    if (work_page() != WorkPage::ConfigurationEditor)
        m_page_before_config = work_page();
    show_work_page(WorkPage::ConfigurationEditor);
    m_view_configuration->setChecked(true);
    // The system browser pane is hidden while the configuration editor is in front.
    m_left_pane->hide();
}

void MainWindow::leave_config_editor()
{
    m_view_system_editor->setChecked(true);
    if (work_page() == WorkPage::ConfigurationEditor)
        show_work_page(m_page_before_config);
    m_left_pane->show();
}

} // namespace kyn::ui
