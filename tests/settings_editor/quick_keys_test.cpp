/*
 * Tests the quick key editors on a fixture of four systems and a few groups. It covers conversions
 * between keys, stored values and status positions, the layout viewer in its system and group
 * views, the groups-per-system-key editor and the system status boxes. Each editor builds KeyLists
 * from the tables. Moves change only the lists; the tables change on apply, or in the layout
 * viewer when select leaves a view.
 */
#include "settings_editor/quick_keys.h"

#include <gtest/gtest.h>

#include <memory>

namespace kyn {
namespace {

std::vector<std::string> texts(const KeyList& list)
{
    std::vector<std::string> out;
    for (const auto& e : list.entries)
        out.push_back(e.text);
    return out;
}

/// Systems 1 "Police" (key 3), 2 "Fire" (key 3), 3 "Race" (no key), 4 "Air" (key 5);
/// groups of Police: 1 "Disp" on key 1, 2 "Tac" locked on key 10, 3 "Off" on key 2 but
/// not in use.
struct QuickKeys : ::testing::Test {
    // System keys are stored one above the key, so "4" is key 3 and "6" is key 5, while "0" means
    // no key; group keys are stored as the key itself, and an empty one reads as key 0.
    QuickKeys()
    {
        auto system = [&](int n, const char* name, const char* stored) {
            tables[n].params[param::name] = name;
            tables[n].params[param::quick_key] = stored;
            tables[n].params[param::kind] = "1";
        };
        system(1, "Police", "4");
        system(2, "Fire", "4");
        system(3, "Race", "0");
        system(4, "Air", "6");
        auto group
            = [&](int n, int g, const char* name, const char* key, const char* lockout, const char* in_use) {
                  auto& row = tables[n].groups[g];
                  row[group_field::name] = name;
                  row[group_field::quick_key] = key;
                  row[group_field::lockout] = lockout;
                  row[group_field::in_use] = in_use;
              };
        group(1, 1, "Disp", "1", "0", "1");
        group(1, 2, "Tac ", "10", "1", "1");
        group(1, 3, "Off", "2", "0", "0");
        group(2, 1, "Engines", "", "0", "1");
    }

    std::unique_ptr<SystemTables> owned = std::make_unique<SystemTables>();
    SystemTables& tables = *owned;
};

TEST_F(QuickKeys, KeysAndTheirStoredForms)
{
    struct Case {
        int key, position;
    };
    // Keys 1 to 9 sit at their own position and key 0 at position 10; the two-digit keys checked
    // take positions 11, 20 and 100.
    for (auto c :
        { Case { 1, 1 }, Case { 9, 9 }, Case { 0, 10 }, Case { 11, 11 }, Case { 10, 20 }, Case { 90, 100 } })
        EXPECT_EQ(status_position(c.key), c.position) << c.key;

    EXPECT_EQ(system_quick_key(tables[1]), 3);
    EXPECT_EQ(system_quick_key(tables[3]), std::nullopt);
    // Police and Fire are both on key 3.
    EXPECT_EQ(usage_count(tables, 3), 2);
    EXPECT_EQ(group_quick_key(tables[1].groups[2]), 10);
    EXPECT_EQ(group_quick_key(tables[2].groups[1]), 0);

    EXPECT_EQ(group_keys_or_default("1212000000"), "1212000000");
    // Only a string of ten digits is kept; a string that is too short, too long or holds a letter
    // falls back to the default.
    for (const char* bad : { "", "0", "121200000", "12120000003", "1x12000000" })
        EXPECT_EQ(group_keys_or_default(bad), kDefaultGroupKeys) << bad;

    // A short status is padded with "1" to 100 places. state(k) reads the place given by
    // status_position(k), so key 2 reads "2" from place 2, and key 0 writes place 10, at index 9.
    SystemQuickKeyStatus status("12");
    EXPECT_EQ(status.text(), "12" + std::string(98, '1'));
    EXPECT_EQ(status.state(2), '2');
    status.set_state(0, '0');
    EXPECT_EQ(status.text()[9], '0');
}

TEST_F(QuickKeys, LayoutViewerSystemView)
{
    QuickKeyLayout layout(tables);
    EXPECT_TRUE(layout.selector_visible());
    EXPECT_EQ(layout.selector(),
        (std::vector<std::string> { "All Systems QuickKeys", "Group Qkeys for System: Police",
            "Group Qkeys for System: Fire", "Group Qkeys for System: Race", "Group Qkeys for System: Air" }));
    KeyLists& view = layout.view();
    EXPECT_EQ(view.list(3).caption, "QuickKey:3");
    EXPECT_FALSE(view.list(0).visible);
    EXPECT_EQ(texts(view.list(3)), (std::vector<std::string> { "Police", "Fire" }));
    EXPECT_EQ(texts(view.list(KeyLists::kNoKey)), std::vector<std::string> { "Race" });

    // Dragging Police to "No Key Assigned:" and "Ok" stores "0".
    view.move(3, { 0 }, KeyLists::kNoKey);
    view.move(3, { 0 }, 3); // dropping on the source list does nothing
    layout.apply();
    // apply writes the moved Police as "0", leaves Fire on "4" and keeps Race at "0".
    EXPECT_EQ(tables[1].params[param::quick_key], "0");
    EXPECT_EQ(tables[2].params[param::quick_key], "4");
    EXPECT_EQ(tables[3].params[param::quick_key], "0");
}

TEST_F(QuickKeys, LayoutViewerGroupViewAndSelectorChanges)
{
    QuickKeyLayout layout = QuickKeyLayout::for_system(tables, 1);
    EXPECT_FALSE(layout.selector_visible());
    EXPECT_EQ(layout.shown_system(), 1);
    KeyLists& view = layout.view();
    // In a group view, list 0 holds key 1 and list 9 holds the groups on key 10, with the locked
    // Tac among them.
    EXPECT_EQ(view.list(0).caption, "Group QuickKey:1");
    EXPECT_EQ(view.list(9).caption, "Group QuickKey: 0");
    EXPECT_EQ(texts(view.list(0)), std::vector<std::string> { "Disp" });
    EXPECT_EQ(texts(view.list(9)), std::vector<std::string> { "Tac/L" });
    EXPECT_TRUE(view.list(1).entries.empty()) << "a group not in use is listed nowhere";

    // A view left through the selector stays applied; the one shown at "Cancel" does not.
    QuickKeyLayout all(tables);
    all.select(1);
    // Disp moves from list 0 to list 4; selecting the all-systems view then writes key 5 into its
    // group row at once.
    all.view().move(0, { 0 }, 4);
    all.select(0);
    EXPECT_EQ(tables[1].groups[1][group_field::quick_key], "5");
    all.view().move(3, { 0, 1 }, 5);
    EXPECT_EQ(texts(all.view().list(5)), (std::vector<std::string> { "Air", "Fire", "Police" }))
        << "appended, taken last to first";
    EXPECT_EQ(tables[1].params[param::quick_key], "4") << "not applied without Ok";
}

TEST_F(QuickKeys, GroupsPerSystemKey)
{
    // Stored "4" puts Air on key 3 as well, and stored "7" puts Race on key 6.
    tables[4].params[param::quick_key] = "4"; // three systems on key 3 now
    tables[3].params[param::quick_key] = "7";
    GroupsPerSystemKey groups(tables);
    EXPECT_EQ(groups.selector(),
        (std::vector<std::string> {
            "Select System Qkey", "System Qkey: 3   : 3 Systems", "System Qkey: 6   : 1 System" }));
    // The selector lists only the keys in use, with their system counts, and no system is shown
    // before one is chosen.
    EXPECT_TRUE(groups.systems().empty());

    groups.select(1);
    EXPECT_EQ(groups.systems(), (std::vector<std::string> { "Air", "Fire", "Police" }));
    EXPECT_EQ(groups.view().list(KeyLists::kNoKey).caption, "Groups no key assigned:");
    EXPECT_EQ(texts(groups.view().list(9)), std::vector<std::string> { "Tac / Police/L" });
    EXPECT_EQ(texts(groups.view().list(KeyLists::kNoKey)), std::vector<std::string> { "Engines / Fire" });

    // Moves, another key, back, "Ok": only the view shown at "Ok" is applied.
    groups.view().move(KeyLists::kNoKey, { 0 }, 2);
    // Selecting key 6 and then key 3 again rebuilds the view and drops the move of Engines. Disp
    // then moves from key 1 to key 2, and apply writes Disp as "2", Engines' empty key as "0", and
    // keeps Tac on "10".
    groups.select(2);
    groups.select(1);
    groups.view().move(0, { 0 }, 1);
    groups.apply();
    EXPECT_EQ(tables[2].groups[1][group_field::quick_key], "0");
    EXPECT_EQ(tables[1].groups[1][group_field::quick_key], "2");
    EXPECT_EQ(tables[1].groups[2][group_field::quick_key], "10");
}

TEST_F(QuickKeys, StatusBoxes)
{
    SystemQuickKeyBoxes boxes(tables, SystemQuickKeyStatus());
    EXPECT_FALSE(SystemQuickKeyBoxes::visible(0));
    // With a default status, key 1 is ticked, key 3, used by Police and Fire, is green, and the
    // unused key 4 is not.
    EXPECT_TRUE(boxes.ticked(1));
    EXPECT_TRUE(boxes.green(3));
    EXPECT_FALSE(boxes.green(4));
    EXPECT_EQ(boxes.systems_on(3), (std::vector<std::string> { "3:Fire", "3:Police" }));

    // Only the box of key 2 ticked: "212222222", the rest "1".
    boxes.set_all(false);
    boxes.set_ticked(2, true);
    // set_all(false) writes "2" into places 1 to 9, the tick on key 2 writes "1", and place 10,
    // key 0's place, stays "1" like the rest.
    EXPECT_EQ(boxes.status().text(), "212222222" + std::string(91, '1'));

    boxes.auto_enable();
    // auto_enable ticks keys 3 and 5, the ones the systems use, and unticks the rest of keys 1 to
    // 9.
    EXPECT_EQ(boxes.status().text().substr(0, 10), "2212122221");

    // The scanner's status: "1" ticks, "2" is green.
    auto read = SystemQuickKeyStatus::from_reply(
        "QSL,1202000000,1111111111,1111111111,1111111111,1111111111,1111111111,1111111111,1111111111,"
        "1111111111,1111111111\r");
    ASSERT_TRUE(read);
    boxes.show_scanner_status(*read);
    EXPECT_TRUE(boxes.ticked(1));
    EXPECT_FALSE(boxes.ticked(3));
    EXPECT_TRUE(boxes.green(2));
    EXPECT_TRUE(boxes.green(4));
    EXPECT_FALSE(boxes.green(3));
    // A reply is refused when it is an error, carries one field instead of ten, or answers another
    // command.
    for (const char* bad : { "QSL,ERR", "QSL,1202000000", "SIN,1,2,3,4,5,6,7,8,9,10" })
        EXPECT_FALSE(SystemQuickKeyStatus::from_reply(bad)) << bad;
}

} // namespace
} // namespace kyn
