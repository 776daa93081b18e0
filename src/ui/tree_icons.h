#pragma once
// The icons of the system tree: one per system family, one for groups and one for the
// configuration node, each with a second look for the selected state.
#include <QIcon>

namespace kyn::ui {

enum class TreeIcon { Conventional, Motorola, Edacs, Ltr, Race, Apco25, Group, Configuration };

/// The family whose icon a system type number (0..13) shows: 0 conventional, 1..7
/// Motorola, 8..10 EDACS, 11 LTR, 12 race, 13 APCO25; anything else conventional.
TreeIcon icon_for_type(int type_number);

/// The icon, drawn once and kept.
const QIcon& tree_icon(TreeIcon which);

} // namespace kyn::ui
