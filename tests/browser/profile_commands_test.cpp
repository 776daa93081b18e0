/*
 * Tests the profile commands against a real workspace in a temporary folder, with a scripted
 * prompter that answers dialogs and questions in the order they are queued. Saving lists the
 * tree's system files, first saving any system that has no file yet. Reading or opening replaces
 * the open systems, and each listed file keeps its list position as its index. A profile can also
 * carry a data folder and a quick-key string. Opening happens in stages: open_profile, then
 * load_next while loading() is true, then finish_read. The settings store supplies
 * "saveprofmethod" and "datadir", and both change the result.
 */
#include "browser/profile_commands.h"
#include "core/file_io.h"
#include "core/system_file.h"
#include "core/text.h"
#include "core/work_file.h"
#include "support/mem_files.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

namespace kyn {
namespace {

namespace fs = std::filesystem;
using test::ScriptedPrompter;
using Answer = Prompter::Answer;

// Each test starts from a start tree that holds only system 1, "New System 1". files and profiles
// are declared last because their initializers take ws, prompter, settings, clock and quick_keys,
// and members are built in declaration order.
class ProfileCommandsTest : public ::testing::Test {
protected:
    ProfileCommandsTest()
        : ws(Folders::under(dir / "data", dir / "docs"))
    {
        ws.folders().create();
        ws.build_start_tree(false);
    }

    // Each entry is "index:text" in tree order, so one comparison checks both the order and any
    // gaps left in the indices.
    std::vector<std::string> tree_names() const
    {
        std::vector<std::string> out;
        for (const auto& node : ws.tree().systems())
            out.push_back(num(node.index) + ":" + node.text);
        return out;
    }

    /// A profile file listing `systems`, written as another program would.
    fs::path profile(
        const std::string& name, const std::vector<std::string>& systems, const std::string& data_folder = {})
    {
        // This header is not the one save_profile writes ("KYN396 PRF V1.01"), so these tests also
        // show that reading accepts it.
        std::vector<std::string> lines { "KYN230 PRF V1.01" };
        lines.insert(lines.end(), systems.begin(), systems.end());
        lines.push_back("DATADIR#:" + data_folder);
        // 100 key characters, 90 ones then 10 zeros, so a test can tell this string apart from the
        // all-ones string a save produces.
        lines.push_back("SYSQKEYS#:" + std::string(90, '1') + std::string(10, '0'));
        const fs::path path = dir / name;
        test::write_bytes(path, join_crlf(lines));
        return path;
    }

    test::TempDir dir;
    Workspace ws;
    ScriptedPrompter prompter;
    MemorySettingsStore settings;
    SystemQuickKeyStatus quick_keys;
    SystemClock clock;
    SystemFileCommands files { ws, prompter, clock };
    ProfileCommands profiles { ws, files, prompter, settings, quick_keys };
};

TEST_F(ProfileCommandsTest, SaveProfileSavesTheUnsavedSystemFirstAndListsTheTreeInOrder)
{
    test::write_conventional_mem(dir / "police.mem", "Police");
    test::write_conventional_mem(dir / "fire.mem", "Fire");
    // The files go to indices 2 and 3 while system 1 stays unsaved, so saving the profile must
    // save system 1 first.
    ASSERT_TRUE(files.open_listed(dir / "police.mem", 2));
    ASSERT_TRUE(files.open_listed(dir / "fire.mem", 3));

    prompter.save_file_answer((dir / "home").string());
    const auto saved = profiles.save_profile(false);

    const std::string path = (dir / "home.pfl").string();
    EXPECT_EQ(saved.status, SaveStatus::Saved);
    EXPECT_EQ(ws.profile(), path);
    // The unsaved system is written to the user data folder under its tree name before the profile
    // is written.
    const std::string unsaved = (ws.user_data_folder() / "New System 1.mem").string();
    EXPECT_TRUE(fs::exists(unsaved));
    // Expected line order: header, the systems in tree order, the data folder, then a quick-key
    // string of 100 ones.
    EXPECT_EQ(read_file(path),
        join_crlf({ "KYN396 PRF V1.01", unsaved, (dir / "police.mem").string(), (dir / "fire.mem").string(),
            "DATADIR#:" + ws.user_data_folder().string(), "SYSQKEYS#:" + std::string(100, '1') }));
    EXPECT_EQ(prompter.prompts()[0].filter, "KYN Profile files|*.pfl");
    EXPECT_EQ(prompter.prompts()[0].folder, ws.user_data_folder().string());

    // Saved again: no dialog, the open profile's path.
    ws.system(2).params[param::name] = "Police North";
    EXPECT_EQ(profiles.save_profile(false).status, SaveStatus::Saved);
    EXPECT_TRUE(prompter.all_answers_used());
    EXPECT_EQ(prompter.prompts().size(), 1u);
}

TEST_F(ProfileCommandsTest, SaveProfileMethodOneListsEveryIndexInOrder)
{
    test::write_conventional_mem(dir / "police.mem", "Police");
    ASSERT_TRUE(files.open_listed(dir / "police.mem", 3));
    ws.system(1).file_name = (dir / "one.mem").string();
    // The stored value "1x" selects method 1, which writes one line for every index from 1 to 200,
    // leaving free indices empty: 1 header + 200 + 2 trailing lines = 203.
    settings.set_value("", "saveprofmethod", "1x");
    const auto path = dir / "all.pfl";
    ASSERT_TRUE(profiles.write_profile(path.string()));
    const auto lines = *read_lines(path);
    ASSERT_EQ(lines.size(), 1u + 200 + 2);
    EXPECT_EQ(lines[1], (dir / "one.mem").string());
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], (dir / "police.mem").string());
    EXPECT_EQ(lines[200], "");
}

TEST_F(ProfileCommandsTest, AFailedQuickSaveStopsTheProfileBeforeItIsWritten)
{
    // The folder does not exist, so the quick save of system 1 fails; no profile is written and
    // ws.profile() stays empty.
    ws.system(1).file_name = (dir / "gone" / "one.mem").string();
    prompter.save_file_answer((dir / "home.pfl").string());
    const auto saved = profiles.save_profile(true);

    EXPECT_EQ(saved.status, SaveStatus::Failed);
    EXPECT_FALSE(fs::exists(dir / "home.pfl"));
    EXPECT_EQ(ws.profile(), "");
    ASSERT_EQ(prompter.messages().size(), 2u) << "the save's own failure, then the profile's";
    EXPECT_TRUE(prompter.messages()[1].starts_with((dir / "home.pfl").string() + " NOT SAVED!"));
}

TEST_F(ProfileCommandsTest, AFailedProfileWriteIsShownWithPathAndReason)
{
    // Only the profile path is blocked here, so the single message carries the path, the error
    // number 2 and its text.
    const std::string path = (dir / "gone" / "home.pfl").string();
    prompter.save_file_answer(path);
    EXPECT_EQ(profiles.save_profile(true).status, SaveStatus::Failed);
    EXPECT_EQ(prompter.messages(),
        (std::vector<std::string> {
            path + " NOT SAVED! Error while saving:2 Selected Path/Folder does not exist." }));
    EXPECT_EQ(ws.profile(), "");
}

TEST_F(ProfileCommandsTest, OpenProfileAsksFirstAndCancelOpensNothing)
{
    test::write_conventional_mem(dir / "police.mem", "Police");
    const auto path = profile("home.pfl", { (dir / "police.mem").string() });
    // The first answer goes to the open dialog (prompts[0]), and Cancel answers the quick-save
    // question (prompts[1]).
    prompter.open_file_answer(path.string()).answer(Answer::Cancel);
    EXPECT_FALSE(profiles.open_profile());
    EXPECT_EQ(prompter.questions(), (std::vector<std::string> { "Quick Save System Files First?" }));
    EXPECT_EQ(prompter.prompts()[1].title, "Warning");
    EXPECT_TRUE(prompter.prompts()[1].with_cancel);
    EXPECT_EQ(tree_names(), (std::vector<std::string> { "1:New System 1" }));
    EXPECT_EQ(ws.profile(), "");

    // Yes with a quick save that fails: nothing opens either.
    ws.system(1).file_name = (dir / "gone" / "one.mem").string();
    prompter.open_file_answer(path.string()).answer(Answer::Yes);
    EXPECT_FALSE(profiles.open_profile());
    EXPECT_EQ(tree_names(), (std::vector<std::string> { "1:New System 1" }));
}

TEST_F(ProfileCommandsTest, OpenProfileReplacesTheOpenSystemsInListOrder)
{
    test::write_conventional_mem(dir / "police.mem", "Police", 2);
    test::write_conventional_mem(dir / "fire.mem", "Fire", 4);
    const std::string gone = (dir / "gone.mem").string();
    const auto path
        = profile("home.pfl", { (dir / "police.mem").string(), gone, (dir / "fire.mem").string() });

    // No skips the quick save; load_next is then called until loading() turns false.
    prompter.open_file_answer(path.string()).answer(Answer::No);
    ASSERT_TRUE(profiles.open_profile());
    while (profiles.loading())
        profiles.load_next();
    profiles.finish_read(false);

    // police.mem and fire.mem keep list positions 1 and 3; the missing second file leaves index 2
    // free and adds a "Not found: " message.
    EXPECT_EQ(tree_names(), (std::vector<std::string> { "1:Police", "3:Fire" })) << "index 2 stays free";
    EXPECT_EQ(ws.tree().find(3)->groups.size(), 4u);
    EXPECT_EQ(prompter.messages(), (std::vector<std::string> { "Not found: " + gone }));
    EXPECT_EQ(ws.profile(), path.string());
    // System 1 is current and loaded, the quick keys come from the profile, and no work file
    // exists for the free index.
    EXPECT_EQ(ws.current(), 1);
    EXPECT_EQ(ws.loaded(), 1);
    EXPECT_EQ(ws.system(1).file_name, (dir / "police.mem").string());
    EXPECT_EQ(quick_keys.text(), std::string(90, '1') + std::string(10, '0'));
    EXPECT_FALSE(fs::exists(ws.work_file(2)));
}

TEST_F(ProfileCommandsTest, AutoSortSortsTheOpenedTreeByName)
{
    test::write_conventional_mem(dir / "b.mem", "bravo");
    test::write_conventional_mem(dir / "a.mem", "Alpha");
    const auto path = profile("home.pfl", { (dir / "b.mem").string(), (dir / "a.mem").string() });
    // With auto sort on, "Alpha" comes before "bravo" in the tree even though the letter cases
    // differ, while the indices stay the list positions.
    ASSERT_TRUE(profiles.read_profile(path.string(), ReadMode::AtStart, true));
    EXPECT_EQ(tree_names(), (std::vector<std::string> { "2:Alpha", "1:bravo" }));
    EXPECT_EQ(ws.current(), 1) << "system 1 is current whatever the order";
}

TEST_F(ProfileCommandsTest, DataFolderOfTheProfileIsTakenOnlyWhenItCanBeUsed)
{
    test::write_conventional_mem(dir / "police.mem", "Police");
    fs::create_directories(dir / "mine");
    test::write_bytes(dir / "a-file", "x");
    const std::string start = ws.user_data_folder().string();
    // An existing folder is taken with no status. A missing path or a plain file is refused and
    // the status names it. An empty entry keeps the folder with no status.
    struct Case {
        std::string folder;
        std::string expected;
        bool status;
    };
    for (const auto& c : { Case { (dir / "mine").string(), (dir / "mine").string(), false },
             Case { (dir / "nowhere").string(), start, true },
             Case { (dir / "a-file").string(), start, true }, Case { "", start, false } }) {
        // Reset before each case so a folder taken in one case does not become the start of the
        // next.
        ws.set_user_data_folder(start);
        const auto path = profile("home.pfl", { (dir / "police.mem").string() }, c.folder);
        ASSERT_TRUE(profiles.read_profile(path.string(), ReadMode::AtStart, false));
        EXPECT_EQ(ws.user_data_folder().string(), c.expected) << c.folder;
        EXPECT_EQ(!profiles.status().empty(), c.status) << c.folder;
        if (c.status) {
            EXPECT_NE(profiles.status().find(c.folder), std::string::npos) << profiles.status();
        }
    }
}

TEST_F(ProfileCommandsTest, TempProfileKeepsNoFolderAndLeavesTheProfileField)
{
    test::write_conventional_mem(dir / "police.mem", "Police");
    ASSERT_TRUE(files.open_listed(dir / "police.mem", 2));
    const std::string temp = (dir / "tempprof.pfl").string();
    prompter.save_file_answer(temp);
    // The answer's file name is tempprof.pfl. Reading that file back leaves ws.profile() empty,
    // yet its systems still load at indices 1 and 2.
    ASSERT_EQ(profiles.save_profile(true).status, SaveStatus::Saved);
    EXPECT_EQ(read_lines(temp)->size(), 3u);

    ws.set_profile({});
    ASSERT_TRUE(profiles.read_profile(temp, ReadMode::AtStart, false));
    EXPECT_EQ(ws.profile(), "");
    EXPECT_EQ(tree_names(), (std::vector<std::string> { "1:New System 1", "2:Police" }));
}

TEST_F(ProfileCommandsTest, AnUnreadableProfileIsReportedAndChangesNothing)
{
    const std::string missing = (dir / "none.pfl").string();
    EXPECT_FALSE(profiles.read_profile(missing, ReadMode::Interactive, false));
    test::write_bytes(dir / "binary.pfl", std::string("x\r\n\0\0", 5));
    EXPECT_FALSE(profiles.read_profile((dir / "binary.pfl").string(), ReadMode::Interactive, false));
    ASSERT_EQ(prompter.messages().size(), 2u);
    EXPECT_EQ(prompter.messages()[0], missing + " was not opened: the file does not exist.");
    EXPECT_NE(prompter.messages()[1].find("line 2"), std::string::npos);
    // A read that fails in Interactive mode reports the error without asking anything and leaves
    // the tree alone.
    EXPECT_TRUE(prompter.questions().empty());
    EXPECT_EQ(tree_names(), (std::vector<std::string> { "1:New System 1" }));
}

TEST_F(ProfileCommandsTest, CloseProfileAsksAndReturnsToTheStoredDataFolder)
{
    // With no profile open, close returns false before asking anything.
    EXPECT_FALSE(profiles.close_profile()) << "no profile open: nothing happens";
    EXPECT_TRUE(prompter.prompts().empty());

    test::write_conventional_mem(dir / "police.mem", "Police");
    const auto path = profile("home.pfl", { (dir / "police.mem").string() }, dir.path().string());
    ASSERT_TRUE(profiles.read_profile(path.string(), ReadMode::AtStart, false));
    // Cancel keeps everything. No then closes without saving: the tree is emptied, current becomes
    // 0 and work file 1 is removed.
    prompter.answer(Answer::Cancel);
    EXPECT_FALSE(profiles.close_profile());
    EXPECT_EQ(tree_names(), (std::vector<std::string> { "1:Police" }));

    prompter.answer(Answer::No);
    ASSERT_TRUE(profiles.close_profile());
    EXPECT_TRUE(ws.tree().empty());
    EXPECT_EQ(ws.profile(), "");
    // Reading the profile set the folder to dir, and with no "datadir" setting stored the close
    // leaves it there.
    EXPECT_EQ(ws.user_data_folder(), dir.path()) << "no \"datadir\" stored: the folder stays";
    EXPECT_EQ(ws.current(), 0);
    EXPECT_FALSE(fs::exists(ws.work_file(1)));

    ASSERT_TRUE(profiles.read_profile(path.string(), ReadMode::AtStart, false));
    // A "datadir" setting is stored here; after Yes the test expects the folder to be dir/docs,
    // not the stored "docsx" value.
    settings.set_value("", "datadir", (dir / "docs").string() + "x");
    prompter.answer(Answer::Yes);
    ASSERT_TRUE(profiles.close_profile());
    EXPECT_EQ(ws.user_data_folder(), dir / "docs");
}

} // namespace
} // namespace kyn
