// The group and car headers and the commands on whole groups and cars.
#include "core/workspace.h"
#include "editor/group_header.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace kyn {
namespace {

// Each test gets a workspace in its own temporary folder, with the folders created and the start
// tree built.
class Headers : public ::testing::Test {
protected:
    Headers()
        : ws(Folders::under(dir / "data", dir / "docs"))
    {
        ws.folders().create();
        ws.build_start_tree(false);
    }
    /// A new race system with five cars, current and loaded.
    int race()
    {
        const int n = ws.new_system(SystemKind::Race);
        EXPECT_EQ(ws.loaded(), n);
        return n;
    }
    // Returns "<no node>" when either the system or the group is missing from the tree, so tests
    // can check that a deleted car left it.
    std::string node_text(int n, int g)
    {
        const auto* node = ws.tree().find(n);
        const auto* group = node ? node->find_group(g) : nullptr;
        return group ? group->text : "<no node>";
    }
    // Returns a reference into the record, so a test can both read and set a group field.
    std::string& field(int n, int g, int f)
    {
        return ws.system(n).groups[static_cast<std::size_t>(g)][static_cast<std::size_t>(f)];
    }

    test::TempDir dir;
    Workspace ws;
};

// Numbers are stored as three characters, left aligned. Leading zeros are dropped, while "0",
// empty text and non-numbers become blank, and longer numbers are cut to three. Decimals and a
// minus sign are kept.
TEST(CarHeader, NumberAndDriverAsStored)
{
    struct Case {
        const char* typed;
        const char* stored;
    };
    for (const auto& c : { Case { "7", "7  " }, Case { " 12 ", "12 " }, Case { "007", "7  " },
             Case { "0", "   " }, Case { "", "   " }, Case { "x", "   " }, Case { "1234", "123" },
             Case { "7.5", "7.5" }, Case { "-3", "-3 " } })
        EXPECT_EQ(car_number_text(c.typed), c.stored) << c.typed;
    // The driver is trimmed, commas and quotes become underscores, the brace is dropped, and the
    // result is cut to 12 characters. car_name joins the three-character number and the driver
    // with one more space.
    EXPECT_EQ(driver_text("  A,B\"C{ Longer than twelve "), "A_B_C Longer");
    EXPECT_EQ(car_name(car_number_text("7"), driver_text("Smith")), "7   Smith");
    for (char c : { '0', '9', '-', '.' })
        EXPECT_TRUE(accepts_car_number_char(c));
    for (char c : { 'a', ' ', ',' })
        EXPECT_FALSE(accepts_car_number_char(c));
    for (char c : { '"', ',', '\x1a', '\x7f', '\xe9' })
        EXPECT_FALSE(accepts_name_char(c)) << int(c);
}

// The name loses its comma and quotes and is cut to 16 characters. It is written to the record,
// the tab caption and the tree node. Quick key 10 is stored as "10" and sets the tenth character
// of group_keys. The lockout is stored as "1".
TEST_F(Headers, GroupHeaderStoresNameKeyAndLockoutEverywhere)
{
    ws.system(1).params[param::group_keys] = "0000000000";
    store_group_header(ws, 1, 2, { "Fire, \"Dispatch\" North", 10, true });
    EXPECT_EQ(field(1, 2, group_field::name), "Fire Dispatch No");
    EXPECT_EQ(ws.grids().tab_caption(2), "Fire Dispatch No");
    EXPECT_EQ(node_text(1, 2), "Fire Dispatch No");
    EXPECT_EQ(field(1, 2, group_field::quick_key), "10");
    EXPECT_EQ(field(1, 2, group_field::lockout), "1");
    EXPECT_EQ(ws.system(1).params[param::group_keys], "0000000001");

    // show_group reads the quick key back as a number, and a key outside 1 to 10 reads back as 0.
    const GroupHeader shown = show_group(ws.system(1), 2);
    EXPECT_EQ(shown.quick_key, 10);
    EXPECT_TRUE(shown.lockout);
    field(1, 3, group_field::quick_key) = "11";
    EXPECT_EQ(show_group(ws.system(1), 3).quick_key, 0); // outside 1..10 shows "None"
}

// The combined name is returned and written to the tree node. show_car splits it back into the
// three-character number and the driver.
TEST_F(Headers, CarHeaderStoresTheNameAndSplitsItBack)
{
    const int n = race();
    EXPECT_EQ(store_car_header(ws, n, 2, { "7", "Smith", true, 3 }), "7   Smith");
    EXPECT_EQ(node_text(n, 2), "7   Smith");
    EXPECT_EQ(field(n, 2, group_field::lockout), "1");
    const CarHeader shown = show_car(ws.system(n), 2);
    EXPECT_EQ(shown.number, "7  ");
    EXPECT_EQ(shown.driver, "Smith");
    EXPECT_EQ(shown.quick_key, 3);
}

// After cars 3 and 5 are deleted, cars 1, 2 and 4 remain, and car 2's grid holds one line in 7
// slots.
TEST_F(Headers, SortingCarsByNumberMovesTheirTablesAlong)
{
    const int n = race();
    store_car_header(ws, n, 1, { "12", "Twelve", false, 0 });
    store_car_header(ws, n, 2, { "3", "Three", false, 0 });
    store_car_header(ws, n, 4, { "100", "Hundred", false, 0 });
    delete_car(ws, 3);
    delete_car(ws, 5);
    ws.grids().group(2).set_slots(7);
    ws.grids().group(2).set_cell(1, 1, "462.5625");
    // Sorting by number packs 3, 12 and 100 into groups 1 to 3. Group 4 becomes unused and hidden.
    // Each grid moves with its car, so car 3's line and slot count end in group 1, and the current
    // group ends at 1. The tree keeps three car nodes.
    sorteercar(ws, 4);
    EXPECT_EQ(field(n, 1, group_field::name), "3   Three");
    EXPECT_EQ(field(n, 2, group_field::name), "12  Twelve");
    EXPECT_EQ(field(n, 3, group_field::name), "100 Hundred");
    EXPECT_EQ(field(n, 4, group_field::in_use), "");
    EXPECT_FALSE(ws.grids().tab_visible(4));
    EXPECT_EQ(ws.grids().group(1).cell(1, 1), "462.5625");
    EXPECT_EQ(ws.grids().group(1).slots(), 7);
    EXPECT_EQ(ws.grids().current_group(), 1);
    ASSERT_EQ(ws.tree().find(n)->groups.size(), 3u);
    EXPECT_EQ(node_text(n, 3), "100 Hundred");

    // The cars are now ordered by their name text.
    sorteercar(ws, 1); // by name: "100 ..." < "12 ..." < "3 ..."
    EXPECT_EQ(field(n, 1, group_field::name), "100 Hundred");
    EXPECT_EQ(field(n, 3, group_field::name), "3   Three");
}

// delete_car returns 1 here, hides the tab, and clears the name and tree node but leaves the
// grid's lines. neighbour_group skips the deleted group 2 in both directions and gives 0 before
// group 1.
TEST_F(Headers, DeletedCarKeepsItsLinesForTheNextAddedCar)
{
    const int n = race();
    ws.grids().group(2).set_cell(1, 1, "462.5625");
    EXPECT_EQ(delete_car(ws, 2), 1);
    EXPECT_FALSE(ws.grids().tab_visible(2));
    EXPECT_EQ(field(n, 2, group_field::name), "");
    EXPECT_EQ(node_text(n, 2), "<no node>");
    EXPECT_EQ(neighbour_group(ws, 1, 1), 3);
    EXPECT_EQ(neighbour_group(ws, 3, -1), 1);
    EXPECT_EQ(neighbour_group(ws, 1, -1), 0);

    // add_car takes the free group 2, named "001 New Car", and finds the old line still there. The
    // next add takes group 6, after the five first cars.
    EXPECT_EQ(add_car(ws), 2);
    EXPECT_EQ(field(n, 2, group_field::name), "001 New Car");
    EXPECT_EQ(node_text(n, 2), "001 New Car");
    EXPECT_EQ(ws.grids().group(2).cell(1, 1), "462.5625");
    EXPECT_EQ(add_car(ws), 6);
}

// delete_group returns the next group: 2 for group 1, then 3 for group 2. The deleted group's grid
// is emptied, and its lockout and in-use fields are set to "0". The tree then holds 8 groups for
// system 1.
TEST_F(Headers, DeletingAGroupEmptiesItsTable)
{
    ws.grids().group(2).set_cell(1, 1, "151.8125");
    field(1, 2, group_field::lockout) = "1";
    EXPECT_EQ(delete_group(ws, 1), 2);
    EXPECT_EQ(delete_group(ws, 2), 3);
    EXPECT_EQ(ws.grids().group(2).cell(1, 1), "");
    EXPECT_EQ(field(1, 2, group_field::lockout), "0");
    EXPECT_EQ(field(1, 2, group_field::in_use), "0");
    EXPECT_EQ(ws.tree().find(1)->groups.size(), 8u);
}

} // namespace
} // namespace kyn
