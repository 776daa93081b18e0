#pragma once
// "Setup/Enable Groups:": the 20 groups of the loaded conventional or trunked system in
// one window (in use, name, group quick key, lockout), its buttons and "Ok". "Ok" asks
// Delete Group's question before it hides a group that still holds channels.
#include "core/interfaces.h"
#include "core/workspace.h"

#include <array>
#include <string>
#include <string_view>

namespace kyn {

inline constexpr std::string_view kNoGroupSelected = "At least one group must be selected";
inline constexpr int kSetupGroups = kLimits.groups;
inline constexpr int kSetupNameMax = 16;

/// The quick-key list: "None", "1".."9", "0".
inline constexpr std::array<std::string_view, 11> group_key_list { "None", "1", "2", "3", "4", "5", "6", "7",
    "8", "9", "0" };

struct GroupSetupRow {
    bool in_use = false;
    std::string name;
    int quick_key = 0; ///< list position
    bool lockout = false;
};
using GroupSetupRows = std::array<GroupSetupRow, kSetupGroups>;

/// The list position of a stored group quick key: "1".."9" that key, "10" or "." the
/// key "0", anything else "None".
int group_key_position(std::string_view stored);

/// The rows as the window opens on the loaded system n: the tab captions, the visible
/// tabs as in use, the lockout and quick-key fields.
GroupSetupRows group_setup_rows(const Workspace& ws, int n);

/// Keys a name box takes: not the control characters 26..31, not 127 and above, no comma
/// or double quote.
bool group_name_key_accepted(unsigned code);

// --- the buttons ---
void select_all_groups(GroupSetupRows& rows, bool on);
void clear_group_names(GroupSetupRows& rows);
/// "Default": row n is named "Group: " followed by n.
void default_group_names(GroupSetupRows& rows);
/// "Justify Left": first 16 characters, trimmed.
void justify_group_names_left(GroupSetupRows& rows);
/// "Center": trimmed to 16 characters, then floor((16 - length) / 2) blanks in front.
void center_group_names(GroupSetupRows& rows);
/// "Go": every row gets the text, or with "Fill Series" the text's head followed by its
/// trailing number counting up from row 1. A series text without a trailing digit
/// changes nothing.
void easy_fill_group_names(GroupSetupRows& rows, std::string_view text, bool series);
void clear_group_keys(GroupSetupRows& rows);
/// "Copy In Name": a row's key text in front of its name, unless it starts with it.
void copy_keys_into_names(GroupSetupRows& rows);

/// "Ok" on the loaded system n: at least one group in use ("At least one group must be
/// selected" marks group 1); a group about to be hidden while it holds channels asks
/// "Data in group will be lost. Are you sure?" (No keeps it shown, Yes empties it as
/// Delete Group does); then every row's name, tab, lockout, quick key and in-use field
/// are stored and the system's group nodes rebuilt. The rows show what was stored.
void group_setup_ok(Workspace& ws, int n, GroupSetupRows& rows, Prompter& prompter);

} // namespace kyn
