/*
 * Tests ProfileCreator, the editor that builds a profile's entry list from the .mem files of one
 * folder plus a data folder. Entries come in by name from the folder (add), as full paths (drop)
 * or all at once (import_all). They go out by index (remove), all together after a question
 * (clear_all) or when their file is missing (clean_up). open_existing replaces the list from a
 * profile file, and save writes one that read_profile_file can read back. The scripted prompter
 * answers every dialog in queue order, and the 200-entry bound shapes import, drop and the saved
 * file.
 */
#include "browser/profile_creator.h"
#include "core/file_io.h"
#include "core/profile_file.h"
#include "core/text.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace kyn {
namespace {

namespace fs = std::filesystem;
using test::ScriptedPrompter;
using Answer = Prompter::Answer;

class ProfileCreatorTest : public ::testing::Test {
protected:
    // The folder exists and is empty before each test, so files() lists only what the test writes.
    ProfileCreatorTest() { fs::create_directories(folder()); }

    fs::path folder() const { return dir / "systems"; }
    /// `count` empty ".mem" files named s001.mem, s002.mem ... in the folder.
    void make_files(int count)
    {
        for (int i = 1; i <= count; ++i) {
            std::string name = num(i);
            // Names are zero-padded to three digits, so for i = 7 the file is "s007.mem" and name
            // order matches number order up to s250.
            test::write_bytes(folder() / ("s" + std::string(3 - name.size(), '0') + name + ".mem"), "");
        }
    }
    ProfileCreator creator(const std::string& data_folder = "/home/u/data")
    {
        return ProfileCreator(prompter, folder(), data_folder);
    }

    test::TempDir dir;
    ScriptedPrompter prompter;
};

// Only regular files ending in .mem, in either case, are listed. The .txt file and the directory
// "sub.mem" are skipped, and a missing folder gives an empty list.
TEST_F(ProfileCreatorTest, ListsTheFoldersMemFilesByName)
{
    test::write_bytes(folder() / "b.mem", "");
    test::write_bytes(folder() / "A.MEM", "");
    test::write_bytes(folder() / "notes.txt", "");
    fs::create_directories(folder() / "sub.mem");
    auto c = creator();
    EXPECT_EQ(c.files(), (std::vector<std::string> { "A.MEM", "b.mem" }));
    c.set_folder(dir / "nowhere");
    EXPECT_TRUE(c.files().empty());
}

TEST_F(ProfileCreatorTest, ImportAllFillsUpTo200Entries)
{
    make_files(250);
    struct Case {
        int listed;
        int added;
    };
    // import_all fills up to 200 entries: 0 listed adds 200, 150 adds 50, and 200 or 230 adds
    // none.
    for (const auto& c : { Case { 0, 200 }, Case { 150, 50 }, Case { 200, 0 }, Case { 230, 0 } }) {
        auto pc = creator();
        pc.drop(std::vector<std::string>(static_cast<std::size_t>(c.listed), "/x/a.mem"));
        EXPECT_EQ(pc.import_all(), c.added) << c.listed;
        // The size is therefore max(listed, 200); 230 existing entries are kept, not cut.
        EXPECT_EQ(pc.entries().size(), static_cast<std::size_t>(std::max(c.listed, 200)));
        if (c.added > 0) {
            // The first imported entry is the full path of s001.mem, placed right after the
            // entries already listed.
            EXPECT_EQ(pc.entries()[static_cast<std::size_t>(c.listed)], (folder() / "s001.mem").string());
        }
    }
}

TEST_F(ProfileCreatorTest, AddDropAndRemove)
{
    make_files(4);
    auto c = creator();
    // add takes names inside the folder and stores full paths; drop takes full paths as given and
    // returns true.
    c.add({ "s002.mem", "s004.mem" });
    EXPECT_TRUE(c.drop({ "/elsewhere/x.mem" }));
    EXPECT_EQ(c.entries(),
        (std::vector<std::string> {
            (folder() / "s002.mem").string(), (folder() / "s004.mem").string(), "/elsewhere/x.mem" }));
    // Indices 0 and 2 are removed and 7, which is out of range, is ignored, leaving only s004.mem.
    c.remove({ 2, 0, 7 });
    EXPECT_EQ(c.entries(), (std::vector<std::string> { (folder() / "s004.mem").string() }));

    // Dropping works while the list holds at most 200 entries.
    c.drop(std::vector<std::string>(199, "/x/a.mem"));
    EXPECT_TRUE(c.drop({ "/x/b.mem" }));
    EXPECT_FALSE(c.drop({ "/x/c.mem" }));
    EXPECT_EQ(c.entries().size(), 201u);
}

TEST_F(ProfileCreatorTest, ClearAllAsksAndOnlyYesEmpties)
{
    auto c = creator();
    c.clear_all();
    EXPECT_TRUE(prompter.prompts().empty()) << "an empty list asks nothing";
    c.drop({ "/x/a.mem" });
    // The answers are used one per clear_all: No and Cancel keep the single entry, and only Yes
    // empties the list.
    prompter.answer(Answer::No).answer(Answer::Cancel).answer(Answer::Yes);
    c.clear_all();
    c.clear_all();
    EXPECT_EQ(c.entries().size(), 1u);
    c.clear_all();
    EXPECT_TRUE(c.entries().empty());
    EXPECT_EQ(prompter.questions().front(), "Remove All mem files from this profile?");
    EXPECT_EQ(prompter.prompts().front().title, "Warning");
    EXPECT_TRUE(prompter.prompts().front().with_cancel);
}

TEST_F(ProfileCreatorTest, CleanUpDropsMissingFilesAndKeepsTheQuickKeyLine)
{
    make_files(2);
    auto c = creator();
    c.import_all();
    const auto all_there = c.entries();
    // clean_up returns how many entries it removed, so a list with every file present stays as it
    // was.
    EXPECT_EQ(c.clean_up(), 0);
    EXPECT_EQ(c.entries(), all_there);

    const std::string keys = "SYSQKEYS#:" + std::string(100, '1');
    // The quick-key line is not a file, yet clean_up keeps it; only the two missing paths are
    // removed.
    c.drop({ "/gone/x.mem", keys, "/gone/y.mem" });
    EXPECT_EQ(c.clean_up(), 2);
    auto expected = all_there;
    expected.push_back(keys);
    EXPECT_EQ(c.entries(), expected);
}

TEST_F(ProfileCreatorTest, OpenExistingAndSaveKeepsDataFolderAndQuickKeys)
{
    const std::string keys = "SYSQKEYS#:" + std::string(99, '1') + "0";
    const auto source = dir / "home.pfl";
    // Opening replaces old.mem. The blank entry is skipped, the quick-key line stays in the entry
    // list, and DATADIR goes to data_folder().
    test::write_bytes(source,
        join_crlf({ "KYN396 PRF V1.01", "/a/police.mem", "", "/a/fire.mem", "DATADIR#:/home/u/race", keys }));
    auto c = creator();
    c.drop({ "/x/old.mem" });
    prompter.open_file_answer(source.string());
    ASSERT_TRUE(c.open_existing());
    EXPECT_EQ(c.entries(), (std::vector<std::string> { "/a/police.mem", "/a/fire.mem", keys }));
    EXPECT_EQ(c.data_folder(), "/home/u/race");

    prompter.save_file_answer((dir / "copy").string());
    const auto saved = c.save();
    ASSERT_EQ(saved.status, SaveStatus::Saved);
    EXPECT_EQ(saved.path, (dir / "copy.pfl").string());
    const auto lines = *read_lines(dir / "copy.pfl");
    // 1 + 200 + 1 = 202 lines: the header, 200 entry slots with the keys as the third entry and
    // blanks after it, then DATADIR last.
    ASSERT_EQ(lines.size(), 1u + 200 + 1);
    EXPECT_EQ(lines[0], "KYN396 PRF V1.01");
    EXPECT_EQ(lines[3], keys);
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines.back(), "DATADIR#:/home/u/race");

    // Reading the file back separates the keys and the data folder from the list of systems.
    const auto back = read_profile_file(dir / "copy.pfl");
    EXPECT_EQ(back.contents.systems, (std::vector<std::string> { "/a/police.mem", "/a/fire.mem" }));
    EXPECT_EQ(back.contents.quick_keys, std::string(99, '1') + "0");
    EXPECT_EQ(back.contents.data_folder, "/home/u/race");
}

TEST_F(ProfileCreatorTest, AProfileWithoutADataFolderNamesTheCurrentOne)
{
    const auto source = dir / "bare.pfl";
    // The empty DATADIR entry makes save write the creator's own data folder instead.
    test::write_bytes(source, join_crlf({ "h", "/a/police.mem", "DATADIR#:" }));
    auto c = creator("/home/u/data");
    prompter.open_file_answer(source.string()).save_file_answer((dir / "out.pfl").string());
    ASSERT_TRUE(c.open_existing());
    ASSERT_EQ(c.save().status, SaveStatus::Saved);
    EXPECT_EQ(read_lines(dir / "out.pfl")->back(), "DATADIR#:/home/u/data");

    // A profile that cannot be read keeps the list.
    prompter.open_file_answer((dir / "none.pfl").string());
    EXPECT_FALSE(c.open_existing());
    EXPECT_EQ(c.entries(), (std::vector<std::string> { "/a/police.mem" }));
    EXPECT_EQ(prompter.messages().size(), 1u);
}

TEST_F(ProfileCreatorTest, CloseAsksToSaveAndStaysOpenWhenTheSaveDidNotHappen)
{
    auto c = creator();
    c.drop({ "/a/police.mem" });
    // No closes without saving; this question offers no Cancel.
    prompter.answer(Answer::No);
    EXPECT_TRUE(c.close());
    EXPECT_EQ(prompter.questions(), (std::vector<std::string> { "Save New Profile?" }));
    EXPECT_FALSE(prompter.prompts()[0].with_cancel);

    // Yes with a cancelled dialog, and later Yes with a blocked path, both leave the creator open;
    // only a written file lets close return true.
    prompter.answer(Answer::Yes).save_file_answer(std::nullopt);
    EXPECT_FALSE(c.close()) << "the dialog was cancelled: the list stays";

    const std::string blocked = (dir / "gone" / "x.pfl").string();
    prompter.answer(Answer::Yes).save_file_answer(blocked);
    EXPECT_FALSE(c.close());
    EXPECT_EQ(prompter.messages().back(),
        blocked + " NOT SAVED! Error while saving:2 Selected Path/Folder does not exist.");

    prompter.answer(Answer::Yes).save_file_answer((dir / "x.pfl").string());
    EXPECT_TRUE(c.close());
    EXPECT_TRUE(fs::exists(dir / "x.pfl"));
}

} // namespace
} // namespace kyn
