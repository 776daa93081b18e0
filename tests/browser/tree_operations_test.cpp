// The tree operations over a real workspace: work files and system files in a
// temporary folder, questions answered by the scripted prompter.
#include "browser/tree_operations.h"
#include "core/file_io.h"
#include "core/system_file_commands.h"
#include "core/text.h"
#include "core/work_file.h"
#include "core/workspace.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace kyn {
namespace {

namespace fs = std::filesystem;
using test::ScriptedPrompter;
using Answer = Prompter::Answer;

// Fixture: TreeOperations runs over a real workspace and real SystemFileCommands in a temporary
// folder. files and ops are declared after ws, prompter, clock and settings, which they take by
// reference, so those members are constructed first.
class TreeOperationsTest : public ::testing::Test {
protected:
    TreeOperationsTest()
        : ws(Folders::under(dir / "data", dir / "docs"))
    {
        ws.folders().create();
        ws.build_start_tree(false);
    }

    // Adds a system of the given kind and checks it got a positive index; a given name is written
    // to both the parameter and the tree node, because these are separate strings that the cases
    // compare.
    int new_system(SystemKind kind, const std::string& name = {})
    {
        const int n = ws.new_system(kind);
        EXPECT_GT(n, 0);
        if (!name.empty()) {
            ws.system(n).params[param::name] = name;
            ws.tree().find(n)->text = name;
        }
        return n;
    }
    // These helpers fail the case when the click reports a failed write, since the ASSERT returns
    // from the void helper.
    void click_group(int n, int g) { ASSERT_FALSE(ws.click(group_key(n, g)).failed_write); }
    void click_system(int n) { ASSERT_FALSE(ws.click(system_key(n)).failed_write); }
    std::vector<int> group_nodes(int n) const
    {
        std::vector<int> groups;
        for (const auto& node : ws.tree().find(n)->groups)
            groups.push_back(node.group);
        return groups;
    }
    // Reads field f of group g of system n by index, with no bounds check.
    std::string field(int n, int g, int f) const
    {
        return ws.system(n).groups[static_cast<std::size_t>(g)][static_cast<std::size_t>(f)];
    }
    // A missing work file reads as "<missing>", so it differs from any real work text.
    std::string work_text(int n) const { return read_file(ws.work_file(n)).value_or("<missing>"); }
    // Counts the subfolders of the backup folder that hold something; empty subfolders and plain
    // files are not counted.
    std::size_t backup_sets() const
    {
        std::size_t sets = 0;
        for (const auto& entry : fs::directory_iterator(ws.folders().backup))
            sets += entry.is_directory() && !fs::is_empty(entry.path());
        return sets;
    }
    /// A system file name no save can write: its folder is a plain file.
    std::string unwritable_file()
    {
        test::write_bytes(dir / "blocker", "not a folder");
        // The path needs dir/blocker to be a folder, but it is a plain file, so creating it fails.
        return (dir / "blocker" / "system.mem").string();
    }

    test::TempDir dir;
    Workspace ws;
    ScriptedPrompter prompter;
    SystemClock clock;
    MemorySettingsStore settings;
    SystemFileCommands files { ws, prompter, clock };
    TreeOperations ops { ws, prompter, files, settings };
};

TEST(GroupPaste, TypeTable)
{
    struct Case {
        int source, target;
        bool allowed;
    };
    // The table is not symmetric in general: 1 into 0 is refused while 0 into 0 is allowed, 0 into
    // 11 is refused while 11 into 11 is allowed, and target 12 accepts both 0 and 9.
    for (auto c : { Case { 0, 0, true }, Case { 1, 0, false }, Case { 12, 0, false }, Case { 2, 1, true },
             Case { 3, 2, false }, Case { 0, 3, false }, Case { 7, 3, true }, Case { 3, 7, true },
             Case { 8, 7, false }, Case { 10, 8, true }, Case { 11, 10, false }, Case { 11, 11, true },
             Case { 0, 11, false }, Case { 0, 12, true }, Case { 9, 12, true }, Case { 11, 13, true } })
        EXPECT_EQ(group_paste_allowed(c.source, c.target), c.allowed) << c.source << " into " << c.target;
}

TEST(QuickKeyOrder, KeypadPutsKeyZeroAfterNineInEveryDecade)
{
    const auto keypad = quick_key_sequence(QuickKeyOrder::Keypad);
    ASSERT_EQ(keypad.size(), 100u);
    // Parameter 2 holds the scanner key + 1: keys 1..9, 0, 11..19, 10, 21 ...
    EXPECT_EQ(std::vector<int>(keypad.begin(), keypad.begin() + 12),
        (std::vector<int> { 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 12, 13 }));
    // Entry 19 is stored value 11, which is key 10, placed after keys 11 to 19; in the same way
    // the last entry, 91, is key 90 placed after 91 to 99.
    EXPECT_EQ(keypad[19], 11);
    EXPECT_EQ(keypad.back(), 91);
    const auto ascending = quick_key_sequence(QuickKeyOrder::Ascending);
    EXPECT_EQ(ascending.front(), 1);
    EXPECT_EQ(ascending.back(), 100);
}

// The start system holds groups 1 to 10, so the first free position is 11; the new group gets a
// name, a node, a visible tab with its caption, a raised in-use count and a pending refresh.
TEST_F(TreeOperationsTest, AddGroupTakesTheFreeGroupUntilTheLastOneOffered)
{
    click_system(1);
    EXPECT_EQ(ops.add_group(), 11);
    EXPECT_EQ(field(1, 11, group_field::name), "New Group11");
    EXPECT_EQ(field(1, 11, group_field::in_use), "1");
    EXPECT_EQ(ws.tree().find(1)->find_group(11)->text, "New Group11");
    EXPECT_TRUE(ws.grids().tab_visible(11));
    EXPECT_EQ(ws.grids().tab_caption(11), "New Group11");
    EXPECT_EQ(ws.grids().groups_in_use(), 11);
    EXPECT_TRUE(ws.refresh_pending());

    // A gap is filled first; with 1..20 present nothing happens.
    ws.tree().find(1)->groups.erase(ws.tree().find(1)->groups.begin() + 2);
    EXPECT_EQ(ops.add_group(), 3);
    for (int g = 12; g <= 20; ++g)
        EXPECT_EQ(ops.add_group(), g);
    EXPECT_EQ(ops.add_group(), 0);
    EXPECT_EQ(group_nodes(1).size(), 20u);

    // The new group is written with the loaded system.
    ws.grids().group(20).set_cell(1, 1, "155.1000");
    ASSERT_TRUE(ws.store_loaded());
    EXPECT_NE(work_text(1).find("155.1000"), std::string::npos);

    // A race system takes groups up to 98; the loop ends at the first 0, and tab 99 stays hidden.
    const int race = new_system(SystemKind::Race);
    click_system(race);
    int last = 0;
    while (const int g = ops.add_group())
        last = g;
    EXPECT_EQ(last, 98);
    EXPECT_EQ(group_nodes(race).size(), 98u);
    EXPECT_FALSE(ws.grids().tab_visible(99));
}

TEST_F(TreeOperationsTest, DeleteGroupAsksAndOnlyForAGroupNode)
{
    click_system(1);
    // With a system node selected, delete_group returns false without any prompt.
    EXPECT_FALSE(ops.delete_group());
    EXPECT_TRUE(prompter.prompts().empty());

    click_group(1, 4);
    ws.grids().group(4).set_cell(2, 1, "151.8125");
    ws.system(1).groups[4][group_field::lockout] = "1";
    // No leaves the group in use and keeps its grid data.
    prompter.answer(Answer::No);
    EXPECT_FALSE(ops.delete_group());
    EXPECT_EQ(field(1, 4, group_field::in_use), "1");
    EXPECT_EQ(ws.grids().group(4).cell(2, 1), "151.8125");

    prompter.answer(Answer::Yes);
    EXPECT_TRUE(ops.delete_group());
    ASSERT_EQ(prompter.prompts().size(), 2u);
    const auto& q = prompter.prompts()[1];
    EXPECT_EQ(q.text, "Data in group will be lost. Are you sure?");
    EXPECT_EQ(q.title, "Delete Group?");
    EXPECT_EQ(q.icon, Prompter::Icon::Error);
    EXPECT_FALSE(q.with_cancel);
    // Yes clears the in-use and lockout fields to "0", hides the tab, removes the node and empties
    // the grid.
    EXPECT_EQ(field(1, 4, group_field::in_use), "0");
    EXPECT_EQ(field(1, 4, group_field::lockout), "0");
    EXPECT_FALSE(ws.grids().tab_visible(4));
    EXPECT_EQ(ws.tree().find(1)->find_group(4), nullptr);
    EXPECT_EQ(ws.grids().group(4).cell(2, 1), "");
    // Its place is free for the next group.
    EXPECT_EQ(ops.add_group(), 4);
}

TEST_F(TreeOperationsTest, CopiedGroupPastesIntoEveryCompatibleSystemAgainAndAgain)
{
    // Group 2 is widened to 30 slots and given data in row 25, so the paste has to carry the slot
    // count as well as the cells.
    click_group(1, 2);
    ws.grids().group(2).set_slots(30);
    ws.grids().group(2).set_cell(25, 1, "462.5625");
    ws.grids().group(2).set_cell(25, 2, "Pit crew");
    ws.system(1).groups[2][group_field::name] = "Pits";
    ws.system(1).groups[2][group_field::quick_key] = "7";
    ASSERT_TRUE(ops.copy_group());

    const int other = new_system(SystemKind::Conventional);
    click_system(other);
    // Each paste takes the next free position, 11 and then 12, and copies slots, cells, name,
    // quick key and the in-use flag.
    EXPECT_EQ(ops.paste_group(), 11);
    EXPECT_EQ(ops.paste_group(), 12) << "the copied group stays for further pastes";
    EXPECT_EQ(ws.grids().group(11).slots(), 30);
    EXPECT_EQ(ws.grids().group(11).cell(25, 2), "Pit crew");
    EXPECT_EQ(field(other, 11, group_field::name), "Pits");
    EXPECT_EQ(field(other, 11, group_field::quick_key), "7");
    EXPECT_EQ(field(other, 11, group_field::in_use), "1");
    EXPECT_EQ(ws.tree().find(other)->find_group(12)->text, "Pits");
    EXPECT_EQ(ws.grids().tab_caption(12), "Pits");
    ASSERT_TRUE(ws.store_loaded());
    // After store_loaded the pasted row appears in the work file as quoted, comma-separated
    // fields.
    EXPECT_NE(work_text(other).find("\"462.5625\",\"Pit crew\""), std::string::npos);

    const int race = new_system(SystemKind::Race);
    click_system(race);
    // In the new race system the first free position is 6, and the paste goes there without any
    // message.
    EXPECT_EQ(ops.paste_group(), 6);
    EXPECT_EQ(ws.grids().group(6).cell(25, 1), "462.5625");
    EXPECT_TRUE(prompter.messages().empty());
}

TEST_F(TreeOperationsTest, PasteGroupIsRefusedBetweenTypesAndLayouts)
{
    click_group(1, 1);
    ws.grids().group(1).set_cell(1, 1, "151.8125");
    ASSERT_TRUE(ops.copy_group());

    // A Motorola Type 2 system; then a P25 system, which takes any type of group but
    // holds talk groups, not channels.
    const int motorola = new_system(SystemKind::Trunked);
    ASSERT_EQ(ws.system(motorola).params[param::type], "3");
    const int p25 = new_system(SystemKind::Trunked);
    ws.system(p25).params[param::type] = "13";
    // For both systems the paste returns 0, the node list and group 11 stay unchanged, and each
    // refusal shows the same message once.
    for (const int n : { motorola, p25 }) {
        click_system(n);
        const auto groups = group_nodes(n);
        EXPECT_EQ(ops.paste_group(), 0) << n;
        EXPECT_EQ(group_nodes(n), groups);
        EXPECT_EQ(field(n, 11, group_field::in_use), "0");
        EXPECT_FALSE(ws.grids().tab_visible(11));
    }
    EXPECT_EQ(
        prompter.messages(), std::vector<std::string>(2, "Can't paste group, system type is different."));
}

TEST_F(TreeOperationsTest, PasteSystemCopiesTheStoredSystemOncePerCopy)
{
    auto& s = ws.system(1);
    // Fields 12 to 20 get distinct values, so the checks below show that 1 to 17 are copied and 18
    // is left empty.
    for (int f = 12; f <= 20; ++f)
        s.params[static_cast<std::size_t>(f)] = "p" + num(f);
    s.params[param::group_keys] = "1212121212";
    s.trunk[5] = "t5";
    s.trunk_freqs[200] = { "", "851.0125", "1", "x", "four", "five" };
    s.file_name = (dir / "source.mem").string();
    ws.system(1).groups[3][group_field::quick_key] = "4";
    // Group 3's grid edit is not yet written when copy_system runs, yet it shows up in the pasted
    // copy's work file.
    ws.grids().group(3).set_cell(1, 1, "151.8125"); // not yet in the work file
    click_system(1);
    ASSERT_EQ(ops.copy_system(), 1);

    const int other = new_system(SystemKind::Conventional);
    click_group(other, 1);
    ws.grids().group(1).set_cell(1, 1, "460.0250"); // the loaded system's edit

    // The copy gets the next free index, 3; before that, the other system's pending grid edit is
    // written to its own work file.
    const int n = ops.paste_system();
    ASSERT_EQ(n, 3);
    EXPECT_NE(work_text(other).find("460.0250"), std::string::npos) << "the loaded system was written first";
    EXPECT_EQ(work_text(n), work_text(1));
    EXPECT_NE(work_text(n).find("151.8125"), std::string::npos);
    const auto& copy = ws.system(n);
    EXPECT_EQ(copy.name(), "New System 1");
    for (int f = 1; f <= 17; ++f)
        EXPECT_EQ(copy.params[static_cast<std::size_t>(f)], s.params[static_cast<std::size_t>(f)]) << f;
    EXPECT_EQ(copy.params[18], "");
    EXPECT_EQ(copy.trunk[5], "t5");
    EXPECT_EQ(copy.trunk_freqs[200][1], "851.0125");
    EXPECT_EQ(copy.trunk_freqs[200][3], "x");
    EXPECT_EQ(copy.trunk_freqs[200][4], "") << "fields 4 and 5 of the trunk rows are not copied";
    EXPECT_EQ(field(n, 3, group_field::quick_key), "4");
    // The copy has no file name of its own and becomes current and loaded, keeping the source's
    // name and its ten group nodes.
    EXPECT_EQ(copy.file_name, "");
    EXPECT_EQ(ws.current(), n);
    EXPECT_EQ(ws.loaded(), n);
    EXPECT_EQ(ws.grids().group(3).cell(1, 1), "151.8125");
    EXPECT_EQ(ws.tree().find(n)->text, "New System 1");
    EXPECT_EQ(group_nodes(n).size(), 10u);

    EXPECT_EQ(ops.paste_system(), 0) << "one paste per copy";
    EXPECT_EQ(ws.tree().systems().size(), 3u);

    // Without a file of its own the copy is saved under its name.
    const SaveOutcome saved = files.save_system();
    EXPECT_EQ(saved.status, SaveStatus::Saved);
    EXPECT_EQ(saved.path, (ws.user_data_folder() / "New System 1.mem").string());
}

TEST_F(TreeOperationsTest, PasteSystemOfAClosedSystemPastesNothing)
{
    const int two = new_system(SystemKind::Conventional);
    // Closing the copied system clears copied_system to 0, so paste_system has nothing left to
    // paste.
    ASSERT_EQ(ops.copy_system(), two);
    prompter.answer(Answer::No);
    ASSERT_TRUE(ops.close_system());
    EXPECT_EQ(ws.copied_system(), 0);
    EXPECT_EQ(ops.paste_system(), 0);
    EXPECT_EQ(ws.tree().systems().size(), 1u);
}

TEST_F(TreeOperationsTest, CloseSystemCancelledChangesNothingButLeavesABackupSet)
{
    const int two = new_system(SystemKind::Conventional);
    // Cancel keeps the system open and current with its work file, but one non-empty backup set
    // still remains.
    prompter.answer(Answer::Cancel);
    EXPECT_FALSE(ops.close_system());
    const auto& q = prompter.prompts().at(0);
    EXPECT_EQ(q.text, "Save data?");
    EXPECT_EQ(q.title, "Warning");
    EXPECT_EQ(q.icon, Prompter::Icon::Error);
    EXPECT_TRUE(q.with_cancel);
    EXPECT_TRUE(ws.tree().contains(two));
    EXPECT_EQ(ws.current(), two);
    EXPECT_TRUE(fs::exists(ws.work_file(two)));
    EXPECT_EQ(backup_sets(), 1u);
}

TEST_F(TreeOperationsTest, CloseSystemSavesOnYesAndStaysOpenWhenTheSaveFails)
{
    const int two = new_system(SystemKind::Conventional, "Metro");
    // The save goes to a path that cannot be created, so Yes ends in a NOT SAVED! message and the
    // system stays open with its work file.
    ws.system(two).file_name = unwritable_file();
    prompter.answer(Answer::Yes);
    EXPECT_FALSE(ops.close_system());
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_NE(prompter.messages()[0].find("NOT SAVED!"), std::string::npos);
    EXPECT_TRUE(ws.tree().contains(two));
    EXPECT_TRUE(fs::exists(ws.work_file(two)));

    // With a writable file name the close saves the file, deletes the work file, clears the name
    // and returns to system 1 as current and loaded with a System node selected.
    ws.system(two).file_name = (dir / "metro.mem").string();
    prompter.answer(Answer::Yes);
    EXPECT_TRUE(ops.close_system());
    EXPECT_TRUE(fs::exists(dir / "metro.mem"));
    EXPECT_FALSE(ws.tree().contains(two));
    EXPECT_FALSE(fs::exists(ws.work_file(two)));
    EXPECT_EQ(ws.system(two).name(), "");
    EXPECT_EQ(ws.current(), 1);
    EXPECT_EQ(ws.loaded(), 1);
    EXPECT_EQ(ws.category(), NodeCategory::System);
}

TEST_F(TreeOperationsTest, ClosingTheLastSystemLeavesNoneCurrent)
{
    const int two = new_system(SystemKind::Conventional);
    ws.grids().group(1).set_cell(1, 1, "151.8125");
    // Clicking system 1 writes system 2's grid edit to its work file, so the edit can be reloaded
    // after system 1 closes.
    click_system(1); // system 2's edit goes to its work file
    prompter.answer(Answer::No).answer(Answer::No);
    EXPECT_TRUE(ops.close_system());
    // Closing the current system 1 makes system 2 current, and its grid again shows the edit from
    // its work file.
    EXPECT_EQ(ws.current(), two);
    EXPECT_EQ(ws.grids().group(1).cell(1, 1), "151.8125");
    EXPECT_TRUE(ops.close_system());
    EXPECT_TRUE(ws.tree().systems().empty());
    EXPECT_EQ(ws.current(), 0);
    EXPECT_EQ(ws.loaded(), 0);
    EXPECT_EQ(ws.grids().group(1).cell(1, 1), "");
    EXPECT_FALSE(ops.close_system()) << "nothing happens without a current system";
    // With every system closed, index 1 is free again for the next new system.
    EXPECT_EQ(ws.new_system(SystemKind::Conventional), 1);
}

TEST_F(TreeOperationsTest, CloseAllSystemsStopsOnCancelAndOnAFailedQuickSave)
{
    const int two = new_system(SystemKind::Conventional);
    prompter.answer(Answer::Cancel);
    EXPECT_FALSE(ops.close_all_systems());
    EXPECT_EQ(prompter.prompts().at(0).text, "Quick Save System Files First?");
    EXPECT_EQ(prompter.prompts().at(0).title, "Warning");
    EXPECT_TRUE(prompter.prompts().at(0).with_cancel);

    // Yes leads to a quick save that fails on the unwritable path, so close_all_systems stops:
    // both systems stay with their work files and names.
    ws.system(two).file_name = unwritable_file();
    prompter.answer(Answer::Yes);
    EXPECT_FALSE(ops.close_all_systems());
    EXPECT_EQ(ws.tree().systems().size(), 2u);
    EXPECT_TRUE(fs::exists(ws.work_file(two)));
    EXPECT_EQ(ws.system(two).name(), "New System 2");
}

TEST_F(TreeOperationsTest, CloseAllSystemsEmptiesTheWorkspaceAndReturnsToTheStoredFolder)
{
    struct Case {
        std::string datadir;
        fs::path folder;
    };
    for (const auto& c : { Case { "", ws.folders().closed_data }, Case { "/srv/scanner", "/srv/scanner" } }) {
        // A stored datadir loses its last character on return: "/srv/scannerx" brings the user
        // data folder back to "/srv/scanner"; without the setting it goes back to the closed-data
        // folder.
        if (!c.datadir.empty())
            settings.set_value("", "datadir", c.datadir + "x");
        // build_start_tree(true) adds the configuration node, which close_all_systems also
        // removes.
        ws.build_start_tree(true);
        const int two = new_system(SystemKind::Race);
        ws.set_profile("/home/u/race.pfl");
        ws.set_user_data_folder(dir / "profile");
        prompter.answer(Answer::No);
        EXPECT_TRUE(ops.close_all_systems());
        EXPECT_TRUE(ws.tree().empty()) << "the configuration node goes too";
        EXPECT_FALSE(fs::exists(ws.work_file(two)));
        EXPECT_EQ(ws.system(two).name(), "");
        EXPECT_EQ(ws.system(1).name(), "");
        EXPECT_EQ(ws.current(), 0);
        EXPECT_EQ(ws.loaded(), 0);
        EXPECT_EQ(ws.profile(), "");
        EXPECT_EQ(ws.user_data_folder(), c.folder);
    }
}

TEST_F(TreeOperationsTest, SortByNameKeepsNewSystemsInPlace)
{
    new_system(SystemKind::Conventional, "police");
    new_system(SystemKind::Conventional, "Fire");
    ops.sort_by_name();
    // The order ignores case: "Fire" (3), "New System 1" (1), "police" (2); a system added later
    // goes into its sorted place, between 1 and 2.
    EXPECT_EQ(ws.tree().systems_in_tree_order(), (std::vector<int> { 3, 1, 2 }));
    EXPECT_EQ(new_system(SystemKind::Conventional), 4); // "New System 4"
    EXPECT_EQ(ws.tree().systems_in_tree_order(), (std::vector<int> { 3, 1, 4, 2 }));
}

TEST_F(TreeOperationsTest, SortByQuickKeyAscendingAndKeypad)
{
    struct Sys {
        const char* name;
        const char* key; // parameter 2: scanner key + 1
    };
    ws.system(1).params[param::quick_key] = "";
    for (auto s : { Sys { "Zulu", "1" }, Sys { "Alpha", "2" }, Sys { "Bravo", "2" }, Sys { "Delta", "12" },
             Sys { "Echo", "11" } }) {
        const int n = new_system(SystemKind::Conventional, s.name);
        ws.system(n).params[param::quick_key] = s.key;
    }
    // Zulu = 2, Alpha = 3, Bravo = 4, Delta = 5, Echo = 6
    EXPECT_TRUE(ops.sort_by_quick_key(QuickKeyOrder::Ascending));
    // Ascending order goes by stored key: ties keep their order (3 then 4), key 11 (6) comes
    // before key 12 (5), and system 1 with no key goes last; the sort does not keep the tree
    // sorted afterwards.
    EXPECT_EQ(ws.tree().systems_in_tree_order(), (std::vector<int> { 2, 3, 4, 6, 5, 1 }));
    EXPECT_FALSE(ws.tree().keeps_sorted());
    EXPECT_TRUE(ops.sort_by_quick_key(QuickKeyOrder::Keypad));
    // Keypad order puts stored value 2 (3 and 4) before stored value 1 (2), and 12 (5) before 11
    // (6), following quick_key_sequence.
    EXPECT_EQ(ws.tree().systems_in_tree_order(), (std::vector<int> { 3, 4, 2, 5, 6, 1 }));
    EXPECT_EQ(ws.tree().find(3)->groups.size(), 10u) << "the groups go with their system";

    // A key outside 0..99 has no place: the node stays, at the end, and the sort says so.
    ws.system(3).params[param::quick_key] = "150";
    EXPECT_FALSE(ops.sort_by_quick_key(QuickKeyOrder::Keypad));
    EXPECT_EQ(ws.tree().systems_in_tree_order(), (std::vector<int> { 4, 2, 5, 6, 1, 3 }));
}

TEST_F(TreeOperationsTest, SortCarsByDriverAndByNumberMovesTheirGrids)
{
    // Fails while the current system is not a race system.
    EXPECT_FALSE(ops.sort_cars(CarSort::Driver)) << "not a race system";
    const int race = new_system(SystemKind::Race);
    click_group(race, 1);
    const char* names[] = { "012 Zed", "003 Amy", "100 Bob" };
    for (int g = 1; g <= 3; ++g) {
        ws.system(race).groups[static_cast<std::size_t>(g)][group_field::name] = names[g - 1];
        ws.grids().group(g).set_cell(1, 1, names[g - 1]);
    }
    // Group 5 is marked unused with a hidden tab, so the sorts leave it out: it ends with an empty
    // in-use field and no node.
    ws.system(race).groups[5][group_field::in_use] = "0";
    ws.grids().set_tab_visible(5, false);

    // The driver sort orders by the text after the number, so Amy, Bob and Zed go to groups 1 to 3
    // and each grid moves with its name; group 4 keeps its default name.
    ASSERT_TRUE(ops.sort_cars(CarSort::Driver));
    EXPECT_EQ(field(race, 1, group_field::name), "003 Amy");
    EXPECT_EQ(field(race, 2, group_field::name), "100 Bob");
    EXPECT_EQ(field(race, 4, group_field::name), "Car4");
    EXPECT_EQ(ws.grids().group(2).cell(1, 1), "100 Bob");
    EXPECT_EQ(field(race, 5, group_field::in_use), "");
    EXPECT_EQ(ws.category(), NodeCategory::System);

    // The number sort orders by the leading digits: 003, 012 and 100.
    ASSERT_TRUE(ops.sort_cars(CarSort::Number));
    EXPECT_EQ(field(race, 1, group_field::name), "003 Amy");
    EXPECT_EQ(field(race, 2, group_field::name), "012 Zed");
    EXPECT_EQ(field(race, 3, group_field::name), "100 Bob");
    EXPECT_EQ(ws.grids().group(3).cell(1, 1), "100 Bob");
    EXPECT_EQ(ws.tree().find(race)->groups.size(), 4u);
}

TEST_F(TreeOperationsTest, CopyQuickKeyIntoNamesOnce)
{
    struct Case {
        const char* name;
        const char* key;
        const char* renamed;
    };
    // The prefix is the stored key minus one, with the spaces taken out of the name; it is skipped
    // if the name already starts with it, so "1Marine" becomes "121Marine" because it does not
    // start with "12", and keys "" and "0" add nothing.
    const Case cases[] = { { "Police", "4", "3Police" }, { "3Police", "4", "3Police" },
        { "County Fire Dept", "2", "1CountyFireDept" }, { "Marine", "13", "12Marine" },
        { "1Marine", "13", "121Marine" }, { "Airport", "", "Airport" }, { "Rail", "0", "Rail" } };
    std::vector<int> indexes;
    for (const auto& c : cases) {
        indexes.push_back(new_system(SystemKind::Conventional, c.name));
        ws.system(indexes.back()).params[param::quick_key] = c.key;
    }
    // Four names change; a second run finds every prefix in place and returns 0.
    EXPECT_EQ(ops.copy_quick_keys_into_names(), 4);
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        EXPECT_EQ(ws.system(indexes[i]).name(), cases[i].renamed) << cases[i].name;
        EXPECT_EQ(ws.tree().find(indexes[i])->text, cases[i].renamed);
    }
    EXPECT_EQ(ops.copy_quick_keys_into_names(), 0);
}

TEST_F(TreeOperationsTest, OpeningAndImportingWriteTheLoadedSystemFirst)
{
    const auto folder = dir / "import";
    fs::create_directories(folder);
    ws.system(1).file_name = (folder / "one.mem").string();
    // The saved file is opened again below as a second system, and the same folder is then
    // batch-imported.
    ASSERT_EQ(files.save_system().status, SaveStatus::Saved);
    click_group(1, 2);
    ws.grids().group(2).set_cell(1, 1, "155.1000");
    prompter.open_file_answer((folder / "one.mem").string());
    // Opening gives the next index, 2, and the grid edit made in system 1 is first written to its
    // work file.
    EXPECT_EQ(files.open_system(), 2);
    EXPECT_NE(work_text(1).find("155.1000"), std::string::npos);

    click_group(2, 2);
    ws.grids().group(2).set_cell(1, 1, "460.0250");
    prompter.folder_answer(folder.string());
    // The batch import counts one file, and system 2's pending edit is in its work file before the
    // import.
    EXPECT_EQ(files.mem_batch_import(), 1);
    EXPECT_NE(work_text(2).find("460.0250"), std::string::npos);
}

} // namespace
} // namespace kyn
