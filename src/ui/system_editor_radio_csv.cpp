// The system editor's File ▸ Import and Export ▸ "Radio Programmer CSV...": a channel list
// of the free radio programmer's CSV layout into the shown group, one undoable step, and
// the shown group out to such a list.
#include "core/text.h"
#include "import_export/radio_programmer_csv.h"

#include "ui/editor_commands.h"
#include "ui/system_editor_window.h"

#include <filesystem>

namespace kyn::ui {

namespace {

constexpr std::string_view kTalkGroupsText
    = "A trunked system's groups hold talk groups; a radio programmer's list holds channels.";

} // namespace

void SystemEditorWindow::import_radio_programmer_csv()
{
    close_cell_editor();
    const int g = current_group();
    if (g < 1 || !SystemTables::valid_index(m_system))
        return;
    if (m_ws.grids().kind() == SystemKind::Trunked) {
        m_prompter.message(std::string(kTalkGroupsText), std::string(kRadioProgrammerImportTitle),
            Prompter::Icon::Information);
        return;
    }
    const auto chosen
        = choose_radio_programmer_list(m_prompter, m_ws.user_data_folder(), m_ws.grids().kind());
    if (!chosen)
        return;
    GroupImport result;
    m_commands->run_step(
        "Import Radio Programmer CSV", [&] { result = add_to_group(m_ws.grids().group(g), chosen->list); });
    const std::string file = std::filesystem::path(chosen->path).filename().string();
    m_prompter.message(import_summary(file, m_ws.group_name(m_system, g), result),
        std::string(kRadioProgrammerImportTitle),
        result.taken == 0 ? Prompter::Icon::Warning : Prompter::Icon::Information);
}

void SystemEditorWindow::export_radio_programmer_csv()
{
    close_cell_editor();
    const int g = current_group();
    if (g < 1 || !SystemTables::valid_index(m_system))
        return;
    if (m_ws.grids().kind() == SystemKind::Trunked) {
        m_prompter.message(std::string(kTalkGroupsText), std::string(kRadioProgrammerExportTitle),
            Prompter::Icon::Information);
        return;
    }
    // The member of this name hides the domain's command.
    kyn::export_radio_programmer_csv(
        m_ws.grids().group(g), m_ws.group_name(m_system, g), m_prompter, m_ws.user_data_folder());
}

} // namespace kyn::ui
