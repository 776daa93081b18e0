/*
 * Backs the group setup window. group_setup_rows turns the loaded system's tab captions, tab
 * visibility and stored group fields into one row per group, the button functions edit those rows
 * in place, and group_setup_ok writes them back. Rows are indexed from 0 while groups and the
 * system's groups array are indexed from 1, so row g-1 holds group g. Nothing reaches the
 * workspace before group_setup_ok, which acts only on the loaded system.
 */
#include "browser/group_setup.h"

#include "browser/tree_operations.h"
#include "core/text.h"
#include "editor/code_tables.h"

#include <algorithm>

namespace kyn {

int group_key_position(std::string_view stored)
{
    const std::string t = trimmed(stored);
    // "10" and "." both map to position 10, the "0" key of group_key_list; " 7 " trims to 7;
    // anything else, the empty string included, gives 0, "None".
    if (t == "10" || t == ".")
        return 10;
    if (t.size() == 1 && t[0] >= '1' && t[0] <= '9')
        return t[0] - '0';
    return 0;
}

GroupSetupRows group_setup_rows(const Workspace& ws, int n)
{
    GroupSetupRows rows;
    if (!SystemTables::valid_index(n))
        return rows;
    const SystemRecord& s = ws.system(n);
    for (int g = 1; g <= kSetupGroups; ++g) {
        GroupSetupRow& row = rows[static_cast<std::size_t>(g - 1)];
        const auto& fields = s.groups[static_cast<std::size_t>(g)];
        row.name = ws.grids().tab_caption(g);
        row.in_use = ws.grids().tab_visible(g);
        row.lockout = fields[group_field::lockout] == "1";
        row.quick_key = group_key_position(fields[group_field::quick_key]);
    }
    return rows;
}

bool group_name_key_accepted(unsigned code)
{
    // Codes below 26, such as 8, still pass; 26 to 31 and every code from 127 up are refused.
    if (code >= 26 && code <= 31)
        return false;
    return code < 127 && code != ',' && code != '"';
}

void select_all_groups(GroupSetupRows& rows, bool on)
{
    for (auto& row : rows)
        row.in_use = on;
}

void clear_group_names(GroupSetupRows& rows)
{
    for (auto& row : rows)
        row.name.clear();
}

void default_group_names(GroupSetupRows& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].name = "Group: " + num(static_cast<long long>(i) + 1);
}

void justify_group_names_left(GroupSetupRows& rows)
{
    // The name is cut to 16 before trimming, so leading blanks count towards the limit.
    for (auto& row : rows)
        row.name = trimmed(row.name.substr(0, kSetupNameMax));
}

void center_group_names(GroupSetupRows& rows)
{
    for (auto& row : rows) {
        // Trims before cutting, then pads in front: "Police" has 6 characters, so (16 - 6) / 2 = 5
        // blanks go ahead of it; an empty or full-length name gets none.
        std::string name = trimmed(row.name).substr(0, kSetupNameMax);
        if (!name.empty() && name.size() < static_cast<std::size_t>(kSetupNameMax))
            name.insert(0, (static_cast<std::size_t>(kSetupNameMax) - name.size()) / 2, ' ');
        row.name = name;
    }
}

void easy_fill_group_names(GroupSetupRows& rows, std::string_view text, bool series)
{
    if (!series) {
        for (auto& row : rows)
            row.name = std::string(text);
        return;
    }
    std::string t(text);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
        t.pop_back();
    // At most six trailing digits are counted, which keeps std::stoll in range: "Zone 07 " loses
    // its blank and gives 2 digits, head "Zone " and first 7, so the rows read "Zone 7", "Zone 8"
    // and on; leading zeros are not kept.
    std::size_t digits = 0;
    while (
        digits < t.size() && digits < 6 && t[t.size() - 1 - digits] >= '0' && t[t.size() - 1 - digits] <= '9')
        ++digits;
    if (digits == 0)
        return;
    const std::string head = t.substr(0, t.size() - digits);
    const long long first = std::stoll(t.substr(t.size() - digits));
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].name = head + num(first + static_cast<long long>(i));
}

void clear_group_keys(GroupSetupRows& rows)
{
    for (auto& row : rows)
        row.quick_key = 0;
}

void copy_keys_into_names(GroupSetupRows& rows)
{
    for (auto& row : rows) {
        // Position 0 is "None" and has no key text; positions outside the list are skipped as
        // well.
        if (row.quick_key <= 0 || row.quick_key >= static_cast<int>(group_key_list.size()))
            continue;
        const std::string_view key = group_key_list[static_cast<std::size_t>(row.quick_key)];
        // The prefix test keeps a second press from adding the key twice.
        if (!row.name.starts_with(key))
            row.name = std::string(key) + row.name;
    }
}

void group_setup_ok(Workspace& ws, int n, GroupSetupRows& rows, Prompter& prompter)
{
    // Only the loaded system's grids stand for system n, so any other n is ignored.
    if (!SystemTables::valid_index(n) || n != ws.loaded())
        return;
    if (std::none_of(rows.begin(), rows.end(), [](const GroupSetupRow& r) { return r.in_use; })) {
        prompter.message(std::string(kNoGroupSelected));
        // Group 1 is forced into use after the message.
        rows[0].in_use = true;
    }
    SystemRecord& s = ws.system(n);
    for (int g = 1; g <= kSetupGroups; ++g) {
        GroupSetupRow& row = rows[static_cast<std::size_t>(g - 1)];
        GroupGrid& grid = ws.grids().group(g);
        // A hidden group's records are not written: its channels would be lost unseen.
        if (!row.in_use && ws.grids().tab_visible(g) && grid.has_content()) {
            if (prompter.question(std::string(kDeleteGroupQuestion), std::string(kDeleteGroupTitle),
                    Prompter::Icon::Error, false)
                == Prompter::Answer::Yes)
                grid.clear_cells();
            else
                row.in_use = true;
        }
        std::string name = row.name.substr(0, kSetupNameMax);
        // An empty name is stored as a single blank.
        if (name.empty())
            name = " ";
        row.name = clean_text(name);
        // The row keeps the cleaned name that is stored, so the window shows what was kept.
        ws.rename_group(n, g, row.name);
        ws.grids().set_tab_visible(g, row.in_use);
        auto& fields = s.groups[static_cast<std::size_t>(g)];
        fields[group_field::lockout] = row.lockout ? "1" : "0";
        fields[group_field::quick_key] = num(row.quick_key);
        fields[group_field::in_use] = row.in_use ? "1" : "0";
    }
    // The nodes are rebuilt once, after every group has its new name and visibility.
    ws.rebuild_group_nodes(n);
    ws.schedule_refresh();
}

} // namespace kyn
