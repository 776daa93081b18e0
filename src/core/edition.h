#pragma once
// The edition: the one scanner model this build serves and what it offers.
#include "core/edition_limits.h"

#include <string>
#include <string_view>

namespace kyn::edition {

inline constexpr std::string_view name = "KYN230E";
inline constexpr std::string_view device_name = "Uniden USC230E";
inline constexpr std::string_view model_name = "USC230E";
inline constexpr std::string_view version = "1.3.000";
inline constexpr int system_limit = kLimits.systems;
inline constexpr std::string_view registry_key = "KYNUSC230ELT";
inline constexpr std::string_view maker = "Merin";
inline constexpr bool race_systems = true;
inline constexpr bool sites = false;
inline constexpr bool user_trunked_systems = false;
inline constexpr int default_baud = 115200;

/// "KYN230E software for Uniden USC230E", the main window's title at start.
inline std::string main_title()
{
    return std::string(name) + " software for " + std::string(device_name);
}

/// The title while a profile is open.
inline std::string profile_title(std::string_view profile)
{
    return std::string(name) + " for Uniden " + std::string(model_name) + " - Profile: " + std::string(profile);
}

/// The first line of the About box.
inline std::string about_line()
{
    return std::string(name) + " for " + std::string(device_name) + " V" + std::string(version);
}

} // namespace kyn::edition
