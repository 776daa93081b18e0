// The settings editor's page without a window: what a fill shows, what a commit stores,
// the type change, the quick keys, the group quick-key string and the page's commands.
#include "core/system_file_commands.h"
#include "core/work_file.h"
#include "core/workspace.h"
#include "settings_editor/settings_editor.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace kyn {
namespace {

// The settings editor as the main window registers it: committed and filled on every
// switch of system.
class EditorHooksFor : public EditorHooks {
public:
    // Holds the editor by reference, so the editor must outlive these hooks; the fixture declares
    // the editor before the hooks, so it is built first and destroyed last.
    explicit EditorHooksFor(SettingsEditor& editor)
        : m_editor(editor)
    {
    }
    // The workspace calls this for the system being left, as the switching tests show;
    // bewaar_global commits the general page and, for a trunked system, the trunk pages too.
    void commit_settings(int n) override { m_editor.bewaar_global(n); }
    // Called when a system becomes current, so after new_system, a click or make_current the page
    // shows that system, as editor.system() confirms.
    void fill_settings(int n) override { m_editor.fill(n); }

private:
    SettingsEditor& m_editor;
};

// Each test starts with a workspace in a fresh temporary folder, its start tree built, the editor
// wired in through the hooks and system 1 shown on the page.
class SettingsEditorTest : public ::testing::Test {
protected:
    // Members are built in declaration order, dir, ws, editor, hooks, which the initialisers need:
    // ws takes paths under dir, the editor takes ws and the hooks take the editor.
    SettingsEditorTest()
        : ws(Folders::under(dir / "data", dir / "docs"))
    {
        ws.folders().create();
        ws.build_start_tree(false);
        // Set only once every member exists; from here on new_system, click and make_current reach
        // the editor.
        ws.set_hooks(&hooks);
        // Tests that read page() or commit system 1 straight away rely on the page already holding
        // system 1.
        editor.fill(1);
    }
    // Returns system n's stored table by reference, so writes here are what fill reads and checks
    // here see what a commit wrote.
    auto& params(int n) { return ws.system(n).params; }
    GeneralPage& page() { return editor.page(); }

    // System n as the scanner gives a trunked system: type 3, kind "2", a talk group.
    void make_trunked(int n)
    {
        // Called with the number the new system will take, 2 in every test here; new_system fills
        // it through the hooks while its type is still the default, hence the second fill below.
        ws.new_system(SystemKind::Trunked);
        params(n)[param::type] = "3";
        // The grids belong to the loaded system; later tests check this talk group survives
        // switches and a save and reopen.
        ws.grids().group(1).set_cell(1, 1, "16001");
        ws.system(n).trunk[1] = "1";
        ws.system(n).trunk_freqs[1][1] = "0851.0125";
        editor.fill(n); // the read fills the tables before the editor shows the system
    }

    test::TempDir dir;
    Workspace ws;
    SettingsEditor editor { ws };
    EditorHooksFor hooks { editor };
};

// Each case types into one box, commits system 1 and checks table and box alike: in the name a
// comma or quote becomes an underscore and '{', '|' and '~' are dropped; the hold time is clamped
// to 0..255, text that is no number reads as 0 and leading zeros go; the website loses '-' and
// spaces.
TEST_F(SettingsEditorTest, CommitCleansClampsAndCutsWhatTheBoxesHold)
{
    struct Case {
        // A pointer to a GeneralPage member lets one loop type into different boxes.
        std::string GeneralPage::*box;
        std::string typed;
        int param;
        std::string stored;
    };
    const Case cases[] = {
        { &GeneralPage::name, "A,B\"C{", param::name, "A_B_C" },
        { &GeneralPage::name, "Fire|North~West", param::name, "FireNorthWest" },
        { &GeneralPage::hold_time, "300", param::hold_time, "255" },
        { &GeneralPage::hold_time, "-5", param::hold_time, "0" },
        { &GeneralPage::hold_time, "abc", param::hold_time, "0" },
        { &GeneralPage::hold_time, "007", param::hold_time, "7" },
        { &GeneralPage::website, "my-site.org/a b", param::website, "mysite.org/ab" },
        { &GeneralPage::website, "x.org/?q=1&a=\"b,c\"#top", param::website, "x.org/?q=1&a=_b_c_#top" },
        { &GeneralPage::threshold, "25", 17, "20" },
    };
    // The cases share one system and run in order; each writes only its own box, so earlier cases
    // leave their cleaned values in the others.
    for (const auto& c : cases) {
        page().*c.box = c.typed;
        editor.check_data(1);
        // The threshold case has no param name and uses field 17, where 25 is stored as 20.
        EXPECT_EQ(params(1)[static_cast<std::size_t>(c.param)], c.stored) << c.typed;
        EXPECT_EQ(page().*c.box, c.stored) << "the box shows what was stored: " << c.typed;
    }
}

// Fill writes its defaults back into the table, not only into the boxes: an empty quick key
// becomes "0", shown as None, and an empty field 5 becomes "2". A commit of a conventional system
// then leaves fields the page has no box for, and every trunk value, as they were.
TEST_F(SettingsEditorTest, FillNormalisesEmptyValuesAndCommitKeepsWhatThePageDoesNotEdit)
{
    auto& p = params(1);
    p[param::quick_key] = "";
    p[5] = "";
    p[9] = "x9";
    p[13] = "10";
    p[20] = "z";
    ws.system(1).trunk[3] = "1";
    ws.system(1).trunk_freqs[7][1] = "0851.0125";
    editor.fill(1);
    EXPECT_EQ(p[param::quick_key], "0");
    EXPECT_EQ(page().quick_key, 0) << "shows None";
    EXPECT_EQ(p[5], "2");
    EXPECT_EQ(page().delay, 2);
    // Field 15 and trunk field 18 were never set here, yet hold "0" after the fill.
    EXPECT_EQ(p[15], "0");
    EXPECT_EQ(ws.system(1).trunk[18], "0");

    editor.check_data(1);
    EXPECT_EQ(p[9], "x9");
    EXPECT_EQ(p[13], "10");
    EXPECT_EQ(p[20], "z");
    EXPECT_EQ(ws.system(1).trunk[3], "1");
    EXPECT_EQ(ws.system(1).trunk_freqs[7][1], "0851.0125") << "a conventional system has no trunk pages to commit";
    // After the commit fields 16 and 17 hold "0" and "8", values this test never wrote.
    EXPECT_EQ(p[16], "0");
    EXPECT_EQ(p[17], "8");
}

// A stored value that is no position of its list is shown as the list's own choice, and the commit
// stores that: quick key "abc" gives "0", field 5 "9" gives "2", field 15 "7" gives "2", field 16
// "-1" gives "1" and trunk field 19 "x" gives "1".
TEST_F(SettingsEditorTest, UnreadableListValuesCommitTheListsOwnChoice)
{
    auto& p = params(1);
    p[param::quick_key] = "abc";
    p[5] = "9";
    p[15] = "7";
    p[16] = "-1";
    ws.system(1).trunk[19] = "x";
    editor.fill(1);
    editor.check_data(1);
    EXPECT_EQ(p[param::quick_key], "0");
    EXPECT_EQ(p[5], "2");
    EXPECT_EQ(p[15], "2");
    EXPECT_EQ(p[16], "1");
    EXPECT_EQ(ws.system(1).trunk[19], "1");
}

// new_system fills system 2 through the hooks, so the page holds 2; a commit asked for system 1
// then stores nothing, and only check_data with the page's own number writes the box.
TEST_F(SettingsEditorTest, CommitWritesOnlyIntoTheSystemThePageHolds)
{
    ws.new_system(SystemKind::Conventional); // 2, filled through the hooks
    ASSERT_EQ(editor.system(), 2);
    page().name = "Police";
    editor.check_data(1);
    EXPECT_EQ(params(1)[param::name], "New System 1");
    editor.check_data(2);
    EXPECT_EQ(params(2)[param::name], "Police");
}

// edit_name copies the raw text to the tree node at once; the click on system 1 commits system 2
// through the hooks, turning ", " into "_ " and 300 into 255 in table and node, then fills system
// 1 and leaves a refresh pending.
TEST_F(SettingsEditorTest, SwitchingSystemsCommitsTheOneLeftAndShowsTheNext)
{
    ws.new_system(SystemKind::Conventional); // 2
    editor.edit_name("Fire, North");
    EXPECT_EQ(ws.tree().find(2)->text, "Fire, North") << "the node follows the box as it is typed";
    // A plain assignment, unlike edit_name, touches only the box; nothing is cleaned until the
    // commit.
    page().hold_time = "300";
    ws.click(system_key(1));
    EXPECT_EQ(params(2)[param::name], "Fire_ North");
    EXPECT_EQ(params(2)[param::hold_time], "255");
    EXPECT_EQ(ws.tree().find(2)->text, "Fire_ North");
    EXPECT_EQ(editor.system(), 1);
    EXPECT_EQ(page().name, "New System 1");
    EXPECT_TRUE(ws.refresh_pending());
}

// choose_quick_key takes a list position, one above the key, and writes it to the table at once
// with a refresh: position 1 is the blank key 0, so "1" is stored and the commit drops it to "0"
// and None. Double-clicking the chosen key 5 chooses none; double-clicking key 3 stores "4".
TEST_F(SettingsEditorTest, QuickKeyChoiceIsWrittenAtOnceAndKeyZeroIsDroppedAtCommit)
{
    // Cleared first so the pending refresh checked next can only come from choose_quick_key.
    ws.clear_refresh();
    editor.choose_quick_key(1); // the blank entry: key 0, not offered
    EXPECT_EQ(params(1)[param::quick_key], "1");
    EXPECT_TRUE(ws.refresh_pending());
    editor.check_data(1);
    EXPECT_EQ(params(1)[param::quick_key], "0");
    EXPECT_EQ(page().quick_key, 0);

    editor.choose_quick_key(6);
    EXPECT_EQ(params(1)[param::quick_key], "6");
    editor.easy_pick_double_click(5);
    EXPECT_EQ(page().quick_key, 0) << "double click on the chosen key chooses none";
    editor.easy_pick_double_click(3);
    EXPECT_EQ(params(1)[param::quick_key], "4");
}

// Fill pads a numeric string with zeros to ten digits and writes it back, "11" becoming
// "0000000011"; each '1' shows a ticked key and the commit writes '1' for ticked, '2' for
// unticked. "1o1" is no number, so it is stored unchanged and read digit by digit, ticking keys 0
// and 2.
TEST_F(SettingsEditorTest, GroupKeyStringIsReadAsTenDigitsAndCommittedAsOnesAndTwos)
{
    params(1)[param::group_keys] = "11";
    editor.fill(1);
    EXPECT_EQ(params(1)[param::group_keys], "0000000011");
    const std::array<bool, 10> shown { false, false, false, false, false, false, false, false, true, true };
    EXPECT_EQ(page().group_keys, shown);
    editor.check_data(1);
    EXPECT_EQ(params(1)[param::group_keys], "2222222211");

    editor.set_all_group_keys(false);
    editor.check_data(1);
    EXPECT_EQ(params(1)[param::group_keys], "2222222222");

    params(1)[param::group_keys] = "1o1";
    editor.fill(1);
    EXPECT_EQ(params(1)[param::group_keys], "1o1") << "a value that is no number is left alone";
    EXPECT_TRUE(page().group_keys[0]);
    EXPECT_TRUE(page().group_keys[2]);
}

// Only groups 1 to 20 are looked at; with group keys switched off, a group's quick key k marks
// index k minus one: group 3 with key 2 marks index 1, group 20 with key 10 marks index 9, and key
// 5, used only by group 21, stays unmarked.
TEST_F(SettingsEditorTest, GroupKeyWarningMarksKeysOfGroupsThatAreNotEnabled)
{
    auto& groups = ws.system(1).groups;
    groups[3][group_field::quick_key] = "2";
    groups[20][group_field::quick_key] = "10";
    groups[21][group_field::quick_key] = "5"; // beyond group 20: not looked at
    editor.set_all_group_keys(true);
    EXPECT_EQ(editor.group_key_warnings(), (std::array<bool, 10> {}));
    editor.set_all_group_keys(false);
    const auto warn = editor.group_key_warnings();
    EXPECT_TRUE(warn[1]);
    EXPECT_TRUE(warn[9]) << "group key 10 is the key labelled 0";
    EXPECT_FALSE(warn[4]);
}

// Choosing short type 1, Race, resets the quick key to "0", hides the quick-key row and the trunk
// pages, stores type "12" and kind "3" and switches the loaded grids, all before any commit; short
// type 0 goes back to type "0", kind "1" and conventional grids.
TEST_F(SettingsEditorTest, ChoosingRaceHidesTheQuickKeyRowAndStoresTheRaceType)
{
    // A key is chosen first so the reset to "0" by the type change can be seen.
    editor.choose_quick_key(4);
    editor.choose_short_type(1);
    EXPECT_FALSE(editor.quick_key_row_shown());
    EXPECT_FALSE(editor.trunk_pages_shown());
    EXPECT_EQ(params(1)[param::quick_key], "0");
    EXPECT_EQ(params(1)[param::type], "12");
    EXPECT_EQ(params(1)[param::kind], "3");
    EXPECT_EQ(ws.grids().kind(), SystemKind::Race) << "the loaded system's grids follow";
    editor.check_data(1);
    EXPECT_EQ(params(1)[param::type], "12");
    EXPECT_EQ(params(1)[param::quick_key], "0");

    editor.choose_short_type(0);
    editor.check_data(1);
    EXPECT_EQ(params(1)[param::type], "0");
    EXPECT_EQ(params(1)[param::kind], "1");
    EXPECT_EQ(ws.grids().kind(), SystemKind::Conventional);
    EXPECT_TRUE(editor.quick_key_row_shown());
}

// Commits on switching must keep system 2's type 3, kind and trunk data, and the short-type list
// then offers that type as position 2 with the page set to it.
TEST_F(SettingsEditorTest, TrunkedSystemKeepsItsTypeUntilTheUserPicksOne)
{
    make_trunked(2);
    // The click on system 1 commits 2; clicking 2 fills it and clicking 1 commits it a second
    // time, now from what the fill showed.
    ws.click(system_key(1));
    ws.click(system_key(2)); // commit, fill, commit again
    ws.click(system_key(1));
    EXPECT_EQ(params(2)[param::type], "3");
    EXPECT_EQ(params(2)[param::kind], "2");
    EXPECT_EQ(ws.system(2).trunk[1], "1");
    EXPECT_EQ(ws.system(2).trunk_freqs[1][1], "0851.0125");

    // Loading group 1 of system 2 makes the grids trunked and brings back the talk group written
    // by make_trunked.
    ws.click(group_key(2, 1));
    EXPECT_EQ(ws.grids().kind(), SystemKind::Trunked);
    EXPECT_EQ(ws.grids().group(1).cell(1, 1), "16001");
    EXPECT_TRUE(editor.trunk_pages_shown());
    EXPECT_EQ(editor.short_type_entries(),
        (std::vector<std::string> { "Conventional", "Race", "Motorola Type 2 800 MHz Standard" }));
    EXPECT_EQ(editor.short_type_position(), 2);

    editor.choose_short_type(2); // its own entry changes nothing
    EXPECT_EQ(params(2)[param::kind], "2");
    // Position 0 is Conventional: type "0", kind "1", and the trunk pages hide.
    editor.choose_short_type(0);
    editor.check_data(2);
    EXPECT_EQ(params(2)[param::type], "0");
    EXPECT_EQ(params(2)[param::kind], "1");
    EXPECT_FALSE(editor.trunk_pages_shown());
}

// Trunked system 2 is written to a file, read into slot 5 and made current through the hooks; the
// fill must show the trunk pages and the commit on leaving must keep type 3 and kind 2.
TEST_F(SettingsEditorTest, TrunkedSystemSurvivesASaveAndAReopen)
{
    make_trunked(2);
    const auto file = dir / "trunk.mem";
    ASSERT_TRUE(write_system(ws, file, 2));
    // Leaving system 2 commits it before the read.
    ws.click(system_key(1));
    ASSERT_EQ(read_system_into(ws, file, 5).status, ReadStatus::Ok);
    // The tree needs a node for system 5 before make_current can rebuild the nodes.
    ws.tree().add_system(5, ws.system(5).name(), 3);
    ws.make_current(5, AfterSwitch::RebuildNodes);
    EXPECT_EQ(editor.system(), 5);
    EXPECT_TRUE(editor.trunk_pages_shown());
    ws.click(system_key(1));
    EXPECT_EQ(params(5)[param::type], "3");
    EXPECT_EQ(params(5)[param::kind], "2");
    ws.click(group_key(5, 1));
    EXPECT_EQ(ws.grids().group(1).cell(1, 1), "16001");
}

// Field 18 is read as LAT, LON and ZLV in that order and committed in the same form; an empty
// value or marks out of order give LAT0LON0 with the zoom the editor last held, and
// "LATxLONyZLV12abc" gives LAT0LON0ZLV12.
TEST_F(SettingsEditorTest, LocationIsReadOnlyWithItsMarksInOrderAndTheZoomIsHeld)
{
    struct Case {
        std::string stored;
        std::string committed;
    };
    const Case cases[] = {
        { "LAT52.5LON-4.25ZLV7", "LAT52.5LON-4.25ZLV7" },
        { "", "LAT0LON0ZLV7" }, // no location: the zoom last held
        { "LON1LAT2ZLV3", "LAT0LON0ZLV7" },
        { "LATxLONyZLV12abc", "LAT0LON0ZLV12" },
    };
    // The cases share one editor, so the zoom 7 held after the first case is what the second and
    // third commit.
    for (const auto& c : cases) {
        params(1)[18] = c.stored;
        editor.fill(1);
        editor.check_data(1);
        EXPECT_EQ(params(1)[18], c.committed) << c.stored;
    }
    // A new editor has held no zoom yet and commits 10 for an empty location.
    SettingsEditor fresh(ws);
    params(1)[18] = "";
    fresh.fill(1);
    fresh.check_data(1);
    EXPECT_EQ(params(1)[18], "LAT0LON0ZLV10");
}

// Counts include system 1, which chooses key 5 here, so key 5 has four systems and a Multiple
// tile, key 2 one and a Single tile, key 8 twelve and a Crowded tile, key 4 none and a Free tile.
// The easy-pick list is sorted by name: Sys1 (system 9) before Sys3 (system 7) and Sys7 (system
// 3).
TEST_F(SettingsEditorTest, QuickKeyDisplayCountsSystemsPerKey)
{
    for (int n : { 3, 7, 9 }) {
        // Gives systems 3, 7 and 9 the names Sys7, Sys3 and Sys1, so name order is the reverse of
        // number order.
        params(n)[param::name] = "Sys" + std::to_string(10 - n);
        params(n)[param::quick_key] = "6"; // key 5
    }
    params(4)[param::quick_key] = "3"; // key 2
    for (int n = 20; n < 32; ++n)
        params(n)[param::quick_key] = "9"; // key 8, twelve systems
    editor.choose_quick_key(6);
    const auto d = editor.quick_key_display();
    EXPECT_EQ(d.counts[5], 4) << "system 1 chose key 5 too";
    EXPECT_EQ(d.tiles[5], TileColour::Multiple);
    EXPECT_EQ(tile_rgb(d.tiles[5]), 0xFFC0C0u);
    EXPECT_EQ(d.tiles[2], TileColour::Single);
    EXPECT_EQ(d.tiles[8], TileColour::Crowded);
    EXPECT_EQ(d.tiles[4], TileColour::Free);
    // Entry 0 is None and entry 1, key 0, is blank; entry 5, key 4, carries its count and "/Free",
    // while entry 6 for the chosen key 5 shows only the key.
    EXPECT_EQ(d.entries[0], "None");
    EXPECT_EQ(d.entries[1], " ");
    EXPECT_EQ(d.entries[5], "4    /Free");
    EXPECT_EQ(d.entries[6], "5");
    EXPECT_FALSE(d.tile_shown[0]);
    EXPECT_EQ(d.bordered, 5);
    EXPECT_EQ(editor.easy_pick_list(5),
        (std::vector<std::string> { "5:New System 1", "5:Sys1", "5:Sys3", "5:Sys7" }));
}

// justify_name centres a name without leading spaces in sixteen characters by putting (16 -
// length) / 2 spaces in front: "Fire" gets 6, a 13-character name 1 and a 15-character name none.
// A name beginning with spaces is trimmed instead, and one of only spaces becomes empty.
TEST_F(SettingsEditorTest, NameCommands)
{
    struct Case {
        std::string name;
        std::string justified;
    };
    const Case cases[] = {
        { "Fire", "      Fire" },
        { "      Fire", "Fire" },
        { "Sixteen chars 16", "Sixteen chars 16" },
        { "  ", "" },
        { "Fire Dept North", "Fire Dept North" }, // 15 characters: no room for a space each side
        { "Fire Dept Nor", " Fire Dept Nor" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(justify_name(c.name), c.justified) << '"' << c.name << '"';

    // justify works on the box and carries the result to the tree node as edit_name does.
    editor.edit_name("Fire");
    editor.justify();
    EXPECT_EQ(page().name, "      Fire");
    EXPECT_EQ(ws.tree().find(1)->text, "      Fire");

    editor.edit_name("Fire");
    // prefix_quick_key puts the chosen key's digit before the name: nothing with no key, "3" after
    // position 4, and nothing for the 15-character name.
    editor.prefix_quick_key(); // no key chosen
    EXPECT_EQ(page().name, "Fire");
    editor.choose_quick_key(4);
    editor.prefix_quick_key();
    EXPECT_EQ(page().name, "3Fire");
    editor.edit_name("Fifteen letters");
    editor.prefix_quick_key();
    EXPECT_EQ(page().name, "Fifteen letters");
}

TEST(SettingsEditorRules, WebSiteOpensOnlyAsAWebAddress)
{
    struct Case {
        std::string text;
        std::optional<std::string> opened;
    };
    const Case cases[] = {
        { "www.x.org", "http://www.x.org" },
        { "https://a", "https://a" },
        { "HTTP://radio.example/feeds?id=5", "HTTP://radio.example/feeds?id=5" },
        { "www.x.org:8080/feeds", "http://www.x.org:8080/feeds" },
        { "file:/x/run", std::nullopt },
        { "\\\\server\\share", std::nullopt },
        { "//server/share", std::nullopt },
        { "C:\\run.exe", std::nullopt },
        { "javascript:alert(1)", std::nullopt },
        { "ftp://x.org", std::nullopt },
        { "http:x.org", std::nullopt },
        { "http://", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(website_address(c.text), c.opened) << c.text;
}

// The name box takes letters, backspace and '~' but not ',' '"' or 0xE9; the hold-time box takes
// digits only, 256 is out of range and 999 has no scroll value; the delay unit is empty for 0,
// singular for 1 and plural for 4.
TEST(SettingsEditorRules, KeysTheBoxesTake)
{
    EXPECT_TRUE(name_key_accepted('A'));
    EXPECT_TRUE(name_key_accepted('\b'));
    EXPECT_TRUE(name_key_accepted('~'));
    EXPECT_FALSE(name_key_accepted(','));
    EXPECT_FALSE(name_key_accepted('"'));
    EXPECT_FALSE(name_key_accepted(0xE9));
    EXPECT_FALSE(website_key_accepted(','));
    EXPECT_TRUE(website_key_accepted('%'));
    EXPECT_TRUE(hold_time_key_accepted('7'));
    EXPECT_FALSE(hold_time_key_accepted('-'));
    EXPECT_TRUE(hold_time_out_of_range("256"));
    EXPECT_FALSE(hold_time_out_of_range("255"));
    EXPECT_EQ(hold_time_scroll_value("12"), 12);
    EXPECT_EQ(hold_time_scroll_value("999"), std::nullopt);
    EXPECT_EQ(delay_unit(0), "");
    EXPECT_EQ(delay_unit(1), "Second");
    EXPECT_EQ(delay_unit(4), "Seconds");
}

// The first question answered No returns false and clears nothing; the second, Yes, clears the
// file name of every system, system 150 too, and the box.
TEST_F(SettingsEditorTest, ClearFileNamesAsksFirst)
{
    ws.system(1).file_name = "/a/one.mem";
    ws.system(150).file_name = "/a/x.mem";
    // Loads system 1's name into the box, so clearing the box can be seen.
    editor.refresh_file_name();
    test::ScriptedPrompter prompter;
    // Answers are used in order, one per question.
    prompter.answer(Prompter::Answer::No).answer(Prompter::Answer::Yes);
    EXPECT_FALSE(editor.clear_file_names(prompter));
    EXPECT_EQ(ws.system(1).file_name, "/a/one.mem");
    EXPECT_TRUE(editor.clear_file_names(prompter));
    EXPECT_EQ(ws.system(1).file_name, "");
    EXPECT_EQ(ws.system(150).file_name, "");
    EXPECT_EQ(page().file_name, "");
    ASSERT_EQ(prompter.prompts().size(), 2u);
    EXPECT_EQ(prompter.prompts()[0].text, "All filenames of all systems will be cleared. Are you sure?");
    EXPECT_EQ(prompter.prompts()[0].title, "Delete Filenames?");
    EXPECT_EQ(prompter.prompts()[0].icon, Prompter::Icon::Error);
    EXPECT_FALSE(prompter.prompts()[0].with_cancel);
}

// Saving sets only the table's file name; the box shows it at the next fill, and a commit never
// writes the box back, so the empty box cannot clear the saved name.
TEST_F(SettingsEditorTest, FileNameBoxFollowsTheTableAndIsNeverWrittenBack)
{
    ws.new_system(SystemKind::Conventional); // 2
    test::ScriptedPrompter prompter;
    SystemClock clock;
    SystemFileCommands files(ws, prompter, clock);
    ASSERT_EQ(files.save_system().status, SaveStatus::Saved);
    const std::string saved = ws.system(2).file_name;
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(page().file_name, "") << "the box shows the entry at the next refresh";
    ws.click(system_key(1)); // commits 2 with the box still empty
    EXPECT_EQ(ws.system(2).file_name, saved);
    ws.click(system_key(2));
    EXPECT_EQ(page().file_name, saved);
}

// The command writes "1111111111" into every system's table, system 200's empty value too, and
// ticks the page's boxes, so committing system 1 stores all ones instead of the twos it was filled
// with. choose_default_folder returns false and keeps the folder when the prompt gives nothing,
// and stores a chosen path.
TEST_F(SettingsEditorTest, GroupKeysForAllSystemsAndTheDefaultFolder)
{
    params(1)[param::group_keys] = "2222222222";
    params(200)[param::group_keys] = "";
    // Filled with every key unticked so the commit shows the command changed the boxes too.
    editor.fill(1);
    editor.enable_group_keys_for_all_systems();
    EXPECT_EQ(params(200)[param::group_keys], "1111111111");
    editor.check_data(1);
    EXPECT_EQ(params(1)[param::group_keys], "1111111111");

    test::ScriptedPrompter prompter;
    prompter.folder_answer(std::nullopt).folder_answer("/srv/scanner");
    EXPECT_FALSE(editor.choose_default_folder(prompter));
    EXPECT_EQ(ws.user_data_folder(), ws.folders().user_data);
    EXPECT_TRUE(editor.choose_default_folder(prompter));
    EXPECT_EQ(ws.user_data_folder(), "/srv/scanner");
    EXPECT_EQ(prompter.prompts()[0].text, "Choose a folder:");
}

} // namespace
} // namespace kyn
