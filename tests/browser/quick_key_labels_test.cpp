#include "browser/quick_key_labels.h"

#include <gtest/gtest.h>

namespace kyn {
namespace {

// Every character 10 units wide: the padding is easy to count.
int fixed_width(std::string_view text)
{
    return static_cast<int>(text.size()) * 10;
}

LabelMetrics metrics(int width)
{
    return LabelMetrics { width, 40, 60, fixed_width };
}

GroupRecord group(std::string content, std::string name, std::string key, std::string lockout)
{
    GroupRecord g;
    g[group_field::content] = std::move(content);
    g[group_field::name] = std::move(name);
    g[group_field::quick_key] = std::move(key);
    g[group_field::lockout] = std::move(lockout);
    g[group_field::in_use] = "1";
    return g;
}

TEST(QuickKeyLabels, SystemShowsScannerKeyOrPlainName)
{
    struct Case {
        const char* stored;
        const char* label;
    };
    // Width 200, margin 40, "Police" 60: 100 units left for key text and spaces.
    for (auto c : { Case { "3", "Police       Q:2" }, Case { "1", "Police       Q:0" },
             Case { "100", "Police      Q:99" }, Case { "", "Police" }, Case { "0", "Police" },
             Case { "abc", "Police" } }) {
        SystemRecord s;
        s.params[param::name] = "Police";
        s.params[param::quick_key] = c.stored;
        EXPECT_EQ(system_label(s, metrics(200)), c.label) << "parameter 2 = \"" << c.stored << '"';
    }
}

TEST(QuickKeyLabels, GroupKeyLockoutAndEmptyMark)
{
    struct Case {
        const char* content;
        const char* key;
        const char* lockout;
        const char* label;
    };
    // Width 200, margin 60, "Fire" 40: 100 units left for key text and spaces.
    for (auto c : { Case { "1", "4", "0", "Fire       Q:4" }, Case { "1", "10", "0", "Fire       Q:0" },
             Case { "1", "3", "1", "Fire     Q:3/L" }, Case { "0", "", "1", "Fire         L/E" },
             Case { "0", "0", "1", "Fire         L/E" }, Case { "1", "", "0", "Fire          " },
             Case { "0", "", "0", "Fire          /E" }, Case { "GROUPDATA#", "", "0", "Fire          " } })
        EXPECT_EQ(group_label(group(c.content, "Fire", c.key, c.lockout), metrics(200)), c.label)
            << "content " << c.content << " key " << c.key << " lockout " << c.lockout;
}

TEST(QuickKeyLabels, PaddingNeverNegativeAndRoundsDown)
{
    EXPECT_EQ(padded_label("LongName", "Q:1", 50, 40, fixed_width), "LongNameQ:1");
    // 79 units of room for 10-unit spaces: 7 spaces, not 8.
    EXPECT_EQ(padded_label("A", "", 129, 40, fixed_width), "A       ");
    // A measure that knows no width (no font yet) leaves the name unpadded.
    EXPECT_EQ(padded_label("A", "Q:1", 500, 40, [](std::string_view) { return 0; }), "AQ:1");
}

TEST(QuickKeyLabels, ShowingAndHidingRewritesTheRegister)
{
    SystemTables tables;
    TreeRegister tree;
    auto& s = tables[3];
    s.params[param::name] = "Police";
    s.params[param::quick_key] = "3";
    s.groups[1] = group("1", "Dispatch", "2", "0");
    s.groups[2] = group("0", "Tac", "", "1");
    tree.add_system(3, "Police", 0);
    tree.add_group(3, 1, "Dispatch");
    tree.add_group(3, 2, "Tac");

    show_quick_key_labels(tree, tables, metrics(300));
    const auto& node = *tree.find(3);
    EXPECT_EQ(node.text, "Police" + std::string(17, ' ') + "Q:2");
    EXPECT_EQ(node.groups[0].text, "Dispatch" + std::string(13, ' ') + "Q:2");
    EXPECT_EQ(node.groups[1].text, "Tac" + std::string(20, ' ') + "L/E");

    hide_quick_key_labels(tree, tables);
    EXPECT_EQ(node.text, "Police");
    EXPECT_EQ(node.groups[0].text, "Dispatch");
    // Only groups with a quick key are reset; this one keeps its label until relabelled.
    EXPECT_EQ(node.groups[1].text, "Tac" + std::string(20, ' ') + "L/E");
}

} // namespace
} // namespace kyn
