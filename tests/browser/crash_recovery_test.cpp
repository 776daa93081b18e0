// The unsaved-changes marks of the workspace and the crash-recovery copy: real work
// files, system files and recovery files in a temporary folder.
#include "browser/crash_recovery.h"
#include "browser/tree_operations.h"
#include "core/file_io.h"
#include "core/system_file_commands.h"
#include "core/workspace.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace kyn {
namespace {

namespace fs = std::filesystem;
using Answer = Prompter::Answer;

// Each test gets a workspace over data and docs folders in a fresh temporary folder, with both
// folders created and the start tree built. The file commands and tree operations share one
// scripted prompter, so a test can set dialog answers in advance.
class UnsavedChangesTest : public ::testing::Test {
protected:
    UnsavedChangesTest()
        : ws(Folders::under(dir / "data", dir / "docs"))
    {
        ws.folders().create();
        ws.build_start_tree(false);
    }
    void type(int g, int row, const std::string& frequency)
    {
        // Column 1 is where these tests type a frequency; row and group are passed on unchanged.
        ws.grids().group(g).set_cell(row, 1, frequency);
    }
    // Fails the test at once if showing the group could not write a work file.
    void click_group(int n, int g) { ASSERT_FALSE(ws.click(group_key(n, g)).failed_write); }
    /// The bytes Save would write for system n.
    std::string saved_bytes(const Workspace& from, int n, const std::string& name)
    {
        const fs::path path = dir / name;
        EXPECT_TRUE(write_system(from, path, n));
        // A failed read yields a marker string, so the failure shows in the compared values.
        return read_file(path).value_or("<unwritten>");
    }

    // Declared before ws because members are built in declaration order, and ws's initializer
    // reads dir.
    test::TempDir dir;
    Workspace ws;
    test::ScriptedPrompter prompter;
    SystemClock clock;
    MemorySettingsStore settings;
    // Declared after the workspace, prompter, clock and settings they hold references to.
    SystemFileCommands files { ws, prompter, clock };
    TreeOperations ops { ws, prompter, files, settings };
};

TEST_F(UnsavedChangesTest, MarksFollowEditsSavesOpensAndPastes)
{
    const int second = ws.new_system(SystemKind::Conventional);
    // A brand-new system, and the start system before any edit, count as unchanged.
    EXPECT_EQ(ws.systems_with_unsaved_changes(), std::vector<int> {}) << "new systems hold nothing to save";

    click_group(1, 1);
    type(1, 1, "154.4300");
    EXPECT_EQ(ws.systems_with_unsaved_changes(), std::vector<int> { 1 });
    // Leaving the system writes its work file; the mark stays until it is saved.
    click_group(second, 1);
    EXPECT_EQ(ws.systems_with_unsaved_changes(), std::vector<int> { 1 });
    ws.system(second).params[param::name] = "Fire";
    EXPECT_EQ(ws.systems_with_unsaved_changes(), (std::vector<int> { 1, second })) << "settings count too";

    EXPECT_TRUE(files.quick_save(false).ok());
    EXPECT_EQ(ws.systems_with_unsaved_changes(), std::vector<int> {});

    // A system opened from its file, shown in the grids, is still unchanged.
    const std::string file = ws.system(1).file_name;
    // The assertion expects close_system to return the system that remains.
    ASSERT_EQ(ws.close_system(1), second);
    // Queued as the answer to the open-file dialog that open_system shows.
    prompter.open_file_answer(file);
    const int opened = files.open_system();
    ASSERT_GT(opened, 0);
    click_group(opened, 1);
    EXPECT_EQ(ws.grids().group(1).cell(1, 1), "154.4300");
    EXPECT_FALSE(ws.has_unsaved_changes(opened));
    type(1, 1, "");
    EXPECT_TRUE(ws.has_unsaved_changes(opened));
    type(1, 1, "154.4300");
    // The mark comes from comparing the contents with the file, not from whether an edit happened.
    EXPECT_FALSE(ws.has_unsaved_changes(opened)) << "typing back what the file holds clears the mark";

    // A pasted copy is in no file.
    ws.set_copied_system(second);
    const int pasted = ops.paste_system();
    ASSERT_GT(pasted, 0);
    // A pasted system has no file to match, so it starts out marked.
    EXPECT_TRUE(ws.has_unsaved_changes(pasted));
}

TEST_F(UnsavedChangesTest, RecoveryCopyRestoresTreeNamesFileNamesAndChanges)
{
    const int second = ws.new_system(SystemKind::Race);
    ws.system(second).params[param::name] = "Daytona";
    ws.tree().find(second)->text = "Daytona";
    EXPECT_TRUE(files.quick_save(false).ok());
    click_group(1, 2);
    type(2, 3, "460.1250");
    ws.system(1).params[param::name] = "Police";
    ws.tree().find(1)->text = "Police";
    // The profile path is also recorded in the snapshot and is checked after the restore.
    ws.set_profile((dir / "mine.pfl").string());

    CrashRecovery recovery(CrashRecovery::folder_under(ws.folders().data));
    EXPECT_FALSE(recovery.has_snapshot());
    // Saves a snapshot that includes Daytona, already saved, and Police, with unsaved edits.
    ASSERT_TRUE(recovery.update(ws, ws.systems_with_unsaved_changes()));
    ASSERT_TRUE(recovery.has_snapshot());
    const std::string police = saved_bytes(ws, 1, "police-before.mem");
    const std::string daytona = saved_bytes(ws, second, "daytona-before.mem");
    const std::string daytona_file = ws.system(second).file_name;
    const std::string police_file = ws.system(1).file_name;

    // The next start: another workspace over the same data folder.
    Workspace again(Folders::under(dir / "data", dir / "docs"));
    again.build_start_tree(false);
    SystemFileCommands again_files { again, prompter, clock };
    // A second CrashRecovery over the same folder stands for a new run reading the earlier
    // snapshot.
    const CrashRecovery::Restored restored = CrashRecovery(recovery.folder()).restore(again, again_files);
    EXPECT_EQ(restored.systems, 2);
    EXPECT_EQ(restored.listed, 2);
    const std::vector<int> order = again.tree().systems_in_tree_order();
    ASSERT_EQ(order.size(), 2U);
    EXPECT_EQ(again.tree().find(order[0])->text, "Police");
    EXPECT_EQ(again.tree().find(order[1])->text, "Daytona");
    EXPECT_EQ(saved_bytes(again, order[0], "police-after.mem"), police);
    EXPECT_EQ(saved_bytes(again, order[1], "daytona-after.mem"), daytona);
    EXPECT_EQ(again.system(order[0]).file_name, police_file);
    EXPECT_EQ(again.system(order[1]).file_name, daytona_file);
    // Only the restored system that held unsaved changes comes back marked.
    EXPECT_EQ(again.systems_with_unsaved_changes(), std::vector<int> { order[0] });
    EXPECT_EQ(again.profile(), (dir / "mine.pfl").string());

    // Once everything is saved there is nothing to restore.
    EXPECT_TRUE(files.quick_save(false).ok());
    // With no unsaved systems left, the update removes the snapshot.
    ASSERT_TRUE(recovery.update(ws, ws.systems_with_unsaved_changes()));
    EXPECT_FALSE(recovery.has_snapshot());
}

TEST_F(UnsavedChangesTest, RecoveryCopyFollowsClosedSystemsAndSaysWhenItCannotWrite)
{
    const int second = ws.new_system(SystemKind::Conventional);
    click_group(second, 1);
    type(1, 1, "155.5500");
    click_group(1, 1);
    type(1, 1, "156.0000");
    CrashRecovery recovery(CrashRecovery::folder_under(ws.folders().data));
    ASSERT_TRUE(recovery.update(ws, ws.systems_with_unsaved_changes()));
    ASSERT_EQ(ws.close_system(second), 1);
    // After the second system is closed, the next update drops its copy, so the later restore
    // finds one system.
    ASSERT_TRUE(recovery.update(ws, ws.systems_with_unsaved_changes()));
    EXPECT_FALSE(fs::exists(recovery.folder() / ("system" + std::to_string(second) + ".mem")));

    Workspace again(Folders::under(dir / "data", dir / "docs"));
    again.build_start_tree(false);
    SystemFileCommands again_files { again, prompter, clock };
    EXPECT_EQ(CrashRecovery(recovery.folder()).restore(again, again_files).systems, 1);

    // A recovery folder that is a plain file: the write fails and says why.
    test::write_bytes(dir / "blocker", "not a folder");
    // The folder cannot be created beneath a plain file, so update returns a false result that
    // carries a message.
    CrashRecovery blocked(dir / "blocker" / "recovery");
    const WriteResult failed = blocked.update(ws, ws.systems_with_unsaved_changes());
    EXPECT_FALSE(failed);
    EXPECT_FALSE(failed.message.empty());
}

TEST_F(UnsavedChangesTest, BrokenRecoveryListRestoresNothing)
{
    const fs::path folder = CrashRecovery::folder_under(ws.folders().data);
    fs::create_directories(folder);
    // Three broken lists: text with no recognised first line, lines whose fields do not describe a
    // usable system, and a line naming a file that does not exist.
    for (const std::string& text :
        { std::string("garbage"), std::string("KYN230E recovery 1\r\nx|1|1|\r\n999|1|0|a\r\n"),
            std::string("KYN230E recovery 1\r\n3|1|0|missing file\r\n") }) {
        test::write_bytes(folder / "session.txt", text);
        const CrashRecovery::Restored restored = CrashRecovery(folder).restore(ws, files);
        EXPECT_EQ(restored.systems, 0) << text;
        // Each failed restore leaves the tree holding a single system.
        EXPECT_EQ(ws.tree().systems().size(), 1U) << "the start system stays or comes back";
    }
}

} // namespace
} // namespace kyn
