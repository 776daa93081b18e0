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

// Each test gets its own options, an in-memory settings store and a workspace whose folders are
// never created.
class SoftwareSetupTest : public ::testing::Test {
protected:
    // The window works on copies. Only `ok` writes back to the options, the store or the
    // workspace. The first path is where the data-folder browse starts.
    SoftwareSetup open() { return SoftwareSetup(options, store, "/docs/KYN230E", "/docs/UASD"); }

    SoftwareOptions options;
    MemorySettingsStore store;
    Workspace ws { Folders::under("/nowhere/data", "/nowhere/docs") };
};

TEST_F(SoftwareSetupTest, TableHoldsEveryOptionOnceWithItsDefault)
{
    // Every row's option number must be new to the set.
    std::set<int> seen;
    for (const auto& row : kOptionRows)
        EXPECT_TRUE(seen.insert(soft_option_number(row.option)).second) << soft_option_number(row.option);
    // Nineteen distinct numbers, the highest of them 18.
    EXPECT_EQ(seen.size(), 19u);
    EXPECT_EQ(*seen.rbegin(), 18);
    const SoftwareSetup setup = open();
    for (const auto& row : kOptionRows) {
        // FirmwareCheck is left out of the default comparison because it opens unticked whatever
        // its default.
        if (row.option != SoftOption::FirmwareCheck) {
            EXPECT_EQ(setup.ticked(row.option), default_soft_option(soft_option_number(row.option)))
                << soft_option_number(row.option);
        }
    }
    EXPECT_FALSE(setup.ticked(SoftOption::FirmwareCheck)) << "not offered in this edition";
}

TEST_F(SoftwareSetupTest, TickingOneOfAPairGreysTheOtherUntilUnticked)
{
    using O = SoftOption;
    struct Case {
        SoftOption a, b;
    };
    // Each pair appears both ways round, so either member must grey out the other.
    for (const auto& [a, b] :
        { Case { O::FreqEnterToName, O::FreqEnterToTone }, Case { O::FreqEnterToTone, O::FreqEnterToName },
            Case { O::NameEnterToTone, O::NameEnterToNextLine },
            Case { O::NameEnterToNextLine, O::NameEnterToTone }, Case { O::ToneAutoEdit, O::ToneSuggestions },
            Case { O::ToneSuggestions, O::ToneAutoEdit } }) {
        SCOPED_TRACE(soft_option_number(a));
        options = SoftwareOptions();
        options.set(O::ToneAutoEdit, false); // on by default, it would grey its partner out
        SoftwareSetup setup = open();
        ASSERT_TRUE(setup.enabled(a) && setup.enabled(b));
        setup.set_ticked(a, true);
        EXPECT_TRUE(setup.ticked(a));
        EXPECT_FALSE(setup.ticked(b));
        EXPECT_FALSE(setup.enabled(b));
        EXPECT_TRUE(setup.enabled(a));
        setup.set_ticked(a, false);
        EXPECT_TRUE(setup.enabled(b)) << "unticking frees the partner";
    }
}

// When both options of a pair are stored as ticked, the first of the pair stays ticked. The second
// opens unticked and greyed out.
TEST_F(SoftwareSetupTest, OpeningWithBothOfAPairStoredKeepsTheFirst)
{
    options.set(SoftOption::ToneAutoEdit, true);
    options.set(SoftOption::ToneSuggestions, true);
    options.set(SoftOption::FreqEnterToName, true);
    options.set(SoftOption::FreqEnterToTone, true);
    const SoftwareSetup setup = open();
    EXPECT_TRUE(setup.ticked(SoftOption::ToneAutoEdit));
    EXPECT_FALSE(setup.ticked(SoftOption::ToneSuggestions));
    EXPECT_FALSE(setup.enabled(SoftOption::ToneSuggestions));
    EXPECT_TRUE(setup.ticked(SoftOption::FreqEnterToName));
    EXPECT_FALSE(setup.ticked(SoftOption::FreqEnterToTone));
}

TEST_F(SoftwareSetupTest, OkCommitsTicksLoadLastAndTheFolderAtOnce)
{
    options.set_by_number(60, true);
    options.set(SoftOption::FirmwareCheck, true);
    SoftwareSetup setup = open();
    setup.set_ticked(SoftOption::AutoTabsPerRow, true);
    setup.set_ticked(SoftOption::NameSuggestions, false);
    setup.set_load_last(true);
    test::ScriptedPrompter prompter;
    prompter.folder_answer("/srv/files");
    EXPECT_TRUE(setup.browse_data_folder(prompter));
    EXPECT_EQ(prompter.prompts()[0].text, "Choose a folder:");
    EXPECT_EQ(prompter.prompts()[0].folder, "/docs/KYN230E");
    EXPECT_EQ(ws.user_data_folder(), ws.folders().user_data) << "nothing changes before Ok";
    EXPECT_FALSE(store.value("", "loadlast"));

    // `ok` writes the ticks to the options, "loadlast" and "datadir" to the store, and the folder
    // to the workspace, all at once.
    setup.ok(options, store, ws);
    EXPECT_TRUE(options[SoftOption::AutoTabsPerRow]);
    EXPECT_FALSE(options[SoftOption::NameSuggestions]);
    EXPECT_FALSE(options[SoftOption::FirmwareCheck]);
    EXPECT_TRUE(options.by_number(60)) << "options past 18 are kept as read";
    EXPECT_EQ(read_setting(store, "loadlast", "0"), "1");
    EXPECT_EQ(read_setting(store, "datadir", ""), "/srv/files");
    EXPECT_EQ(ws.user_data_folder(), "/srv/files");
}

TEST_F(SoftwareSetupTest, ClosingWithoutOkChangesNothing)
{
    write_setting(store, "loadlast", "1");
    // Snapshot of every option value, compared after the window is gone.
    const auto before = options.values();
    {
        // The inner block destroys the setup without calling `ok`, so its changes must be dropped.
        SoftwareSetup setup = open();
        EXPECT_TRUE(setup.load_last());
        setup.set_ticked(SoftOption::FreqEnterToName, true);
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
    // Two answers are queued: a cancel first, then a folder.
    prompter.folder_answer(std::nullopt).folder_answer("/srv/other");
    // A cancelled browse returns false and stores nothing.
    EXPECT_FALSE(choice.browse(prompter));
    EXPECT_FALSE(store.value("", "datadir"));
    // With no `ok` step here, a chosen folder takes effect in the workspace and the store at once.
    EXPECT_TRUE(choice.browse(prompter));
    EXPECT_EQ(ws.user_data_folder(), "/srv/other");
    EXPECT_EQ(read_setting(store, "datadir", ""), "/srv/other");
}

} // namespace
} // namespace kyn
