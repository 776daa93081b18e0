// The System Creator over a real workspace: the quick-save question before the open
// systems close, the new systems' work files, tables and nodes, and the remembered lists.
#include "browser/system_creator.h"
#include "core/file_io.h"
#include "core/text.h"
#include "core/work_file.h"
#include "core/workspace.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace kyn {
namespace {

using Answer = Prompter::Answer;

// Fixture: each case gets its own temporary folder with data and docs folders, a workspace holding
// its start tree, a scripted prompter, an in-memory settings store, and a quick-save callback
// whose calls are counted.
class SystemCreatorTest : public ::testing::Test {
protected:
    SystemCreatorTest()
        : ws(Folders::under(dir / "data", dir / "docs"))
    {
        // The folders are created first, so the start tree is built over folders that already
        // exist.
        ws.folders().create();
        ws.build_start_tree(false);
    }
    // Runs create_systems with a quick-save callback that counts each call in saves and returns
    // save_works, so a case can make the quick save fail and check how often it was tried.
    int create(const CreatorChoice& choice)
    {
        return create_systems(ws, prompter, store, choice, [this] {
            ++saves;
            return save_works;
        });
    }
    // Returns the captions of system n's group nodes in tree order; find(n) is dereferenced
    // unchecked, so n must be in the tree.
    std::vector<std::string> group_node_texts(int n) const
    {
        std::vector<std::string> texts;
        for (const auto& node : ws.tree().find(n)->groups)
            texts.push_back(node.text);
        return texts;
    }

    test::TempDir dir;
    Workspace ws;
    test::ScriptedPrompter prompter;
    MemorySettingsStore store;
    int saves = 0;
    bool save_works = true;
};

// One open system named Old is replaced by three new systems, and the answer No to the exit
// question means no quick save.
TEST_F(SystemCreatorTest, ThreeSystemsNamedFire)
{
    ws.system(1).params[param::name] = "Old";
    CreatorChoice choice;
    choice.name = "Fire";
    choice.groups = 2; // 3 groups
    choice.channels = 2; // 50 slots
    choice.systems = 2; // 3 systems
    // No declines the quick save, so the callback never runs (saves stays 0), yet creation still
    // goes ahead.
    prompter.answer(Answer::No);
    ASSERT_EQ(create(choice), 3);
    EXPECT_EQ(prompter.questions(), std::vector<std::string> { std::string(kExitQuestion) });
    EXPECT_EQ(saves, 0);

    ASSERT_EQ(ws.tree().systems().size(), 3U);
    // Systems 1 to 3 each take the name and the quick key from their number, so system 2 is named
    // Fire2 and gets key "2"; parameters 4, 5, 16 and 17 are checked by raw index.
    for (int k = 1; k <= 3; ++k) {
        const auto& p = ws.system(k).params;
        EXPECT_EQ(p[param::name], "Fire" + num(k));
        EXPECT_EQ(ws.tree().find(k)->text, "Fire" + num(k));
        EXPECT_EQ(p[param::quick_key], num(k));
        EXPECT_EQ(p[param::type], "0");
        EXPECT_EQ(p[param::kind], "1");
        EXPECT_EQ(p[param::group_keys], "1111111111");
        EXPECT_EQ(
            (std::array { p[4], p[5], p[16], p[17] }), (std::array<std::string, 4> { "2", "2", "0", "8" }));
    }
    EXPECT_EQ(group_node_texts(2), (std::vector<std::string> { "Group 2 1", "Group 2 2", "Group 2 3" }));
    // Group 3 is the last of the three groups made, so it is in use with key "3"; group 4 lies
    // past the count and stays unused.
    EXPECT_EQ(ws.system(2).groups[3][group_field::quick_key], "3");
    EXPECT_EQ(ws.system(2).groups[3][group_field::in_use], "1");
    EXPECT_EQ(ws.system(2).groups[4][group_field::in_use], "0");
    // The second item of the work file's first line holds the slot count; a missing file reads as
    // "", and the assertion then stops the case.
    const auto lines = split_lines(read_file(ws.work_file(3)).value_or(""));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(split_items(lines[0])[1], "50") << lines[0];
    // After creation the first new system is both current and loaded, so the group 1 grid already
    // shows its 50 slots.
    EXPECT_EQ(ws.current(), 1);
    EXPECT_EQ(ws.loaded(), 1);
    EXPECT_EQ(ws.grids().group(1).slots(), 50);
    EXPECT_EQ(remembered_creator_choice(store).groups, 2);
    EXPECT_EQ(remembered_creator_choice(store).channels, 2);
}

TEST_F(SystemCreatorTest, NoNameCancelAndAFailedQuickSaveCreateNothing)
{
    CreatorChoice choice;
    // A name of only spaces counts as missing: one message is shown and no question is asked.
    choice.name = "  ";
    EXPECT_EQ(create(choice), 0);
    EXPECT_EQ(prompter.messages(), std::vector<std::string> { std::string(kCreatorNameMissing) });
    EXPECT_TRUE(prompter.questions().empty()) << "the name is checked before anything is asked";

    choice.name = "Fire";
    prompter.answer(Answer::Cancel);
    EXPECT_EQ(create(choice), 0);
    EXPECT_EQ(ws.system(1).name(), "New System 1") << "Cancel keeps the open systems";

    // With the callback failing, Yes leads to one save attempt and no creation, and none of the
    // positions are written to the store.
    save_works = false;
    prompter.answer(Answer::Yes);
    EXPECT_EQ(create(choice), 0);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(ws.system(1).name(), "New System 1") << "a failed quick save stops the creation";
    EXPECT_TRUE(store.values().empty()) << "nothing remembered";

    save_works = true;
    prompter.answer(Answer::Yes);
    // saves is 2 because the failed attempt before was counted too; with systems left at its
    // default, one system is made.
    EXPECT_EQ(create(choice), 1);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(ws.system(1).name(), "Fire1");

    // With the tree cleared no system is open, so no question is put; all_answers_used shows that
    // every scripted answer was consumed.
    ws.tree().clear();
    EXPECT_EQ(create(choice), 1) << "with no system open nothing is asked";
    EXPECT_TRUE(prompter.all_answers_used());
}

TEST_F(SystemCreatorTest, KindsGroupLimitsAndQuickKeysFollowTheType)
{
    struct Case {
        int type;
        int group_position;
        const char* kind;
        int groups;
    };
    // The group count is the position plus one, cut to a limit for each type: type 0 with 98 gets
    // 20, type 8 with 14 gets 15 and type 12 with 98 gets 99.
    for (const Case& c : { Case { 0, 98, "1", 20 }, Case { 8, 14, "2", 15 }, Case { 12, 98, "3", 99 } }) {
        ws.tree().clear();
        CreatorChoice choice;
        choice.name = "T";
        choice.type = c.type;
        choice.groups = c.group_position;
        ASSERT_EQ(create(choice), 1);
        EXPECT_EQ(ws.system(1).params[param::kind], c.kind) << c.type;
        EXPECT_EQ(ws.system(1).params[param::type], num(c.type));
        EXPECT_EQ(ws.tree().find(1)->groups.size(), static_cast<std::size_t>(c.groups)) << c.type;
        EXPECT_EQ(ws.tree().find(1)->icon_type, c.type == 12 ? 12 : c.type);
    }
    // System 1 now holds the type 12 case from the last pass of the loop.
    EXPECT_EQ(ws.system(1).groups[10][group_field::quick_key], "0") << "group 10 gets no key";
    EXPECT_EQ(ws.system(1).groups[99][group_field::name], "Group 1 99");
}

TEST(SystemCreatorRules, TotalCaptionAndRememberedPositions)
{
    struct Case {
        int type, groups, channels;
        int total;
        bool warning;
    };
    // The same type and groups give different totals for channel positions 1 and 2: type 3 with 9
    // gives 200 without a warning and 500 with one.
    for (const Case& c : { Case { 0, 19, 4, 4000, false }, Case { 3, 9, 1, 200, false },
             Case { 3, 9, 2, 500, true }, Case { 12, 0, 4, 200, false } }) {
        CreatorChoice choice;
        choice.type = c.type;
        choice.groups = c.groups;
        choice.channels = c.channels;
        EXPECT_EQ(creator_total(choice).channels, c.total);
        EXPECT_EQ(creator_total(choice).warning, c.warning) << c.type << " " << c.total;
    }
    EXPECT_EQ(channels_caption(1), "Channels/Group");
    EXPECT_EQ(channels_caption(2), "ID's/Group");

    MemorySettingsStore store;
    // An empty store yields the default positions: 9 for groups and 1 for channels.
    EXPECT_EQ(remembered_creator_choice(store).groups, 9);
    EXPECT_EQ(remembered_creator_choice(store).channels, 1);
    // One stored value lies outside the type list and another is not a number; both fall back to
    // defaults, while the group position 98 is kept.
    write_setting(store, "f_newsys1", "13");
    write_setting(store, "f_newsys3", "x");
    write_setting(store, "f_newsys2", "98");
    const CreatorChoice stored = remembered_creator_choice(store);
    EXPECT_EQ(stored.type, 0) << "APCO 25 is not in the list";
    EXPECT_EQ(stored.channels, 1);
    EXPECT_EQ(stored.groups, 98);
    EXPECT_EQ(stored.systems, 0);
}

} // namespace
} // namespace kyn
