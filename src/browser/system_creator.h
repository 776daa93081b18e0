#pragma once
// The System Creator: one or more new empty systems of a chosen type, group count and
// channel count, made after every open system is closed. "Create" asks the quick-save
// question first, as Close All Systems does.
#include "browser/app_lifecycle.h"
#include "core/interfaces.h"
#include "core/settings.h"
#include "core/workspace.h"

#include <array>
#include <string>
#include <string_view>

namespace kyn {

inline constexpr std::string_view kCreatorNameMissing = "You must enter a name for this new system";
inline constexpr std::string_view kCreatorNote
    = "These are the initial settings for a new System. You can always change these settings later!";

/// The "System Type:" list: system types 0..12 in number order (APCO 25 is not offered).
inline constexpr std::array<std::string_view, 13> creator_type_list { "Conventional",
    "Motorola Type 1 Standard", "Motorola Type 1 Splinter", "Motorola Type 2 800 MHz Standard",
    "Motorola Type 2 800 MHz Splinter", "Motorola Type 2 900 MHz", "Motorola Type 2 VHF",
    "Motorola Type 2 UHF", "Edacs Narrow", "Edacs Wide", "Edacs SCT", "LT", "RACE" };
inline constexpr std::array<int, 5> creator_channel_counts { 10, 20, 50, 100, 200 };
inline constexpr std::array<int, 7> creator_system_counts { 1, 2, 3, 4, 10, 50, 200 };
inline constexpr int kCreatorGroupCounts = 99; ///< "1".."99"

/// What the window's lists hold, as list positions.
struct CreatorChoice {
    std::string name = "test";
    int type = 0; ///< "f_newsys1"
    int groups = 9; ///< "f_newsys2": 10 groups
    int channels = 1; ///< "f_newsys3": 20 channels
    int systems = 0; ///< always starts at 1 system
};

/// The positions remembered from the last creation (defaults 0, 9 and 1); a stored
/// position outside its list gives the default.
CreatorChoice remembered_creator_choice(const SettingsStore& store);
void remember_creator_choice(SettingsStore& store, const CreatorChoice& choice);

/// The caption of the channel list once a type is chosen: "Channels/Group" for the
/// first two types, "ID's/Group" for the others.
std::string_view channels_caption(int type);

/// "Total number of channels:": groups times channels per group, and whether it is
/// shown as a warning (above 200 for any type but conventional).
struct CreatorTotal {
    int channels = 0;
    bool warning = false;
};
CreatorTotal creator_total(const CreatorChoice& choice);

/// "Create": an empty name gives the message and creates nothing. With systems open the
/// quick-save question comes first (Cancel creates nothing; a quick save that fails
/// stops the creation). Then every system is closed and the tree emptied, the positions
/// remembered, and systems 1..n made with their work files, tables and nodes; system 1
/// becomes current. Conventional and trunked systems hold at most 20 groups. Returns the
/// number of systems made; 0 when nothing happened. A work file that cannot be written is
/// reported and ends the creation there.
int create_systems(Workspace& ws, Prompter& prompter, SettingsStore& store, const CreatorChoice& choice,
    const QuickSaveCommand& quick_save);

} // namespace kyn
