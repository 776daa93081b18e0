// The system editor's "Print" menu: the channel lists of the shown group or of every group
// in use, shown in the print preview.
#include "printing/print_layout.h"

#include "ui/print_preview_window.h"
#include "ui/system_editor_window.h"

namespace kyn::ui {

void SystemEditorWindow::print_groups(bool all)
{
    const int n = m_ws.loaded();
    const int g = current_group();
    if (!SystemTables::valid_index(n) || n != m_system || g < 1)
        return;
    // What is being typed belongs on the page, checked as a switch of group would check it.
    check_shown_group();
    const auto& grids = m_ws.grids();
    const std::vector<int> groups = all ? groups_in_use(grids) : std::vector<int> { g };
    if (groups.empty())
        return;
    PrintPreviewWindow::show_preview(groups_document(m_ws.system(n), grids, groups, print_date()),
        { &m_prompter, m_opener, m_ws.folders().user_data }, this);
}

} // namespace kyn::ui
