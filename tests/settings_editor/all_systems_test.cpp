// "Change System Settings:": only the ticked rows reach every system index, clamped.
#include "settings_editor/all_systems.h"

#include <gtest/gtest.h>

namespace kyn {
namespace {

TEST(AllSystems, TickedRowsReachEveryIndexClamped)
{
    SystemTables tables;
    tables[7].params[param::hold_time] = "9";
    // System 7 starts with a hold time and field 7 set, to show which values are overwritten and
    // which survive.
    tables[7].params[7] = "1";
    AllSystemsChoice choice;
    choice.set_hold = true;
    choice.hold = "300";
    choice.set_delay = true;
    choice.delay = "9";
    choice.set_lockout = true;
    choice.lockout = true;
    choice.data_skip = false; // not ticked: left alone
    set_all_systems(tables, choice);
    for (int n : { 1, 7, 200 }) {
        // Ticked values are clamped: hold 300 becomes 255 and delay 9 becomes 5, on systems that
        // held nothing before as well.
        EXPECT_EQ(tables[n].params[param::hold_time], "255") << n;
        EXPECT_EQ(tables[n].params[5], "5") << n;
        EXPECT_EQ(tables[n].params[param::lockout], "1") << n;
    }
    EXPECT_EQ(tables[7].params[7], "1");
    EXPECT_EQ(tables[0].params[param::hold_time], "") << "index 0 is never a system";

    AllSystemsChoice skip;
    skip.set_data_skip = true;
    skip.set_hold = false;
    skip.hold = "1";
    // Only data skip is ticked now, so field 7 changes and the hold of "1" is ignored.
    set_all_systems(tables, skip);
    EXPECT_EQ(tables[7].params[7], "0");
    EXPECT_EQ(tables[7].params[param::hold_time], "255");
}

} // namespace
} // namespace kyn
