/*
 * Carries out the workspace's system file commands on top of the system file reader and writer.
 * Every read goes through read_system_into, which fills a fresh record and copies it into the
 * index only on success; the commands then add tree nodes, set the changed mark and switch the
 * current system. Every save stores the loaded system first, picks a target and writes through
 * write_system. A failed write goes to report_failure for an emergency copy, a line in save.err
 * and one message. quick_save runs in tree order and keeps its file names apart with unique_name.
 */
#include "core/system_file_commands.h"

#include "core/text.h"
#include "core/work_file.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>

namespace kyn {

namespace fs = std::filesystem;

namespace {

// localtime_r fills a local tm rather than a shared static one; the injected Clock is the only
// time source, so it decides every stamp and folder name.
std::tm local_time(const Clock& clock)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(clock.wall_now());
    std::tm tm {};
    localtime_r(&t, &tm);
    return tm;
}

std::string two_digits(int v)
{
    char buf[8];
    // The remainder keeps two digits: 7 gives "07", 123 gives "23".
    std::snprintf(buf, sizeof buf, "%02d", v % 100);
    return buf;
}

std::string date_text(const std::tm& tm)
{
    // tm_year counts from 1900 and tm_mon from 0, so tm_mon 0 and tm_mday 9 give "-01-09" after
    // the year.
    return num(tm.tm_year + 1900) + "-" + two_digits(tm.tm_mon + 1) + "-" + two_digits(tm.tm_mday);
}

std::string time_text(const std::tm& tm)
{
    return two_digits(tm.tm_hour) + ":" + two_digits(tm.tm_min) + ":" + two_digits(tm.tm_sec);
}

bool same_file(const std::string& a, const std::string& b)
{
    // An empty path never matches, so a system without a file name always meets the replace
    // question.
    if (a.empty() || b.empty())
        return false;
    // The lexical compare needs no file on disk; fs::equivalent then catches other spellings of
    // one existing file, and with the error code it gives false when either is missing.
    if (fs::path(a).lexically_normal() == fs::path(b).lexically_normal())
        return true;
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

void append_lines(const fs::path& file, const std::vector<std::string>& lines)
{
    // Append mode lets save.err collect one block per failed save; binary mode writes the joined
    // text with no newline translation.
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << join_crlf(lines);
}

/// Makes `folder`; "" when it is there, else the folder and why not.
std::string make_folder(const fs::path& folder)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    // An existing folder counts as success even when create_directories set an error, so only a
    // real failure yields text.
    if (!ec || fs::is_directory(folder))
        return {};
    return folder.string() + ": " + ec.message();
}

} // namespace

// Makes a name unique among the names this save has used: at every equal one a counter
// goes up and "_" and the counter go in before the ".mem" (Police.mem, Police_1.mem,
// Police_1_2.mem). A name without ".mem" gets the suffix at its end, so that it still
// changes.
std::string unique_name(std::string name, const std::vector<std::string>& used)
{
    int j = 0;
    // j counts the matches met so far: with used = {Police.mem, Police_1.mem} and name Police.mem,
    // the first match gives Police_1.mem, which then matches the second entry and becomes
    // Police_1_2.mem.
    for (const auto& u : used) {
        if (u != name)
            continue;
        ++j;
        const std::string suffix = "_" + num(j);
        // The four characters of ".mem" stay at the end and the suffix goes in just before them.
        if (has_mem_extension(name))
            name.insert(name.size() - 4, suffix);
        else
            name += suffix;
    }
    return name;
}

std::string clean_file_name(std::string_view text)
{
    std::string out(text);
    // Each character is replaced in place, so the length never changes and only an empty text
    // cleans to "".
    for (char& c : out)
        if (std::string_view(",-:;/\\?*\"><").find(c) != std::string_view::npos)
            c = '_';
    return out;
}

std::string replace_question(std::string_view path)
{
    return std::string(path) + " already exists. Do you want to replace it?";
}

std::vector<std::string> system_work_lines(const Workspace& ws, int n)
{
    // The loaded system's current edits live in the grids, so they are taken from there; a work
    // file that is missing or unreadable gives no lines.
    if (n == ws.loaded())
        return work_file_lines(ws.grids());
    return read_lines(ws.work_file(n)).value_or(std::vector<std::string> {});
}

WriteResult write_system(const Workspace& ws, const fs::path& path, int n)
{
    return write_system_file(path, ws.system(n), system_work_lines(ws, n));
}

ReadResult read_system_into(Workspace& ws, const fs::path& path, int n)
{
    // An index outside 1..200 reads nothing and leaves the workspace untouched.
    if (!SystemTables::valid_index(n))
        return {};
    // A fresh record, so that nothing of an earlier system at this index survives and a
    // refused file changes nothing.
    auto fresh = std::make_unique<SystemRecord>();
    // read_system_file also writes n's work file; n's tables are replaced below only when it
    // succeeds.
    const ReadResult result = read_system_file(path, *fresh, ws.work_file(n));
    if (result) {
        // The file name is set on the fresh record so that it arrives with the whole record in one
        // move.
        fresh->file_name = path.string();
        ws.system(n) = std::move(*fresh);
    }
    return result;
}

SystemFileCommands::SystemFileCommands(Workspace& ws, Prompter& prompter, const Clock& clock)
    : m_ws(ws)
    , m_prompter(prompter)
    , m_clock(clock)
{
}

void SystemFileCommands::store_before_save()
{
    // A save takes the loaded system's lines from the grids, not from its work file, so
    // a work area that cannot be written does not stop it: saving is how the user keeps
    // the edits then. The switch that follows reports the work file.
    const WorkFileWrite stored = m_ws.store_loaded();
    static_cast<void>(stored);
}

std::string SystemFileCommands::read_failure_text(const std::string& path, int n, ReadStatus status) const
{
    // Each failure status gets its own text; Ok falls through to "".
    switch (status) {
    case ReadStatus::Missing:
        return "Not found: " + path;
    case ReadStatus::Refused:
        return std::string(kNotCompatibleMessage);
    case ReadStatus::WorkFileFailed:
        return path + " was not opened: the work file " + m_ws.work_file(n).string()
            + " could not be written.";
    case ReadStatus::Ok:
        break;
    }
    return {};
}

void SystemFileCommands::show_read_failure(const std::string& path, int n, ReadStatus status)
{
    if (status == ReadStatus::Ok)
        return;
    // A work file that could not be written is shown as an error, a missing or refused file only
    // as a warning.
    m_prompter.message(read_failure_text(path, n, status), {},
        status == ReadStatus::WorkFileFailed ? Prompter::Icon::Error : Prompter::Icon::Warning);
}

int SystemFileCommands::open_into_free_index(const std::string& path)
{
    const int n = m_ws.next_free_index();
    // 0 means no index is free, since index 0 is never a system.
    if (n == 0)
        return 0;
    const ReadResult result = read_system_into(m_ws, path, n);
    if (!result) {
        show_read_failure(path, n, result.status);
        return 0;
    }
    auto& type = m_ws.system(n).params[param::type];
    // A type that is empty or whose leading number lies outside 0..13 is set to "0": "14" becomes
    // "0", "7" stays.
    if (type.empty() || leading_int(type) < 0 || leading_int(type) > 13)
        type = "0";
    // The node is added before the switch, so RebuildNodes finds it; mark_unchanged follows
    // because a freshly read file matches its tables.
    m_ws.tree().add_system(n, m_ws.system(n).name(), m_ws.type_number(n));
    m_ws.mark_unchanged(n);
    m_ws.make_current(n, AfterSwitch::RebuildNodes);
    return n;
}

int SystemFileCommands::import_into_free_index(const std::string& path)
{
    const int n = m_ws.next_free_index();
    if (n == 0)
        return 0;
    // Without a reader nothing is read and the free index stays free.
    if (!m_uasd_reader) {
        m_prompter.message(path + " was not opened: UASD files cannot be read here.", "Open System",
            Prompter::Icon::Warning);
        return 0;
    }
    auto fresh = std::make_unique<SystemRecord>();
    const ForeignSystemRead read = m_uasd_reader(path, *fresh, m_ws.work_file(n));
    if (!read.ok) {
        m_prompter.message(read.message, "Open System", Prompter::Icon::Warning);
        return 0;
    }
    // The system has no file of its own yet: Save writes a system file, never the
    // imported file, and the system counts as unsaved until then.
    fresh->file_name.clear();
    m_ws.system(n) = std::move(*fresh);
    m_ws.tree().add_system(n, m_ws.system(n).name(), m_ws.type_number(n));
    // Unlike an opened file, the import is marked changed, since it exists in no system file yet.
    m_ws.mark_changed(n);
    m_ws.make_current(n, AfterSwitch::RebuildNodes);
    // A note the reader returned comes after the switch, as information rather than a warning.
    if (!read.message.empty())
        m_prompter.message(read.message, "Open System", Prompter::Icon::Information);
    return n;
}

int SystemFileCommands::open_system()
{
    // Opening makes another system current, so the loaded one is stored first; a failed store ends
    // the command.
    if (!store_loaded_or_report(m_ws, m_prompter))
        return 0;
    const auto chosen = m_prompter.open_file(
        "Open System", m_ws.user_data_folder().string(), std::string(kOpenSystemFilter));
    if (!chosen)
        return 0;
    int opened = 0;
    // ".mem" is tested first and anywhere in the path, in any case; a path matching neither opens
    // nothing, yet a refresh is still scheduled.
    if (contains_nocase(*chosen, ".mem"))
        opened = open_into_free_index(*chosen);
    else if (contains_nocase(*chosen, ".usd"))
        opened = import_into_free_index(*chosen);
    m_ws.schedule_refresh();
    return opened;
}

int SystemFileCommands::open_system_file(const std::string& path)
{
    if (!store_loaded_or_report(m_ws, m_prompter))
        return 0;
    const int opened = open_into_free_index(path);
    m_ws.schedule_refresh();
    return opened;
}

bool SystemFileCommands::confirm_replace(const std::string& target, const std::string& own_file)
{
    std::error_code ec;
    // A missing target, or the system's own file, needs no question; an error from exists counts
    // as missing.
    if (!fs::exists(target, ec) || same_file(target, own_file))
        return true;
    return m_prompter.question(replace_question(target), "Warning", Prompter::Icon::Warning, false)
        == Prompter::Answer::Yes;
}

std::string SystemFileCommands::ask_system_file_name()
{
    const auto chosen = m_prompter.save_file(
        "Save System As", m_ws.user_data_folder().string(), std::string(kSaveSystemFilter));
    if (!chosen || chosen->empty())
        return {};
    if (has_mem_extension(*chosen))
        return *chosen;
    // The dialog asked about the name as typed; the name with the extension is a
    // different file, so the question is asked for it here.
    std::string name = *chosen + ".mem";
    std::error_code ec;
    if (fs::exists(name, ec)
        && m_prompter.question(replace_question(name), "Warning", Prompter::Icon::Warning, false)
            != Prompter::Answer::Yes)
        return {};
    return name;
}

SaveOutcome SystemFileCommands::save_to(int n, const std::string& target)
{
    const WriteResult result = write_system(m_ws, target, n);
    // On failure the file name and changed mark stay as they were, so the system still counts as
    // unsaved.
    if (!result) {
        report_failure(target, n, result);
        return { SaveStatus::Failed, target };
    }
    m_ws.system(n).file_name = target;
    m_ws.mark_unchanged(n);
    m_ws.schedule_refresh();
    return { SaveStatus::Saved, target };
}

SaveOutcome SystemFileCommands::save_system()
{
    store_before_save();
    const int n = m_ws.current();
    // Only a current index that is valid and in the tree is saved; otherwise the default outcome,
    // Cancelled with no path, comes back.
    if (!SystemTables::valid_index(n) || !m_ws.tree().contains(n))
        return {};
    const auto& system = m_ws.system(n);
    std::string target = system.file_name;
    if (target.empty()) {
        const std::string cleaned = clean_file_name(system.name()) + ".mem";
        // Since cleaning keeps the length, only an empty system name gives a bare ".mem", and then
        // the user is asked for a name.
        if (cleaned == ".mem") {
            target = ask_system_file_name();
        } else {
            // A folder that cannot be made is not reported here; the write in save_to then fails
            // and reports instead.
            make_folder(m_ws.user_data_folder());
            target = (m_ws.user_data_folder() / cleaned).string();
            // file_name is empty on this branch, so same_file is false and any existing file of
            // that name brings the question.
            if (!confirm_replace(target, system.file_name))
                return { SaveStatus::Cancelled, target };
        }
    }
    // An empty target means the dialog was cancelled or replacing was declined.
    if (target.empty())
        return {};
    return save_to(n, target);
}

SaveOutcome SystemFileCommands::save_system_as()
{
    store_before_save();
    const int n = m_ws.current();
    if (!SystemTables::valid_index(n) || !m_ws.tree().contains(n))
        return {};
    const std::string target = ask_system_file_name();
    if (target.empty())
        return {};
    return save_to(n, target);
}

int SystemFileCommands::mem_batch_import()
{
    // The import ends by making another system current.
    if (!store_loaded_or_report(m_ws, m_prompter))
        return 0;
    const auto folder
        = m_prompter.choose_folder(std::string(kChooseFolderTitle), m_ws.user_data_folder().string());
    if (!folder)
        return 0;
    std::vector<fs::path> files;
    std::error_code ec;
    // The scan uses the error-code form, so an unreadable entry ends it with the files found so
    // far instead of throwing.
    for (auto it = fs::directory_iterator(*folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec) && has_mem_extension(it->path().filename().string()))
            files.push_back(it->path());
    // Sorting by path hands out the indexes in file name order.
    std::sort(files.begin(), files.end());

    // A folder may hold many files the scanner's format does not fit: one message names
    // them all, rather than one box per file.
    int added = 0;
    std::vector<std::string> failures;
    bool work_file_failed = false;
    for (const auto& file : files) {
        const int n = m_ws.next_free_index();
        // Once no index is free, the remaining files are neither added nor named in the message.
        if (n == 0)
            break;
        const ReadStatus status = add_listed(file, n);
        if (status == ReadStatus::Ok) {
            ++added;
        } else if (status == ReadStatus::Refused) {
            // Refused files get the path after the message; the other texts already contain it.
            failures.push_back(std::string(kNotCompatibleMessage) + ": " + file.string());
        } else {
            failures.push_back(read_failure_text(file.string(), n, status));
            work_file_failed = work_file_failed || status == ReadStatus::WorkFileFailed;
        }
    }
    if (!failures.empty()) {
        std::string text;
        for (const auto& line : failures)
            text += (text.empty() ? "" : "\n") + line;
        m_prompter.message(text, {}, work_file_failed ? Prompter::Icon::Error : Prompter::Icon::Warning);
    }
    // System 1 is preferred; first_system_index gives 0 for an empty tree, and then no switch
    // happens.
    const int first = m_ws.tree().contains(1) ? 1 : m_ws.tree().first_system_index();
    if (first != 0)
        m_ws.make_current(first, AfterSwitch::RebuildNodes);
    m_ws.schedule_refresh();
    return added;
}

bool SystemFileCommands::open_listed(const fs::path& file, int n)
{
    const ReadStatus status = add_listed(file, n);
    // Unlike the batch import, each failure here gets a message of its own.
    show_read_failure(file.string(), n, status);
    return status == ReadStatus::Ok;
}

ReadStatus SystemFileCommands::add_listed(const fs::path& file, int n)
{
    const ReadResult result = read_system_into(m_ws, file, n);
    if (!result)
        return result.status;
    const auto& system = m_ws.system(n);
    m_ws.tree().add_system(n, system.name(), m_ws.type_number(n));
    // Only groups 1..kEditorGroups marked in use get a node; group 0 never does.
    for (int g = 1; g <= kEditorGroups; ++g)
        if (system.group_in_use(g))
            m_ws.tree().add_group(n, g, system.groups[static_cast<std::size_t>(g)][group_field::name]);
    m_ws.mark_unchanged(n);
    return ReadStatus::Ok;
}

fs::path SystemFileCommands::backup_folder() const
{
    const std::tm tm = local_time(m_clock);
    // The colons of the time become "_"; the day is not padded, so the 5th at 09:03:07 gives
    // D5_T09_03_07.
    return m_ws.folders().backup / clean_file_name("D" + num(tm.tm_mday) + "_T" + time_text(tm));
}

QuickSaveReport SystemFileCommands::quick_save(bool backup_mode)
{
    QuickSaveReport report;
    store_before_save();
    if (backup_mode) {
        report.backup_folder = backup_folder();
        // A folder that cannot be made is recorded, yet every system is still tried and simply
        // fails to write.
        report.failure = make_folder(report.backup_folder);
    }
    std::vector<std::string> used;
    bool stopped = false;
    for (const int n : m_ws.tree().systems_in_tree_order()) {
        auto& system = m_ws.system(n);
        // Backup mode ignores the systems' own files and always uses the cleaned name inside the
        // set's folder.
        std::string name = backup_mode ? std::string() : system.file_name;
        if (name.empty()) {
            name = clean_file_name(system.name()) + ".mem";
            // A system with no name is saved as unknown.mem.
            if (name == ".mem")
                name = "unknown.mem";
            if (!backup_mode) {
                // After a stop nothing more is written, so the folder need not be made.
                if (!stopped)
                    make_folder(m_ws.user_data_folder());
                name = (m_ws.user_data_folder() / name).string();
            }
        }
        if (backup_mode)
            name = (report.backup_folder / name).string();
        // Both modes hold full paths here, so two systems named Police in one folder become
        // Police.mem and Police_1.mem.
        name = unique_name(std::move(name), used);
        used.push_back(name);

        // After a failure the rest are only listed: the caller learns what is unsaved.
        if (stopped) {
            report.not_saved.push_back(name);
            continue;
        }
        // Declining to replace one file ends the save for this and every later system.
        if (!backup_mode && !confirm_replace(name, system.file_name)) {
            report.not_saved.push_back(name);
            stopped = true;
            continue;
        }
        const WriteResult result = write_system(m_ws, name, n);
        if (result) {
            report.saved.push_back(name);
            if (!backup_mode) {
                system.file_name = name;
                m_ws.mark_unchanged(n);
            }
            continue;
        }
        report.not_saved.push_back(name);
        // Only the first failure is kept, for the status line.
        if (report.failure.empty())
            report.failure = name + ": " + result.message;
        // Backup mode reports nothing and goes on with the next system.
        if (!backup_mode) {
            report_failure(name, n, result);
            stopped = true;
        }
    }
    // Backup mode changes no file name or mark, so no refresh is scheduled for it.
    if (!backup_mode)
        m_ws.schedule_refresh();
    return report;
}

BackupRun SystemFileCommands::timed_backup(bool scanner_session_running)
{
    // A skipped run leaves last_backup holding the previous result.
    if (scanner_session_running)
        return BackupRun::Skipped;
    m_last_backup = quick_save(true);
    return BackupRun::Done;
}

void SystemFileCommands::report_failure(const std::string& path, int n, const WriteResult& result)
{
    const std::tm tm = local_time(m_clock);
    const auto& folders = m_ws.folders();
    // If the folder cannot be made, the copy below fails too and the message says so.
    folders.make_error_folder();

    // The emergency copy comes first, so that the message can say whether it exists.
    const std::string stamp = replace_all(date_text(tm), "-", "") + "D" + replace_all(time_text(tm), ":", "");
    const fs::path copy = folders.errors / ("back" + stamp + "_" + num(n) + ".mem");
    const bool copied = static_cast<bool>(write_system(m_ws, copy, n));

    // The log entry is appended whether or not the copy was written.
    append_lines(folders.errors / "save.err",
        { "date=" + date_text(tm), "time=" + time_text(tm), "err=" + num(result.code), "file=" + path,
            "app_path=" + folders.data.string(), "index=" + num(n) });

    std::string text = path + " NOT SAVED! Error while saving:" + num(result.code);
    // Folder and name errors get fixed texts; any other error shows the system's message when
    // there is one.
    if (result.error == WriteError::FolderMissing)
        text += " Selected Path/Folder does not exist.";
    else if (result.error == WriteError::BadName)
        text += " Bad Filename/number.";
    else if (!result.message.empty())
        text += " " + result.message; // the system's reason: a full disk, a read-only folder
    text += "\n";
    if (copied)
        text += "A backup file was saved as " + copy.string() + " .";
    else
        text += "The backup file could not be written either (" + folders.errors.string() + ").";
    m_prompter.message(text, "Save System", Prompter::Icon::Error);
}

} // namespace kyn
