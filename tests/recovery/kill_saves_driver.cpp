// Saves that survive a kill, in two halves over real files.
//
//   recovery_kill_saves_driver run HOME      saves generation after generation until it is
//                                            killed: Save System, Save System As, quick
//                                            save, the timed backup, profile save, the
//                                            ".cg2" save and the crash-recovery write.
//   recovery_kill_saves_driver verify HOME   checks every file those saves write: each is
//                                            absent (never written) or one whole version.
//
// A version is whole when the product's reader takes it, writing what it read gives the
// same bytes back, and the generation it carries at its start is the one at its end. A
// temporary file left beside a target by the kill is counted, not failed.
//
// scripts/kill-saves runs them: it kills `run` with SIGKILL at random moments.
#include "browser/crash_recovery.h"
#include "browser/profile_commands.h"
#include "core/file_io.h"
#include "core/profile_file.h"
#include "core/settings.h"
#include "core/system_file.h"
#include "core/system_file_commands.h"
#include "core/text.h"
#include "core/workspace.h"
#include "scanner/scanner_config.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kyn;
namespace fs = std::filesystem;

/// Answers Save System As with one path; every question with Yes.
class FixedPrompter : public Prompter {
public:
    explicit FixedPrompter(std::string save_as)
        : m_save_as(std::move(save_as))
    {
    }
    void message(const std::string& text, const std::string&, Icon) override
    {
        std::cerr << "message: " << text << "\n";
    }
    Answer question(const std::string&, const std::string&, Icon, bool) override { return Answer::Yes; }
    std::optional<std::string> open_file(const std::string&, const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
    std::optional<std::string> save_file(const std::string&, const std::string&, const std::string&) override
    {
        return m_save_as;
    }
    std::optional<std::string> choose_folder(const std::string&, const std::string&) override
    {
        return std::nullopt;
    }

private:
    std::string m_save_as;
};

Folders folders_under(const fs::path& home)
{
    return Folders::under(home / "data", home / "docs");
}

fs::path files_of(const fs::path& home)
{
    return home / "files";
}

/// The generation's mark at the end of a system file: its last trunk frequency row.
constexpr int kLastTrunkRow = kTrunkRows - 1;

/// The quick-key status of generation g: its bits as "1" and "2", so that a profile
/// carries it.
std::string status_of(long g)
{
    std::string text(kSystemQuickKeys, '1');
    for (int bit = 0; bit < 40; ++bit)
        text[static_cast<std::size_t>(bit)] = (g >> bit) & 1 ? '2' : '1';
    return text;
}

scanner::ScannerConfig settings_of(long g)
{
    scanner::ScannerConfig c;
    c.opening_message = { "Gen " + std::to_string(g), "" };
    c.max_auto_store = std::to_string(g);
    return c;
}

// Saves generation after generation until the process is killed. It never returns on its own while
// every save succeeds. It returns 2 as soon as any save in a generation fails.
int run(const fs::path& home)
{
    const fs::path files = files_of(home);
    // The files folder and the workspace folders are made before anything is saved, so the first
    // save of generation 1 already has a place to land.
    fs::create_directories(files);
    Workspace ws(folders_under(home));
    ws.folders().create();
    ws.build_start_tree(false);
    // System a is the first system of the start tree and b a new conventional one, so each
    // generation saves two systems.
    const int a = ws.tree().systems_in_tree_order().front();
    const int b = ws.new_system(SystemKind::Conventional);
    ws.system(a).file_name = (files / "a.mem").string();
    ws.system(b).file_name = (files / "b.mem").string();
    ws.make_current(a, AfterSwitch::RedrawGroup);

    FixedPrompter prompter((files / "as.mem").string());
    SystemClock clock;
    SystemFileCommands commands(ws, prompter, clock);
    MemorySettingsStore settings;
    SystemQuickKeyStatus keys;
    ProfileCommands profiles(ws, commands, prompter, settings, keys);
    // The profile path fixes where save_profile writes, so every generation overwrites the same
    // home.pfl.
    ws.set_profile((files / "home.pfl").string());
    // The crash-recovery folder is derived from the data folder exactly as verify derives it, so
    // verify inspects the copy written here.
    CrashRecovery recovery(CrashRecovery::folder_under(ws.folders().data));

    // g starts at 1 and has no bound; the loop ends only by a kill or by a failed save.
    for (long g = 1;; ++g) {
        for (int n : { a, b }) {
            // Each generation stamps its number at the start of both systems (the name) and at
            // their end (the last trunk row). A write that mixes two generations shows a name and
            // a row that disagree, which check_system_file reports.
            ws.system(n).params[param::name] = "Gen " + std::to_string(g);
            ws.system(n).trunk_freqs[kLastTrunkRow][1] = std::to_string(g);
            // Marking both systems changed lists them in systems_with_unsaved_changes for the
            // crash-recovery update below.
            ws.mark_changed(n);
        }
        // The grid cell cycles through 400 values; for g = 401 it becomes 100 + 401 % 400 = 101,
        // giving "101.0125".
        ws.grids().group(1).set_cell(1, 1, std::to_string(100 + g % 400) + ".0125");
        // The crash-recovery write runs first, while both systems still carry this generation's
        // unsaved stamps.
        bool ok = static_cast<bool>(recovery.update(ws, ws.systems_with_unsaved_changes()));
        // Each result is combined as "call && ok" with the call first, so every save still runs
        // after an earlier one fails and the generation reports all of them at once.
        ok = commands.save_system().status == SaveStatus::Saved && ok;
        ok = commands.save_system_as().status == SaveStatus::Saved && ok;
        // a's file name is set back to a.mem, whatever Save System As left in it, so the quick
        // save and the next generation's Save System keep writing a.mem.
        ws.system(a).file_name = (files / "a.mem").string();
        ok = commands.quick_save(false).ok() && ok;
        // The timed backup counts only when it reports Done and the backup it records is also ok.
        ok = commands.timed_backup(false) == BackupRun::Done && commands.last_backup().ok() && ok;
        // The profile's quick-key status is set for this generation just before the profile save.
        keys = SystemQuickKeyStatus(status_of(g));
        ok = profiles.save_profile(false).status == SaveStatus::Saved && ok;
        ok = static_cast<bool>(scanner::write_settings_file(files / "scanner.cg2", settings_of(g))) && ok;
        // Any failed save ends the run with status 2 and names the generation on stderr.
        if (!ok) {
            std::cerr << "generation " << g << ": a save failed\n";
            return 2;
        }
    }
}

/// What verify found.
struct Findings {
    // broken holds one "path: problem" line per failed file; whole and temporary are counts.
    std::vector<std::string> broken;
    int whole = 0;
    int temporary = 0;

    // An empty problem string marks the file whole; any other text records it as broken.
    void check(const fs::path& file, const std::string& problem)
    {
        if (problem.empty())
            ++whole;
        else
            broken.push_back(file.string() + ": " + problem);
    }
};

// Returns an empty string when the file is one whole version, otherwise the first problem found.
// Reading, parsing, writing back byte for byte and matching the generation stamps are checked in
// that order.
std::string check_system_file(const fs::path& file)
{
    const auto bytes = read_file(file);
    if (!bytes)
        return "cannot be read";
    auto record = std::make_unique<SystemRecord>();
    const ParsedSystemFile parsed = parse_system_file(*bytes, *record);
    if (parsed.status != ReadStatus::Ok)
        return "refused by the reader";
    // The parsed record and work lines are written back with CRLF joins; any byte that differs
    // from the file means the file is not a version the writer produced.
    if (join_crlf(system_file_lines(*record, parsed.work_lines)) != *bytes)
        return "not one whole version: written back it differs";
    const std::string head = record->name();
    const std::string tail = "Gen " + record->trunk_freqs[kLastTrunkRow][1];
    // The name must equal "Gen " plus the last trunk value: "Gen 12" with "12" passes, "Gen 12"
    // with "11" fails. A system whose name starts with "New System" and whose last trunk value is
    // empty also passes.
    if (head != tail && !(head.starts_with("New System") && tail == "Gen "))
        return "its start is of \"" + head + "\", its end of \"" + tail + "\"";
    return {};
}

// A profile is whole when the reader takes it, it has a quick-key line, rewriting it gives the
// same bytes, and it lists exactly two systems. Its generation is not compared.
std::string check_profile(const fs::path& file)
{
    const auto bytes = read_file(file);
    if (!bytes)
        return "cannot be read";
    const ProfileReadResult read = read_profile_file(file);
    if (!read)
        return "refused by the reader: " + read.error;
    const ProfileContents& c = read.contents;
    if (!c.quick_keys)
        return "no quick-key status line";
    // A missing data folder is rebuilt as "" so that the written-back text can be compared with
    // the bytes read.
    const ProfileData data { c.systems, c.data_folder.value_or(""), *c.quick_keys };
    if (join_crlf(profile_lines(data, false)) != *bytes)
        return "not one whole version: written back it differs";
    if (c.systems.size() != 2)
        return "lists " + std::to_string(c.systems.size()) + " systems, not 2";
    return {};
}

// A settings file is whole when it parses, writes back to the same bytes, and its opening message
// matches its max-auto-store value. For example, "Gen 7" with "7" passes and "Gen 7" with "8"
// fails.
std::string check_settings(const fs::path& file)
{
    const auto bytes = read_file(file);
    if (!bytes)
        return "cannot be read";
    const scanner::SettingsFileRead read = scanner::parse_settings_file(*bytes);
    if (!read.config)
        return "refused by the reader: " + read.message;
    if (join_crlf(scanner::settings_file_lines(*read.config)) != *bytes)
        return "not one whole version: written back it differs";
    if (read.config->opening_message[0] != "Gen " + read.config->max_auto_store)
        return "its start is of \"" + read.config->opening_message[0] + "\", its end of generation "
            + read.config->max_auto_store;
    return {};
}

// Checks every file the run can leave and prints one BROKEN line per problem, then a summary. It
// exits 0 only when nothing is broken; left-over temporaries never change the status.
int verify(const fs::path& home)
{
    Findings found;
    const fs::path files = files_of(home);
    const Folders folders = folders_under(home);
    // The three roots are the named saves, the backup folder and the crash-recovery folder. A root
    // that does not exist is skipped, because a file never written counts as absent, not broken.
    for (const fs::path& root : { files, folders.backup, CrashRecovery::folder_under(folders.data) }) {
        std::error_code ec;
        if (!fs::is_directory(root, ec))
            continue;
        // The walk is recursive, so files in subfolders of a root are checked as well.
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const fs::path& p = entry.path();
            const std::string name = p.filename().string();
            if (!entry.is_regular_file())
                continue;
            // Dot-named ".tmp" files are tested before any extension, so they are only counted;
            // files of any other kind are ignored.
            if (name.starts_with(".") && name.ends_with(".tmp"))
                ++found.temporary;
            else if (has_mem_extension(name))
                found.check(p, check_system_file(p));
            else if (p.extension() == ".pfl")
                found.check(p, check_profile(p));
            else if (p.extension() == ".cg2")
                found.check(p, check_settings(p));
        }
    }
    // The crash-recovery copy as the next start takes it: every system it lists comes back.
    CrashRecovery recovery(CrashRecovery::folder_under(folders.data));
    // The snapshot is restored into a fresh workspace under HOME/verify, so the restore writes
    // nothing into the folders being checked. It counts as whole only when it lists at least one
    // system and every listed system comes back.
    if (recovery.has_snapshot()) {
        const fs::path scratch = home / "verify";
        Workspace ws(folders_under(scratch));
        ws.folders().create();
        FixedPrompter prompter({});
        SystemClock clock;
        SystemFileCommands commands(ws, prompter, clock);
        const CrashRecovery::Restored restored = recovery.restore(ws, commands);
        found.check(recovery.folder() / "session.txt",
            restored.systems == restored.listed && restored.listed > 0
                ? std::string()
                : "restores " + std::to_string(restored.systems) + " of " + std::to_string(restored.listed)
                    + " systems");
        std::error_code ec;
        // The scratch folder is removed through an error code, so a failed removal does not stop
        // the report.
        fs::remove_all(scratch, ec);
    }
    for (const auto& b : found.broken)
        std::cout << "BROKEN " << b << "\n";
    std::cout << found.whole << " whole files, " << found.broken.size() << " broken, " << found.temporary
              << " temporary files left by the kill\n";
    return found.broken.empty() ? 0 : 1;
}

} // namespace

// Exit codes: run returns 2 on a failed save, verify returns 0 or 1, and 64 means the arguments
// did not match either form.
int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "run")
        return run(args[1]);
    if (args.size() == 2 && args[0] == "verify")
        return verify(args[1]);
    std::cerr << "usage: recovery_kill_saves_driver run|verify HOME\n";
    return 64;
}
