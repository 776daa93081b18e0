/*
 * Tests a workspace that keeps a tree of systems, one record per system index, and one set of
 * editor grids that holds a single loaded system at a time. Moving to another system's node first
 * writes the loaded system's grids to its work file and then loads the target's file into the
 * grids. A write that fails stops the move and keeps the edits in place. The WorkspaceTest fixture
 * builds a fresh workspace under a temporary folder holding only system 1, with no work file.
 * SwitchTest adds two filled systems to check that what is written is exactly what loads back, and
 * how the unsaved mark follows switches.
 */
#include "core/file_io.h"
#include "core/text.h"
#include "core/workspace.h"
#include "support/temp_dir.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace kyn {
namespace {

// Each test gets its own temporary folder and workspace. dir is declared before ws, so it is
// constructed before ws's initializer reads it.
class WorkspaceTest : public ::testing::Test {
protected:
    WorkspaceTest()
        : ws(Folders::under(dir / "data", dir / "docs"))
    {
        // Creates the data and docs folders first, then builds the start tree that the next test
        // inspects.
        ws.folders().create();
        ws.build_start_tree(false);
    }
    test::TempDir dir;
    Workspace ws;
};

TEST(NodeKeys, ReadBackSystemAndGroup)
{
    // group_key puts a space before the group number, so system 3, group 12 gives "group-3- 12".
    EXPECT_EQ(group_key(3, 12), "group-3- 12");
    EXPECT_EQ(group_key(120, 5), "group-120- 5");
    struct Case {
        std::string key;
        NodeCategory category;
        int system, group;
    };
    // parse_key reads back the keys that group_key makes, along with system and settings keys.
    // "SYSTEMx" has no digits but is still category System, with system 0. The settings key is
    // expected to give system 9999, and the empty key gives None with zeros.
    for (const auto& c : { Case { "group-3- 12", NodeCategory::Group, 3, 12 },
             Case { "group-120- 5", NodeCategory::Group, 120, 5 }, Case { "group-12- 1", NodeCategory::Group, 12, 1 },
             Case { "SYSTEM200", NodeCategory::System, 200, 0 }, Case { "SYSTEMx", NodeCategory::System, 0, 0 },
             Case { "settings1", NodeCategory::Settings, 9999, 0 }, Case { "", NodeCategory::None, 0, 0 } }) {
        auto ref = parse_key(c.key);
        EXPECT_EQ(ref.category, c.category) << c.key;
        EXPECT_EQ(ref.system, c.system) << c.key;
        EXPECT_EQ(ref.group, c.group) << c.key;
    }
}

TEST_F(WorkspaceTest, StartTreeHoldsNewSystem1WithTenGroupsAndNoWorkFile)
{
    ASSERT_EQ(ws.tree().systems().size(), 1u);
    const auto& node = ws.tree().systems()[0];
    EXPECT_EQ(node.text, "New System 1");
    ASSERT_EQ(node.groups.size(), 10u);
    EXPECT_EQ(node.groups[9].text, "Group10");
    // At start system 1 is both the current and the loaded system.
    EXPECT_EQ(ws.current(), 1);
    EXPECT_EQ(ws.loaded(), 1);
    EXPECT_EQ(ws.system(1).params[param::group_keys], "1111111111");
    // The start tree writes no work file for system 1, so later tests get empty grids when they
    // switch back to it.
    EXPECT_FALSE(std::filesystem::exists(ws.work_file(1)));
}

TEST_F(WorkspaceTest, NewSystemsTakeTheNextFreeIndexAndWriteTheLoadedOneFirst)
{
    // This edit is in system 1's grids. new_system writes system 1 out before clearing the grids.
    // The test then reads work file 1 back and expects the third item of its second line to be
    // "3".
    ws.grids().group(2).set_cell(3, 1, "155.1000");
    // new_system takes the lowest free index, 2 here, makes it current and loaded, and switches
    // the grids to the race kind.
    const int n = ws.new_system(SystemKind::Race);
    ASSERT_EQ(n, 2);
    auto first = read_lines(ws.work_file(1));
    ASSERT_TRUE(first);
    EXPECT_EQ(split_items((*first)[1])[2], "3");
    EXPECT_EQ(ws.current(), 2);
    EXPECT_EQ(ws.grids().kind(), SystemKind::Race);
    EXPECT_EQ(ws.system(2).params[param::type], "12");
    EXPECT_EQ(ws.system(2).params[param::kind], "3");
    const auto* node = ws.tree().find(2);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->text, "New System 2");
    ASSERT_EQ(node->groups.size(), 5u);
    EXPECT_EQ(node->groups[0].text, "Car1");
    // The new system's work file is written at once: 101 lines, the first starting with "R,".
    auto lines = read_lines(ws.work_file(2));
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->size(), 2u + 99u);
    EXPECT_EQ(lines->front().substr(0, 2), "R,");

    // After system 3 is made, removing 2 from the tree frees index 2 again. next_free_index then
    // gives 2, not 4, so it finds the lowest free index rather than one past the highest.
    EXPECT_EQ(ws.new_system(SystemKind::Conventional), 3);
    ws.tree().remove_system(2);
    EXPECT_EQ(ws.next_free_index(), 2);
}

TEST_F(WorkspaceTest, NoNewSystemWhenAllIndexesAreTaken)
{
    // Adding every index from 2 to kSystemLimit leaves no index free. new_system then returns 0
    // and system 1 stays current.
    for (int n = 2; n <= kSystemLimit; ++n)
        ws.tree().add_system(n, "S", 0);
    EXPECT_EQ(ws.new_system(SystemKind::Conventional), 0);
    EXPECT_EQ(ws.current(), 1);
}

TEST_F(WorkspaceTest, ClickingAnotherSystemsGroupWritesTheLoadedSystemFirst)
{
    ws.new_system(SystemKind::Conventional); // 2, now loaded
    // This edit exists only in system 2's grids until it is left.
    ws.grids().group(1).set_cell(1, 1, "460.1250");
    // Clicking group 4 of system 1 reports a switch with that category and group. System 2's
    // grids, holding 460.1250, are written to its file before system 1 is loaded.
    auto result = ws.click(group_key(1, 4));
    EXPECT_TRUE(result.switched);
    EXPECT_EQ(result.category, NodeCategory::Group);
    EXPECT_EQ(result.group, 4);
    EXPECT_EQ(ws.loaded(), 1);
    auto saved = read_file(ws.work_file(2));
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->find("460.1250"), std::string::npos);
    EXPECT_EQ(ws.grids().group(1).cell(1, 1), ""); // system 1 has no work file: empty grids

    ws.grids().group(4).set_cell(1, 1, "151.8125");
    result = ws.click(group_key(1, 2)); // same system: the grids are not reloaded
    EXPECT_FALSE(result.switched);
    EXPECT_EQ(ws.grids().group(4).cell(1, 1), "151.8125");

    // Clicking system node 2 loads its work file, which brings 460.1250 back into group 1.
    ws.click(system_key(2));
    EXPECT_EQ(ws.grids().group(1).cell(1, 1), "460.1250");
    // A settings click reports Settings and does not change the loaded system.
    EXPECT_EQ(ws.click("settings1").category, NodeCategory::Settings);
    EXPECT_EQ(ws.loaded(), 2);
}

TEST_F(WorkspaceTest, AWorkFileThatCannotBeWrittenKeepsTheLoadedSystemAndItsEdits)
{
    ws.new_system(SystemKind::Conventional); // 2, loaded
    ASSERT_EQ(ws.click(group_key(2, 3)).category, NodeCategory::Group);
    ws.grids().group(3).set_cell(1, 1, "151.8125");
    // A folder where the work file belongs: even root cannot write the file there.
    std::filesystem::remove(ws.work_file(2));
    // The directory stands where the work file belongs, so writing that file fails.
    std::filesystem::create_directories(ws.work_file(2) / "blocked");

    // Leaving system 2 needs its work file written first. Because that fails, the click returns
    // failed_write with the path and does not switch. The selection stays at system 2, group 3,
    // and loaded, current, selected group and the edit all stay unchanged.
    const ClickResult left = ws.click(group_key(1, 1));
    ASSERT_TRUE(left.failed_write);
    EXPECT_EQ(left.failed_write->path, ws.work_file(2));
    EXPECT_FALSE(left.switched);
    EXPECT_EQ(left.category, NodeCategory::Group);
    EXPECT_EQ(left.system, 2);
    EXPECT_EQ(left.group, 3);
    EXPECT_EQ(ws.loaded(), 2);
    EXPECT_EQ(ws.current(), 2);
    EXPECT_EQ(ws.selected_group(), 3);
    EXPECT_EQ(ws.grids().group(3).cell(1, 1), "151.8125");
    // The failure message names both the work file path and the message of the write result.
    const std::string message = work_file_failure_message(*left.failed_write);
    EXPECT_NE(message.find(ws.work_file(2).string()), std::string::npos) << message;
    EXPECT_NE(message.find(left.failed_write->result.message), std::string::npos) << message;

    // A new system is not made either: it would clear the grids.
    std::optional<WorkFileWrite> failed;
    // Through its out-parameter, new_system reports the same failed write for system 2 and returns
    // 0 instead of making system 3.
    EXPECT_EQ(ws.new_system(SystemKind::Conventional, &failed), 0);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->path, ws.work_file(2));
    EXPECT_FALSE(ws.tree().contains(3));
    EXPECT_EQ(ws.grids().group(3).cell(1, 1), "151.8125");

    // Once the file can be written the switch goes ahead with the edits.
    std::filesystem::remove_all(ws.work_file(2));
    EXPECT_TRUE(ws.click(group_key(1, 1)).switched);
    EXPECT_NE(read_file(ws.work_file(2))->find("151.8125"), std::string::npos);

    // The new system's own work file failing leaves no half-made system behind.
    std::filesystem::create_directories(ws.work_file(3) / "blocked");
    // Cleared so the next assertion can only see the new failure.
    failed.reset();
    // System 1 is loaded now and system 2 has been written. The new system's work file at index 3
    // is blocked, so new_system returns 0, reports that path, adds no node, keeps system 1 loaded
    // and leaves record 3 with an empty name.
    EXPECT_EQ(ws.new_system(SystemKind::Race, &failed), 0);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->path, ws.work_file(3));
    EXPECT_FALSE(ws.tree().contains(3));
    EXPECT_EQ(ws.loaded(), 1);
    EXPECT_EQ(ws.system(3).name(), "");
}

TEST_F(WorkspaceTest, AnUnchangedSystemIsNotWrittenAgainButEveryChangeIs)
{
    ws.new_system(SystemKind::Conventional); // 2, loaded from its new work file
    const auto file = ws.work_file(2);
    // The appended marker survives only if the file is not rewritten, so it shows whether a write
    // took place.
    test::write_bytes(file, *read_file(file) + "marker\r\n"); // the loader ignores the extra line
    // The call still returns true when it skips the write because the grids match the file.
    EXPECT_TRUE(ws.write_editor_to_work_file(2));
    EXPECT_NE(read_file(file)->find("marker"), std::string::npos); // nothing changed: not written

    struct Change {
        const char* what;
        std::function<void(EditorGrids&)> apply;
    };
    const Change changes[] = {
        { "cell", [](EditorGrids& g) { g.group(3).set_cell(2, 1, "151.8125"); } },
        { "slots", [](EditorGrids& g) { g.group(3).set_slots(30); } },
        { "tab", [](EditorGrids& g) { g.set_tab_visible(12, true); } },
        { "order", [](EditorGrids& g) { std::swap(g.group(1), g.group(2)); } },
    };
    // Each round reloads system 2 to reset what counts as unchanged, adds the marker again and
    // applies one change. A missing marker shows the file was rewritten. The changes cover cell
    // text, slot count, tab visibility and group order.
    for (const auto& change : changes) {
        ws.load_work_file(2);
        test::write_bytes(file, *read_file(file) + "marker\r\n");
        change.apply(ws.grids());
        EXPECT_TRUE(ws.write_editor_to_work_file(2));
        EXPECT_EQ(read_file(file)->find("marker"), std::string::npos) << change.what;
    }
    std::filesystem::remove(file);
    EXPECT_TRUE(ws.write_editor_to_work_file(2)); // a missing file is always written
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(WorkspaceTest, ContentFlagsFollowTheGridsOfGroupsInUse)
{
    ws.grids().group(2).set_cell(4, 1, "151.8125");
    // Each in-use group's content field follows its grid: group 2 holds a cell and gets "1", while
    // empty group 1 gets "0".
    ws.update_content_flags();
    EXPECT_EQ(ws.system(1).groups[1][group_field::content], "0");
    EXPECT_EQ(ws.system(1).groups[2][group_field::content], "1");
    EXPECT_EQ(ws.system(1).groups[11][group_field::content], ""); // not in use: left alone
}

TEST_F(WorkspaceTest, DeleteSystemRemovesOnlyItsOwnWorkFileAndEntries)
{
    ws.new_system(SystemKind::Conventional);
    ws.new_system(SystemKind::Conventional);
    // A file name set on record 2 must be cleared by delete_system as well.
    ws.system(2).file_name = "/x/y.mem";
    // Deleting system 2 removes its work file only; system 3's work file stays.
    ws.delete_system(2);
    EXPECT_FALSE(std::filesystem::exists(ws.work_file(2)));
    EXPECT_TRUE(std::filesystem::exists(ws.work_file(3)));
    EXPECT_EQ(ws.system(2).name(), "");
    EXPECT_EQ(ws.system(2).file_name, "");
    ws.delete_system(201); // nothing, no crash
}

TEST_F(WorkspaceTest, RenameGroupCleansSeparatorsAndUpdatesTheNode)
{
    // The comma and each double quote become "_" while the space stays, so "Fire, \"North\"" gives
    // "Fire_ _North_". The new name appears in the record, the tree node and the tab caption, and
    // a refresh is left pending.
    ws.rename_group(1, 3, "Fire, \"North\"");
    EXPECT_EQ(ws.system(1).groups[3][group_field::name], "Fire_ _North_");
    EXPECT_EQ(ws.tree().find(1)->find_group(3)->text, "Fire_ _North_");
    EXPECT_EQ(ws.grids().tab_caption(3), "Fire_ _North_");
    EXPECT_TRUE(ws.refresh_pending());
}

/// Two grids hold the same: every cell and slot count, the tabs, their captions and the
/// groups in use.
void expect_same_grids(const EditorGrids& got, const EditorGrids& want, const std::string& what)
{
    // A kind mismatch stops the comparison here, before any cells are compared.
    ASSERT_EQ(got.kind(), want.kind()) << what;
    EXPECT_EQ(got.groups_in_use(), want.groups_in_use()) << what;
    for (int g = 1; g <= kEditorGroups; ++g) {
        EXPECT_EQ(got.tab_visible(g), want.tab_visible(g)) << what << ", group " << g;
        // Captions are compared only for visible tabs.
        if (want.tab_visible(g)) {
            EXPECT_EQ(got.tab_caption(g), want.tab_caption(g)) << what << ", group " << g;
        }
        // The slot count is asserted before the cell loop, which runs over want's rows, row 0
        // included, and over every column from 0.
        ASSERT_EQ(got.group(g).slots(), want.group(g).slots()) << what << ", group " << g;
        for (int r = 0; r <= want.group(g).slots(); ++r)
            for (int c = 0; c < want.columns(); ++c)
                ASSERT_EQ(got.group(g).cell(r, c), want.group(g).cell(r, c))
                    << what << ", group " << g << " row " << r << " column " << c;
    }
}

/// The start system 1 (conventional) and a race system 2, each with channels in its
/// first groups; 2 is loaded.
class SwitchTest : public WorkspaceTest {
protected:
    SwitchTest()
    {
        fill(1);
        // new_system writes system 1's filled grids to its file, then loads the empty race system
        // 2 for fill(2).
        EXPECT_EQ(ws.new_system(SystemKind::Race), 2);
        fill(2);
        // This click stays in system 2, so nothing is reloaded or written: the fixture leaves
        // system 2's edits in the grids only.
        ws.click(group_key(2, 1));
    }

    /// Lines 1..4 of groups 1..3 of the loaded system n: "45n.0gr0" and a name.
    void fill(int n)
    {
        for (int g = 1; g <= 3; ++g)
            for (int r = 1; r <= 4; ++r) {
                // For example, n = 2, g = 1, r = 1 gives "452.0110", and column 2 gets
                // "452.0110MHz".
                const std::string freq
                    = std::to_string(450 + n) + ".0" + std::to_string(g) + std::to_string(r) + "0";
                ws.grids().group(g).set_cell(r, 1, freq);
                ws.grids().group(g).set_cell(r, 2, freq + "MHz");
            }
    }

    /// What loading system n's work file now gives.
    EditorGrids loaded_from_file(int n)
    {
        EditorGrids grids;
        // Fresh grids of the system's kind are used, and the record is copied, so loading changes
        // nothing in the workspace.
        grids.switch_kind(ws.system(n).kind());
        SystemRecord record = ws.system(n);
        EXPECT_TRUE(load_work_file(ws.work_file(n), grids, record));
        return grids;
    }
};

TEST_F(SwitchTest, TheSystemLeftHoldsItsTypedCellInItsFileAndComesBackAsTheFileLoads)
{
    struct Case {
        const char* what;
        std::function<void(EditorGrids&)> edit;
    };
    const Case cases[] = {
        { "a typed comment", [](EditorGrids& g) { g.group(1).set_cell(1, 12, "pit lane"); } },
        { "a new line", [](EditorGrids& g) { g.group(2).set_cell(9, 1, "462.5000"); } },
        // The file ends the car at its last frequency: the name past it is not kept.
        { "a name past the last frequency", [](EditorGrids& g) { g.group(1).set_cell(7, 2, "nobody"); } },
        // The file hides a car and drops its lines.
        { "a car hidden", [](EditorGrids& g) { g.set_tab_visible(3, false); } },
        // Written as "_": the grids left are not what the file gives back.
        { "a comma", [](EditorGrids& g) { g.group(2).set_cell(1, 12, "pit, lane"); } },
        { "a line break", [](EditorGrids& g) { g.group(2).set_cell(2, 12, "pit\nlane"); } },
        { "more slots", [](EditorGrids& g) { g.group(2).set_slots(150); } },
    };
    // The cases run in order on the same grids, so each edit adds to the ones before it.
    for (const auto& c : cases) {
        c.edit(ws.grids());
        // This is the text form of the grids just before leaving. The file written on the switch
        // must equal it exactly.
        const std::string grids_left = work_file_text(ws.grids());
        ASSERT_TRUE(ws.click(group_key(1, 1)).switched) << c.what;
        EXPECT_EQ(read_file(ws.work_file(2)), grids_left) << c.what;
        ASSERT_TRUE(ws.click(group_key(2, 1)).switched) << c.what;
        // After coming back, the grids must equal a fresh load of the file rather than the grids
        // left behind. The commented cases are where the two differ.
        expect_same_grids(ws.grids(), loaded_from_file(2), c.what);
        // Each group's in-use flag in the record follows its tab visibility after the reload.
        for (int g = 1; g <= kEditorGroups; ++g)
            EXPECT_EQ(ws.system(2).group_in_use(g), ws.grids().tab_visible(g)) << c.what << ", group " << g;
    }
    // The first case's comment ends up in the file inside double quotes.
    EXPECT_NE(read_file(ws.work_file(2))->find("\"pit lane\""), std::string::npos);
}

TEST_F(SwitchTest, AWorkFileChangedBehindTheEditorsBackIsReadAgain)
{
    // Switching to system 1 writes system 2's file, which becomes the baseline read next.
    ASSERT_TRUE(ws.click(group_key(1, 1)).switched);
    const auto path = ws.work_file(2);
    const std::string before = *read_file(path);
    const auto time = std::filesystem::last_write_time(path);
    std::string changed = before;
    // "452.0115" has the same length as "452.0110", so the file size does not change.
    changed.replace(changed.find("452.0110"), 8, "452.0115"); // the same size
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        { "rewritten in place, later", [&] {
             // First case: the same size, with the time moved two seconds past the time read at
             // the start.
             std::ofstream(path, std::ios::binary | std::ios::trunc) << changed;
             std::filesystem::last_write_time(path, time + std::chrono::seconds(2));
         } },
        { "replaced by another file with the same time", [&] {
             // Second case: another file with the changed text and the start time is renamed over
             // the work file.
             test::write_bytes(dir / "other.txt", changed);
             std::filesystem::last_write_time(dir / "other.txt", time);
             std::filesystem::rename(dir / "other.txt", path);
         } },
    };
    for (const auto& c : cases) {
        // Each round restores the original text, loads it and leaves again, so system 2's file is
        // freshly written before the change.
        test::write_bytes(path, before);
        ASSERT_TRUE(ws.click(group_key(2, 1)).switched) << c.what;
        EXPECT_EQ(ws.grids().group(1).cell(1, 1), "452.0110") << c.what;
        ASSERT_TRUE(ws.click(group_key(1, 1)).switched) << c.what; // kept again, file as written
        // The mark is cleared first, so a true from has_unsaved_changes can only come from the
        // outside change.
        ws.mark_unchanged(2);
        c.change();
        EXPECT_TRUE(ws.has_unsaved_changes(2)) << c.what;
        // Switching back reads the changed file, giving 452.0115.
        ASSERT_TRUE(ws.click(group_key(2, 1)).switched) << c.what;
        EXPECT_EQ(ws.grids().group(1).cell(1, 1), "452.0115") << c.what;
        ASSERT_TRUE(ws.click(group_key(1, 1)).switched) << c.what;
    }
}

TEST_F(SwitchTest, SwitchingBackAndForthKeepsTheUnsavedMarkHonest)
{
    ws.mark_unchanged(1);
    ws.mark_unchanged(2);
    // i = 0 clicks system 1, i = 1 clicks system 2 and i = 2 clicks system 1. Switches without
    // edits leave no system unsaved.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(ws.click(group_key(i % 2 ? 2 : 1, 1)).switched);
        EXPECT_EQ(ws.systems_with_unsaved_changes(), std::vector<int> {}) << i;
    }
    // System 1 is loaded after the loop; leaving it with this edit marks it unsaved.
    ws.grids().group(2).set_cell(3, 12, "pit");
    ASSERT_TRUE(ws.click(group_key(2, 1)).switched);
    EXPECT_EQ(ws.systems_with_unsaved_changes(), std::vector<int> { 1 });
    // Now system 2 is edited too, and leaving it puts both systems in the list.
    ws.grids().group(1).set_cell(1, 12, "pits");
    ASSERT_TRUE(ws.click(group_key(1, 2)).switched);
    EXPECT_EQ(ws.systems_with_unsaved_changes(), (std::vector<int> { 1, 2 }));
    // System 1's edit comes back from its file.
    EXPECT_EQ(ws.grids().group(2).cell(3, 12), "pit");
}

} // namespace
} // namespace kyn
