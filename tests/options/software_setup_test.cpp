// The Software Setup window's values without a window: opening, the exclusions, "Ok"
// and what closing without it leaves, and the default folder choice.
#include "core/settings.h"
#include "core/workspace.h"
#include "options/software_setup.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <set>

namespace kyn {
namespace {

class SoftwareSetupTest : public ::testing::Test {
protected:
    SoftwareSetup open() { return SoftwareSetup(options, store, "/docs/KYN230E", "/docs/UASD"); }

    SoftwareOptions options;
    MemorySettingsStore store;
    Workspace ws { Folders::under("/nowhere/data", "/nowhere/docs") };
};

TEST_F(SoftwareSetupTest, TableHoldsEveryOptionOnceWithItsDefault)
{
    std::set<int> seen;
    for (const auto& row : kOptionRows)
        EXPECT_TRUE(seen.insert(row.option).second) << row.option;
    EXPECT_EQ(seen.size(), 19u);
    EXPECT_EQ(*seen.rbegin(), 18);
    const SoftwareSetup setup = open();
    for (int i = 0; i <= 17; ++i)
        EXPECT_EQ(setup.ticked(i), default_soft_option(i)) << i;
    EXPECT_FALSE(setup.ticked(18)) << "not offered in this edition";
}

TEST_F(SoftwareSetupTest, TickingOneOfAPairGreysTheOtherUntilUnticked)
{
    struct Case {
        int a, b;
    };
    for (const auto& [a, b] :
        { Case { 0, 16 }, Case { 16, 0 }, Case { 2, 3 }, Case { 3, 2 }, Case { 11, 15 }, Case { 15, 11 } }) {
        options = SoftwareOptions();
        options.set(11, false); // 11 is on by default and would grey 15 out
        SoftwareSetup setup = open();
        ASSERT_TRUE(setup.enabled(a) && setup.enabled(b)) << a;
        setup.set_ticked(a, true);
        EXPECT_TRUE(setup.ticked(a)) << a;
        EXPECT_FALSE(setup.ticked(b)) << a;
        EXPECT_FALSE(setup.enabled(b)) << a;
        EXPECT_TRUE(setup.enabled(a)) << a;
        setup.set_ticked(a, false);
        EXPECT_TRUE(setup.enabled(b)) << "unticking " << a << " frees its partner";
    }
}

TEST_F(SoftwareSetupTest, OpeningWithBothOfAPairStoredKeepsTheFirst)
{
    options.set(11, true);
    options.set(15, true);
    options.set(0, true);
    options.set(16, true);
    const SoftwareSetup setup = open();
    EXPECT_TRUE(setup.ticked(11));
    EXPECT_FALSE(setup.ticked(15));
    EXPECT_FALSE(setup.enabled(15));
    EXPECT_TRUE(setup.ticked(0));
    EXPECT_FALSE(setup.ticked(16));
}

TEST_F(SoftwareSetupTest, OkCommitsTicksLoadLastAndTheFolderAtOnce)
{
    options.set(60, true);
    options.set(18, true);
    SoftwareSetup setup = open();
    setup.set_ticked(17, true);
    setup.set_ticked(6, false);
    setup.set_load_last(true);
    test::ScriptedPrompter prompter;
    prompter.folder_answer("/srv/files");
    EXPECT_TRUE(setup.browse_data_folder(prompter));
    EXPECT_EQ(prompter.prompts()[0].text, "Choose a folder:");
    EXPECT_EQ(prompter.prompts()[0].folder, "/docs/KYN230E");
    EXPECT_EQ(ws.user_data_folder(), ws.folders().user_data) << "nothing changes before Ok";
    EXPECT_FALSE(store.value("", "loadlast"));

    setup.ok(options, store, ws);
    EXPECT_TRUE(options[17]);
    EXPECT_FALSE(options[6]);
    EXPECT_FALSE(options[18]);
    EXPECT_TRUE(options[60]) << "options past 18 are kept as read";
    EXPECT_EQ(read_setting(store, "loadlast", "0"), "1");
    EXPECT_EQ(read_setting(store, "datadir", ""), "/srv/files");
    EXPECT_EQ(ws.user_data_folder(), "/srv/files");
}

TEST_F(SoftwareSetupTest, ClosingWithoutOkChangesNothing)
{
    write_setting(store, "loadlast", "1");
    const auto before = options.values();
    {
        SoftwareSetup setup = open();
        EXPECT_TRUE(setup.load_last());
        setup.set_ticked(0, true);
        setup.set_load_last(false);
    }
    EXPECT_EQ(options.values(), before);
    EXPECT_EQ(read_setting(store, "loadlast", "0"), "1");
}

TEST_F(SoftwareSetupTest, DefaultFolderChoiceTakesTheFolderAtOnce)
{
    DefaultFolderChoice choice(ws, store);
    EXPECT_EQ(choice.folder(), ws.folders().user_data.string());
    test::ScriptedPrompter prompter;
    prompter.folder_answer(std::nullopt).folder_answer("/srv/other");
    EXPECT_FALSE(choice.browse(prompter));
    EXPECT_FALSE(store.value("", "datadir"));
    EXPECT_TRUE(choice.browse(prompter));
    EXPECT_EQ(ws.user_data_folder(), "/srv/other");
    EXPECT_EQ(read_setting(store, "datadir", ""), "/srv/other");
}

} // namespace
} // namespace kyn
