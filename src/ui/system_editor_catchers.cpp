// File ▸ "DivAvezire" of the system editor: the DivAvezire writes the frequencies chosen
// into the shown group as one undoable step; a trunked system gets the TrunkCatcher, which
// hands its rows on through the clipboard.
//
// The domain first: its names must be declared before Qt's keyword macros exist.
#include "core/workspace.h"
#include "import_export/div_avezire.h"

#include "ui/div_avezire_window.h"
#include "ui/editor_cell_delegate.h"
#include "ui/editor_commands.h"
#include "ui/system_editor_window.h"
#include "ui/trunk_catcher_window.h"

namespace kyn::ui {

void SystemEditorWindow::open_catcher()
{
    const int n = m_ws.loaded();
    if (!SystemTables::valid_index(n) || n != m_system)
        return;
    m_delegate->commit_and_close();
    if (m_kind == SystemKind::Trunked) {
        TrunkCatcherWindow::open_for(this, m_prompter, m_ws.folders().user_data.string());
        return;
    }
    const int g = current_group();
    auto* window = new DivAvezireWindow(m_ws.grids().group(g).slots(), m_prompter, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->on_export = [this, n, g](const DivAvezire& lists, const std::string& start) {
        // The window is modal: the group it opened for is still the one shown.
        if (m_ws.loaded() != n || m_system != n)
            return;
        m_commands->run_step("Export To Table",
            [&] {
                (void)lists.export_to(m_ws.grids().group(g), start);
                m_entry.check_group(g);
            },
            { g });
    };
    window->show();
}

} // namespace kyn::ui
