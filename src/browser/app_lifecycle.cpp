/*
 * Decides whether a close or a replacing read may go on, through the shared question, and writes
 * the settings after a confirmed close.
 */
#include "browser/app_lifecycle.h"

#include "core/workspace.h"

namespace kyn {

bool ask_quick_save_first(Prompter& prompter, const QuickSaveCommand& quick_save)
{
    switch (prompter.question(std::string(kExitQuestion), "Warning", Prompter::Icon::Error, true)) {
    case Prompter::Answer::Cancel:
        return false;
    case Prompter::Answer::Yes:
        // Without a quick save nothing could be saved: keep the work files and stay.
        return quick_save && quick_save();
    // No, and any other answer, goes on without saving.
    default:
        return true;
    }
}

bool confirm_exit(const Workspace& workspace, Prompter& prompter, const QuickSaveCommand& quick_save)
{
    // An empty tree has nothing to lose, so no question is asked.
    return workspace.tree().empty() || ask_quick_save_first(prompter, quick_save);
}

bool confirm_replacing(const Workspace& workspace, Prompter& prompter, const QuickSaveCommand& quick_save)
{
    return workspace.systems_with_unsaved_changes().empty() || ask_quick_save_first(prompter, quick_save);
}

void finish_exit(const Workspace& workspace, SettingsStore& store, ExitSettings values)
{
    workspace.folders().delete_stale_work_files();
    const bool profile_open = !workspace.profile().empty();
    // Both are cleared first so that exactly one of them is written, whatever the caller filled
    // in.
    values.datadir.reset();
    values.last_profile.reset();
    if (profile_open)
        values.last_profile = workspace.profile();
    else
        values.datadir = workspace.user_data_folder().string();
    write_exit_settings(store, values);
}

} // namespace kyn
