// Saves into a folder that is full or read-only: each says so with the path and the
// system's reason, leaves the old file whole and keeps the user's data open in memory,
// still marked unsaved.
#include "browser/profile_commands.h"
#include "core/file_io.h"
#include "core/system_file_commands.h"
#include "core/workspace.h"
#include "scanner/scanner_config.h"
#include "scanner/send_session.h"
#include "scanner/serial_settings.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"
#include "support/tight_folder.h"

#include "scanner/session_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace kyn {
namespace {

namespace fs = std::filesystem;
using test::ScriptedPrompter;
using test::TightFolder;
using Kind = TightFolder::Kind;

/// The files of a folder other than the filler that makes it full.
std::vector<std::string> files_in(const fs::path& folder)
{
    std::vector<std::string> out;
    // The walk goes into subfolders, so a stray temporary file anywhere under the folder shows up
    // in the list.
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.path().filename() != ".filler")
            out.push_back(fs::relative(e.path(), folder).string());
    // Sorted so that comparisons with an expected list do not depend on directory order.
    std::sort(out.begin(), out.end());
    return out;
}

// Runs each test once per folder kind, full and read-only, over a workspace in a temporary
// directory that holds one conventional system named Police.
class TightFolderSave : public testing::TestWithParam<Kind> {
protected:
    TightFolderSave()
        : ws(Folders::under(dir / "data", dir / "docs"))
    {
        ws.folders().create();
        ws.build_start_tree(false);
        police = ws.new_system(SystemKind::Conventional);
        ws.system(police).params[param::name] = "Police";
    }

    /// The folder of this test's kind; `before` puts files in it while it takes them.
    /// Null (and the test skipped) where it cannot be made.
    std::unique_ptr<TightFolder> tight(const std::function<void(const fs::path&)>& before = {})
    {
        // Where the folder cannot be made, this returns null, and the caller skips with the reason
        // from a fresh TightFolder's why().
        auto folder = std::make_unique<TightFolder>(GetParam(), before);
        if (!folder->ready())
            return nullptr;
        return folder;
    }

    /// An edit after the last save: the system is unsaved.
    void edit()
    {
        // Each edit stores a new counter value, so expect_kept can tell that the latest edit is
        // the one still held; the assertion confirms the edit counted as unsaved.
        ws.system(police).params[param::quick_key] = std::to_string(++edits);
        ASSERT_TRUE(ws.has_unsaved_changes(police));
    }

    /// The system is still open with the edit, marked unsaved.
    void expect_kept()
    {
        EXPECT_TRUE(ws.tree().contains(police));
        EXPECT_EQ(ws.system(police).name(), "Police");
        EXPECT_EQ(ws.system(police).params[param::quick_key], std::to_string(edits));
        EXPECT_TRUE(ws.has_unsaved_changes(police));
    }

    /// One message, naming `path` and the reason.
    void expect_told(const fs::path& path)
    {
        // Exactly one message is expected, and it must hold both the path and this kind's refusal
        // reason.
        ASSERT_EQ(prompter.messages().size(), 1u);
        const std::string text = prompter.messages()[0];
        EXPECT_NE(text.find(path.string()), std::string::npos) << text;
        EXPECT_NE(text.find(test::refusal_reason(GetParam())), std::string::npos) << text;
    }

    test::TempDir dir;
    Workspace ws;
    // Holds the id returned by new_system in the constructor.
    int police = 0;
    int edits = 0;
    ScriptedPrompter prompter;
    SystemClock clock;
    // Declared after ws, prompter and clock, so those members are constructed before commands
    // takes them.
    SystemFileCommands commands { ws, prompter, clock };
};

// Pairs a trace label with a callable that runs one save path and returns true when that save
// reported failure.
struct SystemSave {
    const char* name;
    /// Runs the save of the current system to `file`, already its own file.
    std::function<bool(SystemFileCommands&, ScriptedPrompter&, const fs::path& file)> run;
};

TEST_P(TightFolderSave, SystemSavesNameTheFileAndWhyAndKeepTheSystemUnsaved)
{
    const SystemSave saves[] = {
        { "Save System",
            [](SystemFileCommands& c, ScriptedPrompter&, const fs::path&) {
                return c.save_system().status == SaveStatus::Failed;
            } },
        { "Save System As",
            [](SystemFileCommands& c, ScriptedPrompter& p, const fs::path& file) {
                // Save As answers its file dialog with the same file, so it overwrites the
                // system's existing file.
                p.save_file_answer(file.string());
                return c.save_system_as().status == SaveStatus::Failed;
            } },
        { "Quick Save",
            [](SystemFileCommands& c, ScriptedPrompter&, const fs::path&) {
                // Quick Save reports through ok() rather than through a SaveStatus.
                return !c.quick_save(false).ok();
            } },
    };
    for (const SystemSave& save : saves) {
        SCOPED_TRACE(save.name);
        // Assigning a fresh prompter, rather than making a new object, clears the messages of
        // earlier rounds while commands keeps referring to the same prompter.
        prompter = ScriptedPrompter();
        std::string old;
        fs::path file;
        // While the folder still accepts files, the callback saves the system into it and keeps
        // the written bytes, so the failed save can be compared against them.
        auto folder = tight([&](const fs::path& at) {
            file = at / "Police.mem";
            ws.system(police).file_name = file.string();
            ASSERT_EQ(commands.save_system().status, SaveStatus::Saved);
            old = *read_file(file);
        });
        if (!folder)
            GTEST_SKIP() << TightFolder(GetParam()).why();
        edit();
        EXPECT_TRUE(save.run(commands, prompter, file));
        expect_told(file);
        EXPECT_EQ(read_file(file), old) << "the old file is whole";
        // Only Police.mem may remain, with no temporary or partial file beside it.
        EXPECT_EQ(files_in(folder->path()), std::vector<std::string> { "Police.mem" })
            << "nothing half-written";
        expect_kept();
    }
}

TEST_P(TightFolderSave, ProfileSaveNamesTheProfileAndWhy)
{
    auto folder = tight();
    if (!folder)
        GTEST_SKIP() << TightFolder(GetParam()).why();
    MemorySettingsStore settings;
    SystemQuickKeyStatus keys;
    ProfileCommands profiles(ws, commands, prompter, settings, keys);
    edit();
    const fs::path profile = folder->path() / "home.pfl";
    // The dialog answer points the profile into the tight folder.
    prompter.save_file_answer(profile.string());
    EXPECT_EQ(profiles.save_profile(true).status, SaveStatus::Failed);
    expect_told(profile);
    // The folder stays empty: no profile file is left, whole or partial.
    EXPECT_EQ(files_in(folder->path()), std::vector<std::string> {});
    EXPECT_EQ(ws.profile(), "") << "no profile is open that was not written";
    EXPECT_TRUE(ws.tree().contains(police));
}

TEST_P(TightFolderSave, TimedBackupKeepsWhereAndWhyForTheStatusLine)
{
    auto folder = tight();
    if (!folder)
        GTEST_SKIP() << TightFolder(GetParam()).why();
    // A second workspace whose backup folder alone lies inside the tight folder, so only the
    // backup meets the refusal.
    Folders folders = Folders::under(dir / "data2", dir / "docs2");
    folders.backup = folder->path() / "backup";
    Workspace elsewhere(folders);
    elsewhere.folders().create();
    elsewhere.build_start_tree(false);
    SystemFileCommands backups(elsewhere, prompter, clock);
    // The run still reports Done; the failure shows up in last_backup() rather than in the return
    // value.
    ASSERT_EQ(backups.timed_backup(false), BackupRun::Done);
    const QuickSaveReport& report = backups.last_backup();
    EXPECT_FALSE(report.ok());
    EXPECT_NE(report.failure.find(folders.backup.string()), std::string::npos) << report.failure;
    EXPECT_NE(report.failure.find(test::refusal_reason(GetParam())), std::string::npos) << report.failure;
    EXPECT_TRUE(prompter.messages().empty()) << "the timed backup shows no message box";
}

TEST_P(TightFolderSave, FileWritersReturnTheReasonAndLeaveTheOldFileWhole)
{
    using Writer = std::function<WriteResult(const fs::path&)>;
    const std::pair<const char*, Writer> writers[] = {
        { "scanner settings (.cg2)",
            [](const fs::path& p) { return scanner::write_settings_file(p, scanner::ScannerConfig {}); } },
        { "serial settings (com246.ini)",
            [](const fs::path& p) { return scanner::write_serial_settings(p, scanner::SerialSettings {}); } },
        { "any file", [](const fs::path& p) { return write_file_atomic(p, std::string(100000, 'x')); } },
    };
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        // The old file is put in while the folder still accepts writes.
        auto folder = tight([](const fs::path& at) { test::write_bytes(at / "old", "old text"); });
        if (!folder)
            GTEST_SKIP() << TightFolder(GetParam()).why();
        // Overwriting an existing file and creating a new one must both fail.
        for (const char* file : { "old", "new" }) {
            const WriteResult written = write(folder->path() / file);
            EXPECT_FALSE(written);
            // The message is expected to be exactly the system's reason, with nothing added.
            EXPECT_EQ(written.message, test::refusal_reason(GetParam()));
        }
        EXPECT_EQ(read_file(folder->path() / "old"), "old text");
        // No "new" file is left behind by the failed create.
        EXPECT_EQ(files_in(folder->path()), std::vector<std::string> { "old" });
    }
}

TEST_P(TightFolderSave, ScannerBackupThatCannotBeWrittenErasesNothing)
{
    auto folder = tight();
    if (!folder)
        GTEST_SKIP() << TightFolder(GetParam()).why();
    test::ConnectedSim sim;
    test::fill_sample(sim.rig.scanner);
    sim.connect();
    const auto held = sim.rig.scanner.systems();
    // The backup path lies in the tight folder, so the delete is expected to stop before removing
    // anything.
    const scanner::DeleteResult r
        = scanner::delete_systems(sim.rig.link, { sim.list.systems.at(0) }, folder->path() / "backup");
    EXPECT_EQ(r.end, scanner::SessionEnd::Stopped);
    EXPECT_TRUE(r.deleted.empty());
    // The scanner still holds every system it had before the call.
    EXPECT_EQ(sim.rig.scanner.systems(), held);
    ASSERT_FALSE(sim.rig.link.messages().empty());
    const std::string& text = sim.rig.link.messages().back();
    // The last message on the link starts with the backup-not-written text and names both the path
    // and the reason.
    EXPECT_TRUE(text.starts_with(scanner::kBackupNotWritten)) << text;
    EXPECT_NE(text.find((folder->path() / "backup").string()), std::string::npos) << text;
    EXPECT_NE(text.find(test::refusal_reason(GetParam())), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Folders, TightFolderSave, testing::Values(Kind::Full, Kind::ReadOnly),
    [](const testing::TestParamInfo<Kind>& p) {
        // Gives the instantiated tests readable names instead of parameter indexes.
        return std::string(p.param == Kind::Full ? "Full" : "ReadOnly");
    });

} // namespace
} // namespace kyn
