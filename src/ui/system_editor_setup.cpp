// The system editor's Setup windows: band plan, default data and group setup, and "Check
// Table using Bandplan".
#include "editor/band_plan.h"
#include "editor/default_data.h"

#include "ui/band_plan_window.h"
#include "ui/default_data_window.h"
#include "ui/group_setup_window.h"
#include "ui/system_editor_window.h"

#include "core/edition_limits.h"
#include "ui/editor_commands.h"

namespace kyn::ui {

void SystemEditorWindow::open_band_plan()
{
    BandPlanWindow window(
        m_entry.band_plan(), m_ws.folders().data / std::string(kBandPlanFile), m_prompter, this);
    window.exec();
    // What "Apply" made holds from now on, also when its file could not be written.
    if (window.applied())
        m_entry.set_band_plan(window.plan());
}

void SystemEditorWindow::open_default_data()
{
    DefaultDataWindow window(m_entry.default_data(), m_ws.grids().kind() == SystemKind::Trunked, this);
    if (window.exec() == QDialog::Accepted)
        m_entry.set_default_data(window.data());
}

void SystemEditorWindow::check_table_bandplan(bool all)
{
    close_cell_editor();
    const int shown = current_group();
    if (m_ws.grids().kind() != SystemKind::Conventional || shown < 1)
        return;
    std::vector<int> groups;
    for (int g = all ? 1 : shown; g <= (all ? kLimits.groups : shown); ++g)
        groups.push_back(g);
    // One undo step over every group it may change.
    m_commands->run_step(
        "Check Table using Bandplan",
        [&] {
            for (int g : groups)
                kyn::check_table_bandplan(m_entry.band_plan(), m_ws.grids(), g);
        },
        groups);
}

bool SystemEditorWindow::open_group_setup()
{
    // The window works on the loaded system's grids: what is typed in a cell counts.
    m_ws.hooks().check_shown_group();
    const int n = m_ws.loaded();
    if (!SystemTables::valid_index(n) || n != m_ws.current() || m_ws.grids().kind() == SystemKind::Race)
        return false;
    // One undo step of system n, also when this page does not show it (the tree's "Edit
    // Groups" while the settings editor is in front): the cells and group-table fields of
    // every group the window may change.
    StepRecorder recorder(m_ws.grids(), m_ws.system(n));
    for (int g = 1; g <= kLimits.groups; ++g) {
        recorder.watch_group(g);
        recorder.watch_fields(g);
    }
    GroupSetupWindow window(m_ws, n, m_prompter, this);
    const bool accepted = window.exec() == QDialog::Accepted;
    m_commands->record_step(n, recorder.finish("Group Setup", m_ws.grids(), m_ws.system(n)));
    if (!accepted)
        return false;
    refresh();
    Q_EMIT treeChanged();
    return true;
}

} // namespace kyn::ui
