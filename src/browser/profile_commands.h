#pragma once
// The profile commands of the main window: Open Profile, Save Profile, Save Profile As
// and Close profile, and the reading of a profile at start. Opening replaces the open
// systems by the profile's; it runs in steps, one system each, so that a window can
// show its progress and stay responsive between them.
#include "core/interfaces.h"
#include "core/profile_file.h"
#include "core/settings.h"
#include "core/system_file_commands.h"
#include "core/workspace.h"
#include "settings_editor/quick_keys.h"

#include <string>

namespace kyn {

inline constexpr std::string_view kOpenProfileTitle = "Open Profile";
inline constexpr std::string_view kSaveProfileTitle = "Save Profile";
inline constexpr std::string_view kLoadingProfileTitle = "Wait... Loading Profile";

/// `ask profile name`: the open or save dialog of profiles, starting in `folder`; ""
/// when cancelled. A name without ".pfl" gets it; saving asks before that name replaces
/// a file.
std::string ask_profile_name(Prompter& prompter, const std::string& folder, bool save);

/// How a read meets the user. Interactive: "Quick Save System Files First?" is asked
/// before open systems are replaced and an unreadable profile is reported in a message.
/// At start: neither; a profile that cannot be read is only named in `status`.
enum class ReadMode { Interactive, AtStart };

class ProfileCommands {
public:
    ProfileCommands(Workspace& ws, SystemFileCommands& files, Prompter& prompter, SettingsStore& settings,
        SystemQuickKeyStatus& quick_keys);

    /// Open Profile: asks for a profile and begins to read it. True when a read began.
    bool open_profile();

    /// The first part of `read profile`. The file is read whole first: a missing or
    /// unreadable one is reported and changes nothing. With open systems (interactive)
    /// the user is asked "Quick Save System Files First?": Cancel, or a quick save that did
    /// not save everything, changes nothing. Then the tree and the tables are emptied,
    /// the profile field set (not for a "tempprof.pfl"), the data folder and the
    /// quick-key status taken. True when the systems are ready to load.
    bool begin_read(const std::string& path, ReadMode mode);
    /// True while listed systems are still to load.
    bool loading() const { return m_next < m_listed.size(); }
    int systems_listed() const { return static_cast<int>(m_listed.size()); }
    int systems_done() const { return static_cast<int>(m_next); }
    /// Loads the next listed system into its index (the k-th listed goes to index k); a
    /// missing file is reported and its index stays free.
    void load_next();
    /// The end of a read: the tree sorted when `autosort`, system 1 (or the first one)
    /// made current, the refresh scheduled.
    void finish_read(bool autosort);
    /// `read profile` in one go. True when the profile was read.
    bool read_profile(const std::string& path, ReadMode mode, bool autosort);

    /// What the last read has to say in the status line ("" when nothing): a data folder
    /// of the profile that cannot be used, or a profile that could not be read at start.
    const std::string& status() const { return m_status; }

    /// Save Profile (the open profile's path, or one asked for) and Save Profile As
    /// (always asking): a quick save first, then the profile. A quick save that leaves a
    /// system unsaved stops before the profile is written, so that a profile never lists
    /// a file that was not saved; a failed write is reported with the path and why.
    SaveOutcome save_profile(bool ask_name);

    /// `write profile`: the profile of the open systems at `path`, showing nothing.
    WriteResult write_profile(const std::string& path) const;

    /// Close profile: nothing without an open profile. Asks "Quick Save System Files
    /// First?"; Cancel, or a quick save that did not save everything, keeps everything
    /// open. Then every node and system goes, the profile field is emptied and the user
    /// data folder returns to the stored "datadir" when one is stored. True when closed.
    bool close_profile();

private:
    bool quick_save_first(bool with_question);

    Workspace& m_ws;
    SystemFileCommands& m_files;
    Prompter& m_prompter;
    SettingsStore& m_settings;
    SystemQuickKeyStatus& m_quick_keys;
    std::vector<std::string> m_listed;
    std::size_t m_next = 0;
    std::string m_status;
};

} // namespace kyn
