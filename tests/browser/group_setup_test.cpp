// The group setup window's rows and "Ok" over a real workspace: opening, the name
// buttons, quick keys, and the question before a group with channels is hidden.
#include "browser/group_setup.h"
#include "browser/tree_operations.h"
#include "core/workspace.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace kyn {
namespace {

using Answer = Prompter::Answer;

class GroupSetupTest : public ::testing::Test {
protected:
    GroupSetupTest()
        : ws(Folders::under(dir / "data", dir / "docs"))
    {
        ws.folders().create();
        ws.build_start_tree(false);
        n = ws.new_system(SystemKind::Conventional);
        rows = group_setup_rows(ws, n);
    }
    std::string names() const
    {
        std::string out;
        for (const auto& row : rows)
            out += row.name + "|";
        return out;
    }
    std::size_t nodes() const { return ws.tree().find(n)->groups.size(); }

    test::TempDir dir;
    Workspace ws;
    test::ScriptedPrompter prompter;
    int n = 0;
    GroupSetupRows rows;
};

TEST_F(GroupSetupTest, OpeningShowsTabsFieldsAndStoredKeys)
{
    // Stored groups are numbered from 1 and rows from 0, so groups[2] is rows[1]. The test expects
    // "10" and "." both to read as key 10, and "x" as 0.
    ws.system(n).groups[2][group_field::quick_key] = "10";
    ws.system(n).groups[3][group_field::quick_key] = ".";
    ws.system(n).groups[4][group_field::quick_key] = "x";
    ws.system(n).groups[5][group_field::lockout] = "1";
    rows = group_setup_rows(ws, n);
    EXPECT_EQ(rows[0].name, "Group1");
    // A new conventional system starts with groups 1 to 10 in use, and rows 10 to 19 are not.
    EXPECT_TRUE(rows[9].in_use);
    EXPECT_FALSE(rows[10].in_use);
    EXPECT_EQ(rows[1].quick_key, 10);
    EXPECT_EQ(rows[2].quick_key, 10);
    EXPECT_EQ(rows[3].quick_key, 0);
    EXPECT_TRUE(rows[4].lockout);
    // Ok writes the rows back: a key stored as "10" stays "10", while "x", read as 0, is stored as
    // "0".
    group_setup_ok(ws, n, rows, prompter);
    EXPECT_EQ(ws.system(n).groups[2][group_field::quick_key], "10");
    EXPECT_EQ(ws.system(n).groups[4][group_field::quick_key], "0");
}

TEST_F(GroupSetupTest, NameButtons)
{
    // Each case runs one name button on freshly read rows and compares the first three names,
    // joined with "|" by names().
    struct Case {
        const char* name;
        std::function<void(GroupSetupRows&)> run;
        std::string first_rows; // rows 1..3
    };
    const Case cases[] = {
        { "Default", [](auto& r) { default_group_names(r); }, "Group: 1|Group: 2|Group: 3|" },
        { "Series", [](auto& r) { easy_fill_group_names(r, "Tower 7 ", true); }, "Tower 7|Tower 8|Tower 9|" },
        { "Fill", [](auto& r) { easy_fill_group_names(r, "Fire", false); }, "Fire|Fire|Fire|" },
        { "SeriesWithoutDigit", [](auto& r) { easy_fill_group_names(r, "Tower", true); },
            "Group1|Group2|Group3|" },
        { "Center",
            [](auto& r) {
                // Centring works on 16 characters: 17 are cut to 16, 13 get (16-13)/2 = 1 leading
                // space, and the trimmed " Eleven char " (11) gets 2.
                r[0].name = "Thirteen char";
                r[1].name = " Eleven char ";
                r[2].name = "A name of sixteen";
                center_group_names(r);
            },
            " Thirteen char|  Eleven char|A name of sixtee|" },
        { "JustifyLeft",
            [](auto& r) {
                r[0].name = "   Fire  ";
                justify_group_names_left(r);
            },
            "Fire|Group2|Group3|" },
        { "CopyKeysTwice",
            [](auto& r) {
                // Each row gets its key as a prefix only once, however often the button runs; key
                // 10 is written as the digit 0.
                r[0].quick_key = 3;
                r[0].name = "Police";
                r[1].quick_key = 10;
                copy_keys_into_names(r);
                copy_keys_into_names(r);
            },
            "3Police|0Group2|Group3|" },
    };
    for (const Case& c : cases) {
        rows = group_setup_rows(ws, n);
        c.run(rows);
        EXPECT_EQ(names().substr(0, c.first_rows.size()), c.first_rows) << c.name;
    }
    // The series counts from the trailing number by row: row 19 gets 7 + 19 = 26. Without a
    // trailing digit the names are left unchanged.
    easy_fill_group_names(rows, "Tower 7", true);
    EXPECT_EQ(rows[19].name, "Tower 26");
    clear_group_names(rows);
    EXPECT_EQ(rows[5].name, "");
    // A letter is accepted, while a comma, control code 28 and byte 200 are refused.
    EXPECT_TRUE(group_name_key_accepted('a'));
    EXPECT_FALSE(group_name_key_accepted(','));
    EXPECT_FALSE(group_name_key_accepted(28));
    EXPECT_FALSE(group_name_key_accepted(200));
}

TEST_F(GroupSetupTest, OkStoresTheRowsAndKeepsAtLeastOneGroup)
{
    // With no row selected, Ok shows kNoGroupSelected and keeps group 1 alone in use; the other
    // rows are stored as not in use.
    select_all_groups(rows, false);
    // A comma and a quote are stored as underscores, and an empty name is stored as a single
    // space.
    rows[1].name = "A,B\"C";
    rows[2].name = "";
    rows[3].lockout = true;
    rows[3].quick_key = 4;
    group_setup_ok(ws, n, rows, prompter);
    EXPECT_EQ(prompter.messages(), std::vector<std::string> { std::string(kNoGroupSelected) });
    EXPECT_EQ(nodes(), 1U) << "group 1 only";
    EXPECT_TRUE(ws.grids().tab_visible(1));
    EXPECT_FALSE(ws.grids().tab_visible(2));
    EXPECT_EQ(ws.system(n).groups[2][group_field::name], "A_B_C");
    EXPECT_EQ(ws.system(n).groups[3][group_field::name], " ");
    EXPECT_EQ(ws.system(n).groups[4][group_field::lockout], "1");
    EXPECT_EQ(ws.system(n).groups[4][group_field::quick_key], "4");
    EXPECT_EQ(ws.system(n).groups[2][group_field::in_use], "0");

    // Rereading picks up the stored "A_B_C", which then becomes the caption of tab 2.
    rows = group_setup_rows(ws, n);
    select_all_groups(rows, true);
    group_setup_ok(ws, n, rows, prompter);
    EXPECT_EQ(nodes(), 20U);
    EXPECT_EQ(ws.grids().tab_caption(2), "A_B_C");
}

TEST_F(GroupSetupTest, HidingAGroupWithChannelsAsksFirst)
{
    // Groups 2 and 3 hold a channel and group 4 is empty, so only two of the three hidden groups
    // ask a question.
    ws.grids().group(2).set_cell(1, 1, "151.0000");
    ws.grids().group(3).set_cell(1, 1, "152.0000");
    rows[1].in_use = false;
    rows[2].in_use = false;
    rows[3].in_use = false; // empty: hidden without a question
    // The answers are used in group order: No for group 2, Yes for group 3.
    prompter.answer(Answer::No).answer(Answer::Yes);
    group_setup_ok(ws, n, rows, prompter);
    ASSERT_EQ(prompter.questions().size(), 2U);
    EXPECT_EQ(prompter.questions()[0], std::string(kDeleteGroupQuestion));
    EXPECT_TRUE(ws.grids().tab_visible(2)) << "No keeps it shown";
    EXPECT_EQ(ws.grids().group(2).cell(1, 1), "151.0000");
    // No also marks the row as in use again, so rows agrees with the visible tab.
    EXPECT_TRUE(rows[1].in_use);
    EXPECT_FALSE(ws.grids().tab_visible(3));
    EXPECT_FALSE(ws.grids().group(3).has_content()) << "Yes loses the data, as Delete Group does";
    EXPECT_FALSE(ws.grids().tab_visible(4));
    // 10 groups at the start, minus groups 3 and 4, leaves 8 nodes.
    EXPECT_EQ(nodes(), 8U);
}

} // namespace
} // namespace kyn
