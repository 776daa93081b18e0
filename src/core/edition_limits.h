#pragma once
// What the USC230E holds and this edition handles: the counts that entry, reading,
// sending and the simulated scanner check against, in one place.

namespace kyn {

struct EditionLimits {
    int systems; ///< system indexes 1..systems, and the scanner's system list positions read
    int groups; ///< groups of a conventional or trunked system
    int race_groups; ///< cars of a race system
    int records; ///< channel or talk-group records (grid slots) of one group
    int trunk_rows; ///< trunk frequency rows of one system
    int lockouts; ///< global lockout frequencies
};

inline constexpr EditionLimits kLimits {
    .systems = 200, .groups = 20, .race_groups = 99, .records = 200, .trunk_rows = 200, .lockouts = 200
};

/// The groups of a system: 20, or 99 for a race system.
constexpr int groups_of(bool race)
{
    return race ? kLimits.race_groups : kLimits.groups;
}

} // namespace kyn
