/*
 * Writes the ticked rows of the "all systems" window into every system index from 1 to
 * kSystemLimit, whether the system is in use or not. Hold time is clamped to 0..255 and delay to
 * 0..5, so a hold of "300" is stored as "255".
 */
#include "settings_editor/all_systems.h"

#include "core/text.h"

#include <algorithm>

namespace kyn {

void set_all_systems(SystemTables& tables, const AllSystemsChoice& choice)
{
    // The values are clamped and formatted once, before the loop, because every system gets the
    // same text.
    const std::string hold = num(std::clamp(leading_int(choice.hold), 0, 255));
    const std::string delay = num(std::clamp(leading_int(choice.delay), 0, 5));
    for (int n = 1; n <= kSystemLimit; ++n) {
        auto& p = tables[n].params;
        if (choice.set_hold)
            p[param::hold_time] = hold;
        if (choice.set_delay)
            p[5] = delay;
        if (choice.set_data_skip)
            p[7] = choice.data_skip ? "1" : "0";
        if (choice.set_lockout)
            p[param::lockout] = choice.lockout ? "1" : "0";
    }
}

} // namespace kyn
