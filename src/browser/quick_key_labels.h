#pragma once
// The quick-key labels of the system tree: a node's name padded with spaces so that its
// quick-key part lines up at the right edge of the tree. Widths come from a measuring
// callback in the tree's font, so the rule runs without a window.
#include "core/system_tables.h"
#include "core/tree_register.h"

#include <functional>
#include <string>
#include <string_view>

namespace kyn {

/// The width of a text in the tree's font, in the unit of the tree width.
using MeasureText = std::function<int(std::string_view)>;

/// Room kept free at the right of a label for the node's indent and icon.
inline constexpr int kSystemLabelMarginTwips = 900;
inline constexpr int kGroupLabelMarginTwips = 1400;

/// Where the labels are measured: the tree's width and the two margins, all in the
/// unit `measure` answers in.
struct LabelMetrics {
    int tree_width = 0;
    int system_margin = 0;
    int group_margin = 0;
    MeasureText measure;
};

/// "Q:" and the scanner key (system parameter 2 minus 1); "" without a quick key.
std::string system_quick_key_text(const SystemRecord& system);

/// "Q:" key "/L", "L", "Q:" key or "" by the group's lockout and quick key; a quick key
/// stored as "10" is the key labelled "0".
std::string group_quick_key_text(const GroupRecord& group);

/// `name` followed by as many spaces as fit in (width - margin - name - key text), then
/// `key_text`. Never a negative count.
std::string padded_label(
    std::string_view name, std::string_view key_text, int width, int margin, const MeasureText& measure);

/// A system node's label: the plain name when the system has no quick key.
std::string system_label(const SystemRecord& system, const LabelMetrics& metrics);

/// A group node's label, with "/E" appended while the group is in use but empty.
std::string group_label(const GroupRecord& group, const LabelMetrics& metrics);

/// Puts every node's label into the register.
void show_quick_key_labels(TreeRegister& tree, const SystemTables& tables, const LabelMetrics& metrics);

/// Turns the labels off: every system node, and every group node with a quick key, gets
/// its plain name back.
void hide_quick_key_labels(TreeRegister& tree, const SystemTables& tables);

} // namespace kyn
