#pragma once
// The register of open systems: the system tree's nodes in order, with their keys and
// texts. A system is open exactly while the register holds its system node. The tree
// widget shows the register; it does not own it.
#include <string>
#include <string_view>
#include <vector>

namespace kyn {

enum class NodeCategory { None, System, Group, Settings };

/// What a node key names. `system` is 0 when the key cannot be read.
struct NodeRef {
    NodeCategory category = NodeCategory::None;
    int system = 0;
    int group = 0;
};

inline constexpr std::string_view kConfigKey = "settings1";
inline constexpr std::string_view kConfigText = "Configuration";

/// "SYSTEM" N.
std::string system_key(int n);
/// "group-" N "- " g: the group number is always read from the last two characters.
std::string group_key(int n, int g);
/// Reads a key back: "SYSTEM" keys give the number from the 7th character; "group-"
/// keys the system from the three characters at the 7th and the group from the last two.
NodeRef parse_key(std::string_view key);

struct GroupNode {
    int group = 0;
    std::string text;
};

struct SystemNode {
    int index = 0;
    std::string text;
    int icon_type = 0; ///< system type number whose icon the node shows
    bool expanded = false;
    bool unsaved = false; ///< holds changes not saved to its file: the node shows a mark
    std::vector<GroupNode> groups;

    const GroupNode* find_group(int g) const;
    GroupNode* find_group(int g);
};

class TreeRegister {
public:
    bool has_config_node() const { return m_config; }
    void set_config_node(bool on) { m_config = on; }

    const std::vector<SystemNode>& systems() const { return m_systems; }
    std::vector<SystemNode>& systems() { return m_systems; }
    SystemNode* find(int n);
    const SystemNode* find(int n) const;
    bool contains(int n) const { return find(n) != nullptr; }

    /// Adds a system node at the end, or in its place by name while the tree keeps its
    /// nodes sorted (or returns the existing one, renamed).
    SystemNode& add_system(int n, std::string text, int icon_type);
    /// Adds a group node under system n, kept in group order; nothing when n has no node.
    void add_group(int n, int g, std::string text);
    void remove_groups(int n);
    void remove_system(int n);
    /// Removes every node, the configuration node included.
    void clear();
    /// True when the tree holds no node at all.
    bool empty() const { return m_systems.empty() && !m_config; }

    /// "Sort Systems By Name": sorts the system nodes by their text, ignoring case, and
    /// keeps them sorted from now on (nodes added later go in their place).
    void sort_by_name();
    /// True while the tree keeps its system nodes sorted by name.
    bool keeps_sorted() const { return m_sorted; }
    void set_keep_sorted(bool on) { m_sorted = on; }
    /// Puts the system nodes in the order of `order` (system indexes); nodes it does not
    /// name follow in their present order, so that none is ever lost.
    void reorder(const std::vector<int>& order);

    /// System indexes from the first top-level node to the last.
    std::vector<int> systems_in_tree_order() const;
    /// The first system node's index, 0 when none.
    int first_system_index() const;
    /// The smallest index 1..200 without a system node, 0 when all are taken.
    int next_free_index() const;

private:
    bool m_config = false;
    bool m_sorted = false;
    std::vector<SystemNode> m_systems;
};

} // namespace kyn
