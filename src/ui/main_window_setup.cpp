// The main window's "Create System(s)": the System Creator, then the new systems shown.
#include "browser/system_creator.h"
#include "core/system_file_commands.h"

#include "ui/main_window.h"
#include "ui/settings_editor_window.h"
#include "ui/system_creator_window.h"
#include "ui/system_editor_window.h"

namespace kyn::ui {

void MainWindow::create_systems()
{
    SystemCreatorWindow window(
        *m_workspace, m_prompter, m_settings, [this] { return m_files->quick_save(false).ok(); }, this);
    window.exec();
    if (window.created() == 0) {
        show_tree();
        return;
    }
    set_profile("");
    m_settings_editor->refresh_file_fields();
    show_current_system();
}

} // namespace kyn::ui
