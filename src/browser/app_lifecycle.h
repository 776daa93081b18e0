#pragma once
// What the main window does to the data when it starts and when it closes, apart from
// the widgets: the exit question and the work files
// and settings at exit.
#include "core/folders.h"
#include "core/interfaces.h"
#include "core/settings.h"

#include <functional>
#include <string>

namespace kyn {

class Workspace;

inline constexpr std::string_view kExitQuestion = "Quick Save System Files First?";

/// Quick save as the exit runs it: true when every system was saved. A failing save
/// reports its own message.
using QuickSaveCommand = std::function<bool()>;

/// "Quick Save System Files First?" (Yes/No/Cancel), as exit, Close All Systems, a
/// profile or a read that replaces the open systems ask it: Yes runs `quick_save` and
/// goes on only when it saved every system, No goes on, Cancel stays. True to go on.
bool ask_quick_save_first(Prompter& prompter, const QuickSaveCommand& quick_save);

/// The exit question, asked when the tree holds at least one node: Yes runs quick save
/// and goes on only when it saved every system, No goes on, Cancel stays. True when the
/// application may close.
bool confirm_exit(const Workspace& workspace, Prompter& prompter, const QuickSaveCommand& quick_save);

/// Before a read replaces the open systems: the exit question, asked only when an open
/// system has changes not saved to its file. True to go on with the read.
bool confirm_replacing(const Workspace& workspace, Prompter& prompter, const QuickSaveCommand& quick_save);

/// The end of a confirmed exit: the work files of this run are removed and the settings
/// written. "datadir" is written only while no profile is open, "lastprofile" only
/// while one is; `values` supplies the window's geometry and the editors' switches.
void finish_exit(const Workspace& workspace, SettingsStore& store, ExitSettings values);

} // namespace kyn
