/*
 * Carries out the main window's profile commands over a Workspace, the system file commands and
 * the stored settings. A profile is read in three steps: begin_read parses the file and empties
 * the workspace, load_next opens one listed system per call while loading() holds, and finish_read
 * picks the current system; read_profile runs all three in one go. m_listed, m_next and m_status
 * carry the state between those calls. Saving runs a quick save of the system files before
 * write_profile, and close_profile empties the workspace and restores the stored data folder.
 */
#include "browser/profile_commands.h"

#include "browser/app_lifecycle.h"
#include "core/text.h"

#include <unistd.h>

namespace kyn {

namespace fs = std::filesystem;

namespace {

// A data folder a profile may switch to: every later quick save writes into it.
bool usable_folder(const std::string& folder)
{
    std::error_code ec;
    // The folder must exist, and this process must have write and search permission on it, as
    // checked with POSIX access.
    return fs::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

} // namespace

ProfileCommands::ProfileCommands(Workspace& ws, SystemFileCommands& files, Prompter& prompter,
    SettingsStore& settings, SystemQuickKeyStatus& quick_keys)
    : m_ws(ws)
    , m_files(files)
    , m_prompter(prompter)
    , m_settings(settings)
    , m_quick_keys(quick_keys)
{
}

std::string ask_profile_name(Prompter& prompter, const std::string& folder, bool save)
{
    const std::string filter(kProfileFilter);
    const auto chosen = save ? prompter.save_file(std::string(kSaveProfileTitle), folder, filter)
                             : prompter.open_file(std::string(kOpenProfileTitle), folder, filter);
    // No choice or an empty choice gives "", which every caller treats as cancel.
    if (!chosen || chosen->empty())
        return {};
    const std::string name = with_profile_extension(*chosen);
    // Opening never asks, and a name that already had its extension was asked about by the dialog
    // itself.
    if (!save || name == *chosen)
        return name;
    // The dialog asked about the name as typed; the name with ".pfl" is another file.
    std::error_code ec;
    // E.g. typing "mine" yields "mine.pfl"; when that file exists, any answer but Yes cancels.
    if (fs::exists(name, ec)
        && prompter.question(replace_question(name), "Warning", Prompter::Icon::Warning, false)
            != Prompter::Answer::Yes)
        return {};
    return name;
}

// Without the question this is true at once; with it, the outcome rests on ask_quick_save_first,
// whose save step counts as done only when quick_save reports ok.
bool ProfileCommands::quick_save_first(bool with_question)
{
    // A save that failed has said so; what it did not save must stay open.
    return !with_question
        || ask_quick_save_first(m_prompter, [this] { return m_files.quick_save(false).ok(); });
}

bool ProfileCommands::open_profile()
{
    const std::string path = ask_profile_name(m_prompter, m_ws.user_data_folder().string(), false);
    if (path.empty())
        return false;
    return begin_read(path, ReadMode::Interactive);
}

bool ProfileCommands::begin_read(const std::string& path, ReadMode mode)
{
    // The state is reset before anything else, so a failed read leaves loading() false and no
    // stale status.
    m_listed.clear();
    m_next = 0;
    m_status.clear();
    if (path.empty())
        return false;
    ProfileReadResult read = read_profile_file(path);
    if (!read) {
        const std::string text = path + " was not opened: " + read.error + ".";
        if (mode == ReadMode::Interactive)
            m_prompter.message(text, std::string(kOpenProfileTitle), Prompter::Icon::Warning);
        else
            m_status = text;
        return false;
    }
    // The question comes only in interactive mode with systems open; a false result returns before
    // anything is cleared.
    if (!quick_save_first(mode == ReadMode::Interactive && !m_ws.tree().systems().empty()))
        return false;

    // The config node flag is kept across the clearing of the tree.
    const bool config_node = m_ws.tree().has_config_node();
    m_ws.tree().clear();
    m_ws.tree().set_config_node(config_node);
    m_ws.clear_all_systems();
    // A temporary profile is read but not recorded as the open profile.
    if (!is_temp_profile(path))
        m_ws.set_profile(path);

    auto& contents = read.contents;
    if (contents.data_folder) {
        // An unusable folder leaves the current data folder in place and is only reported in
        // m_status.
        if (usable_folder(*contents.data_folder))
            m_ws.set_user_data_folder(*contents.data_folder);
        else
            m_status = "Data folder " + *contents.data_folder + " of the profile cannot be used; saving to "
                + m_ws.user_data_folder().string();
    }
    if (contents.quick_keys)
        m_quick_keys = SystemQuickKeyStatus(*contents.quick_keys);
    m_listed = std::move(contents.systems);
    return true;
}

void ProfileCommands::load_next()
{
    if (!loading())
        return;
    const std::string& file = m_listed[m_next];
    ++m_next;
    // m_next is incremented before the call, so the k-th listed file goes to index k, e.g. the
    // first to index 1.
    m_files.open_listed(file, static_cast<int>(m_next));
}

void ProfileCommands::finish_read(bool autosort)
{
    m_listed.clear();
    m_next = 0;
    if (autosort)
        m_ws.tree().sort_by_name();
    // System 1 is preferred, otherwise the first in the tree; with an empty tree nothing is made
    // current.
    const int first = m_ws.tree().contains(1) ? 1 : m_ws.tree().first_system_index();
    if (first != 0)
        m_ws.make_current(first, AfterSwitch::RedrawGroup);
    m_ws.schedule_refresh();
}

bool ProfileCommands::read_profile(const std::string& path, ReadMode mode, bool autosort)
{
    if (!begin_read(path, mode))
        return false;
    while (loading())
        load_next();
    finish_read(autosort);
    return true;
}

WriteResult ProfileCommands::write_profile(const std::string& path) const
{
    ProfileData data;
    // With saveprofmethod 1 there is one line per index from 1 to kSystemLimit, so line k lands on
    // index k again through load_next; otherwise only the open systems are listed, in tree order.
    if (leading_int(read_setting(m_settings, "saveprofmethod", "0")) == 1) {
        for (int n = 1; n <= kSystemLimit; ++n)
            data.system_lines.push_back(m_ws.system(n).file_name);
    } else {
        for (const int n : m_ws.tree().systems_in_tree_order())
            data.system_lines.push_back(m_ws.system(n).file_name);
    }
    data.data_folder = m_ws.user_data_folder().string();
    data.quick_keys = m_quick_keys.text();
    return write_profile_file(path, data);
}

SaveOutcome ProfileCommands::save_profile(bool ask_name)
{
    const std::string path = !ask_name && !m_ws.profile().empty()
        ? m_ws.profile()
        : ask_profile_name(m_prompter, m_ws.user_data_folder().string(), true);
    if (path.empty())
        return {};
    // The system files are saved before the profile so that its lines name files on disk;
    // not_saved.front() names the first one left unsaved.
    const QuickSaveReport saved = m_files.quick_save(false);
    if (!saved.ok()) {
        m_prompter.message(path + " NOT SAVED! The system file " + saved.not_saved.front()
                + " was not saved, and a profile lists only saved files.",
            std::string(kSaveProfileTitle), Prompter::Icon::Error);
        return { SaveStatus::Failed, path };
    }
    // The profile is written at profile_target(path), and that path, not the one asked for,
    // becomes the open profile and is returned.
    const std::string target = profile_target(path).string();
    const WriteResult written = write_profile(target);
    if (!written) {
        m_prompter.message(
            profile_failure_text(target, written), std::string(kSaveProfileTitle), Prompter::Icon::Error);
        return { SaveStatus::Failed, target };
    }
    m_ws.set_profile(target);
    return { SaveStatus::Saved, target };
}

bool ProfileCommands::close_profile()
{
    if (m_ws.profile().empty())
        return false;
    if (!quick_save_first(true))
        return false;
    m_ws.tree().clear();
    m_ws.clear_all_systems();
    m_ws.set_profile({});
    // With no stored datadir, the data folder stays as the profile left it.
    const std::string stored = read_setting(m_settings, "datadir", "");
    if (!stored.empty())
        m_ws.set_user_data_folder(stored);
    return true;
}

} // namespace kyn
