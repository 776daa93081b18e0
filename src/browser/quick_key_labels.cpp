/*
 * Builds the system tree's quick-key labels from the system tables. The key texts come from the
 * stored system parameter and group fields, and padded_label spaces them toward the right edge
 * using the measuring callback. show_quick_key_labels and hide_quick_key_labels walk the tree
 * register's system nodes and their group nodes, writing labels from the matching table records.
 * Nodes whose index or group number has no record in the tables are left as they are.
 */
#include "browser/quick_key_labels.h"

#include "core/text.h"

#include <algorithm>

namespace kyn {

namespace {
int group_key_number(const GroupRecord& group)
{
    // Every caller treats a value of 0 or below as no quick key.
    return leading_int(group[group_field::quick_key]);
}
} // namespace

std::string system_quick_key_text(const SystemRecord& system)
{
    const std::string& stored = system.params[param::quick_key];
    // The stored value is one above the shown key: "3" shows "Q:2" and "1" shows "Q:0". An empty
    // field, or a value at or below zero, gives no text.
    const int key = leading_int(stored);
    if (stored.empty() || key <= 0)
        return {};
    return "Q:" + num(key - 1);
}

std::string group_quick_key_text(const GroupRecord& group)
{
    const int key = group_key_number(group);
    const bool locked = group[group_field::lockout] == "1";
    // A stored 10 shows as "Q:0" and 1..9 show as themselves, so "4" gives "Q:4".
    const std::string key_text = key > 0 ? "Q:" + num(key == 10 ? 0 : key) : std::string();
    if (locked)
        return key > 0 ? key_text + "/L" : "L";
    return key_text;
}

std::string padded_label(
    std::string_view name, std::string_view key_text, int width, int margin, const MeasureText& measure)
{
    std::string label(name);
    // Without a callback, or when a space measures zero, no padding goes in and the key text
    // follows the name directly.
    const int space = measure ? measure(" ") : 0;
    if (space > 0) {
        const int room = width - margin - measure(name) - measure(key_text);
        // Only whole spaces are added. With width 3000, margin 900, name 1200 and key 300, room is
        // 600, so a space 60 wide adds ten. A negative room adds none.
        label.append(static_cast<std::size_t>(std::max(0, room / space)), ' ');
    }
    label += key_text;
    return label;
}

std::string system_label(const SystemRecord& system, const LabelMetrics& metrics)
{
    const std::string key_text = system_quick_key_text(system);
    if (key_text.empty())
        return system.name();
    return padded_label(system.name(), key_text, metrics.tree_width, metrics.system_margin, metrics.measure);
}

std::string group_label(const GroupRecord& group, const LabelMetrics& metrics)
{
    std::string label = padded_label(group[group_field::name], group_quick_key_text(group),
        metrics.tree_width, metrics.group_margin, metrics.measure);
    // "/E" comes after any key part, so an empty locked group with key 3 ends in "Q:3/L/E".
    if (group[group_field::content] == "0")
        label += "/E";
    return label;
}

void show_quick_key_labels(TreeRegister& tree, const SystemTables& tables, const LabelMetrics& metrics)
{
    for (auto& node : tree.systems()) {
        if (!SystemTables::valid_index(node.index))
            continue;
        const auto& system = tables[node.index];
        node.text = system_label(system, metrics);
        for (auto& group : node.groups)
            if (group.group >= 1 && group.group < kGroupSlots)
                group.text = group_label(system.groups[static_cast<std::size_t>(group.group)], metrics);
    }
}

void hide_quick_key_labels(TreeRegister& tree, const SystemTables& tables)
{
    for (auto& node : tree.systems()) {
        if (!SystemTables::valid_index(node.index))
            continue;
        const auto& system = tables[node.index];
        node.text = system.name();
        for (auto& group : node.groups) {
            if (group.group < 1 || group.group >= kGroupSlots)
                continue;
            const auto& record = system.groups[static_cast<std::size_t>(group.group)];
            // Only group nodes with a quick key are given their plain name back.
            if (group_key_number(record) > 0)
                group.text = record[group_field::name];
        }
    }
}

} // namespace kyn
