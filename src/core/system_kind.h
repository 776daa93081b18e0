#pragma once
// The three kinds of system and the numbers and letters that name them in tables and files.
#include "core/edition_limits.h"

#include <string>
#include <string_view>

namespace kyn {

/// The editor kind: 0 conventional, 1 trunked, 2 race.
enum class SystemKind { Conventional = 0, Trunked = 1, Race = 2 };

/// Kind number of system parameter 11: "1", "2", "3"; anything else reads as conventional.
inline SystemKind kind_from_number(std::string_view number)
{
    if (number == "2")
        return SystemKind::Trunked;
    if (number == "3")
        return SystemKind::Race;
    return SystemKind::Conventional;
}

inline std::string kind_number(SystemKind kind)
{
    return std::to_string(static_cast<int>(kind) + 1);
}

/// The work file's kind letter: "C", "T", "R".
inline char kind_letter(SystemKind kind)
{
    switch (kind) {
    case SystemKind::Trunked:
        return 'T';
    case SystemKind::Race:
        return 'R';
    default:
        return 'C';
    }
}

/// 20 groups for conventional and trunked systems, 99 for race systems.
inline int group_count(SystemKind kind) { return groups_of(kind == SystemKind::Race); }

/// Values of a channel record line: 12 (conventional, race) or 7 (trunked).
inline int record_fields(SystemKind kind) { return kind == SystemKind::Trunked ? 7 : 12; }

} // namespace kyn
