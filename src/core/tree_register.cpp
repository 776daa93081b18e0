/*
 * Keeps the open systems as an ordered list of system nodes, each with its group nodes, and builds
 * and parses the text keys that name tree nodes. A node's position in m_systems is its place in
 * the tree. add_system, sort_by_name and reorder set that position, and m_sorted decides whether
 * new nodes are appended or inserted by name. Nodes are held by value in vectors, so adding or
 * removing nodes can invalidate pointers from find and find_group.
 */
#include "core/tree_register.h"

#include "core/system_tables.h"
#include "core/text.h"

#include <algorithm>
#include <set>
#include <utility>

namespace kyn {

std::string system_key(int n) { return "SYSTEM" + std::to_string(n); }

// group_key(3, 7) gives "group-3- 7" and group_key(12, 15) gives "group-12- 15".
std::string group_key(int n, int g) { return "group-" + std::to_string(n) + "- " + std::to_string(g); }

namespace {
// A value of the characters at `pos`: blanks first, then digits up to the first other.
int value_at(std::string_view key, std::size_t pos, std::size_t length)
{
    if (pos >= key.size())
        return 0;
    auto part = key.substr(pos, length);
    std::size_t i = 0;
    while (i < part.size() && part[i] == ' ')
        ++i;
    int v = 0;
    for (; i < part.size() && part[i] >= '0' && part[i] <= '9'; ++i) {
        v = v * 10 + (part[i] - '0');
        // Stops once the value passes 1000000, so a long digit run cannot overflow int.
        if (v > 1000000)
            break;
    }
    return v;
}
} // namespace

NodeRef parse_key(std::string_view key)
{
    NodeRef ref;
    // The markers are searched anywhere in the key and tested in this order. A key with none of
    // them stays None, with system 0.
    if (key.find("SYSTEM") != std::string_view::npos) {
        ref.category = NodeCategory::System;
        ref.system = value_at(key, 6, std::string_view::npos);
    } else if (key.find("group-") != std::string_view::npos) {
        ref.category = NodeCategory::Group;
        ref.system = value_at(key, 6, 3);
        // For "group-3- 7", the three characters "3- " read as 3, and the last two characters " 7"
        // read as 7.
        ref.group = key.size() >= 2 ? value_at(key, key.size() - 2, 2) : 0;
    } else if (key.find("settings") != std::string_view::npos) {
        ref.category = NodeCategory::Settings;
        ref.system = 9999;
    }
    return ref;
}

const GroupNode* SystemNode::find_group(int g) const
{
    auto it = std::find_if(groups.begin(), groups.end(), [g](const GroupNode& n) { return n.group == g; });
    return it == groups.end() ? nullptr : &*it;
}

GroupNode* SystemNode::find_group(int g)
{
    // Reuses the const search, then removes the const again, since the object itself is not const
    // here.
    return const_cast<GroupNode*>(std::as_const(*this).find_group(g));
}

SystemNode* TreeRegister::find(int n)
{
    return const_cast<SystemNode*>(std::as_const(*this).find(n));
}

const SystemNode* TreeRegister::find(int n) const
{
    auto it = std::find_if(m_systems.begin(), m_systems.end(), [n](const SystemNode& s) { return s.index == n; });
    return it == m_systems.end() ? nullptr : &*it;
}

SystemNode& TreeRegister::add_system(int n, std::string text, int icon_type)
{
    // An existing node is renamed and retyped but keeps its place, even while the tree keeps its
    // nodes sorted.
    if (auto* existing = find(n)) {
        existing->text = std::move(text);
        existing->icon_type = icon_type;
        return *existing;
    }
    SystemNode node { n, std::move(text), icon_type, false, false, {} };
    if (!m_sorted) {
        m_systems.push_back(std::move(node));
        return m_systems.back();
    }
    const std::string key = to_lower(node.text);
    // The node goes before the first node whose lowercase text is greater, so it lands after nodes
    // with an equal name, matching stable_sort.
    auto pos = std::find_if(
        m_systems.begin(), m_systems.end(), [&key](const SystemNode& s) { return key < to_lower(s.text); });
    return *m_systems.insert(pos, std::move(node));
}

void TreeRegister::sort_by_name()
{
    std::stable_sort(m_systems.begin(), m_systems.end(),
        [](const SystemNode& a, const SystemNode& b) { return to_lower(a.text) < to_lower(b.text); });
    m_sorted = true;
}

void TreeRegister::reorder(const std::vector<int>& order)
{
    std::vector<SystemNode> sorted;
    sorted.reserve(m_systems.size());
    // Each found node is moved out and erased, so a repeated index finds nothing the second time,
    // and an index without a node is skipped.
    for (int n : order) {
        auto it = std::find_if(
            m_systems.begin(), m_systems.end(), [n](const SystemNode& s) { return s.index == n; });
        if (it != m_systems.end()) {
            sorted.push_back(std::move(*it));
            m_systems.erase(it);
        }
    }
    for (auto& rest : m_systems)
        sorted.push_back(std::move(rest));
    m_systems = std::move(sorted);
}

void TreeRegister::add_group(int n, int g, std::string text)
{
    auto* node = find(n);
    if (!node)
        return;
    if (auto* existing = node->find_group(g)) {
        existing->text = std::move(text);
        return;
    }
    // Inserting before the first larger group number keeps the groups in ascending order.
    auto pos = std::find_if(node->groups.begin(), node->groups.end(), [g](const GroupNode& x) { return x.group > g; });
    node->groups.insert(pos, GroupNode { g, std::move(text) });
}

void TreeRegister::remove_groups(int n)
{
    if (auto* node = find(n))
        node->groups.clear();
}

void TreeRegister::remove_system(int n)
{
    std::erase_if(m_systems, [n](const SystemNode& s) { return s.index == n; });
}

void TreeRegister::clear()
{
    // m_sorted is kept, so a cleared tree still inserts new nodes by name.
    m_systems.clear();
    m_config = false;
}

std::vector<int> TreeRegister::systems_in_tree_order() const
{
    std::vector<int> order;
    for (const auto& s : m_systems)
        order.push_back(s.index);
    return order;
}

// Gives the first node in tree order, not the smallest index.
int TreeRegister::first_system_index() const { return m_systems.empty() ? 0 : m_systems.front().index; }

int TreeRegister::next_free_index() const
{
    // Indexes are tried from 1 upward, so a freed low index is reused before any higher one.
    std::set<int> taken;
    for (const auto& s : m_systems)
        taken.insert(s.index);
    for (int n = 1; n <= kSystemLimit; ++n)
        if (!taken.count(n))
            return n;
    return 0;
}

} // namespace kyn
