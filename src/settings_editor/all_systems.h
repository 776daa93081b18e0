#pragma once
// "Change System Settings:": a few parameters written into every system index at once.
#include "core/system_tables.h"

#include <string>
#include <string_view>

namespace kyn {

inline constexpr std::string_view kAllSystemsWarning
    = "Warning: settings in all active systems will be changed!";

/// The window's rows: each is written only when its box is ticked.
struct AllSystemsChoice {
    bool set_delay = false;
    std::string delay = "2"; ///< "Set Channel Delay Time:" 0..5 seconds
    bool set_hold = false;
    std::string hold = "2"; ///< "Set System Hold Time:" 0..255 seconds
    bool set_data_skip = false;
    bool data_skip = false;
    bool set_lockout = false;
    bool lockout = false;
};

/// "Apply": the ticked rows into system indexes 1..200 (open systems or not): hold time
/// (at most 255) into field 4, channel delay (at most 5) into field 5, data skip into
/// field 7 and lockout into field 3.
void set_all_systems(SystemTables& tables, const AllSystemsChoice& choice);

} // namespace kyn
