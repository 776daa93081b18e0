#pragma once
// The FCC lookup: the public licence search for one frequency in one US state, opened in
// the desktop's web browser. Nothing comes back into the program.
#include "core/interfaces.h"
#include "core/settings.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kyn {

/// The "State:" list, in its order.
inline constexpr std::array<std::string_view, 56> kFccStates { "AK", "AL", "AR", "AS", "AZ", "CA", "CO", "CT",
    "DC", "DE", "FL", "GA", "GU", "HI", "IA", "ID", "IL", "IN", "KS", "KY", "LA", "MA", "MD", "ME", "MI",
    "MN", "MO", "MP", "MS", "MT", "NC", "ND", "NE", "NH", "NJ", "NM", "NV", "NY", "OH", "OK", "OR", "PA",
    "PR", "RI", "SC", "SD", "TN", "TX", "UT", "VA", "VI", "VT", "WA", "WI", "WV", "WY" };

/// The setting that keeps the list position of the state chosen last; "AL" at first.
inline constexpr std::string_view kFccStateSetting = "fccstate";
inline constexpr int kDefaultFccState = 1;

/// The licence search service's query for frequencies in a state, up to the state code.
/// Only this https address is ever opened.
inline constexpr std::string_view kFccSearchAddress
    = "https://gullfoss2.fcc.gov/cgi-bin/ws.exe/genmen/uls/freq_st_res.hts?db_id=19&rows=0&state=";

inline constexpr std::string_view kFccLookupTitle = "FCC lookup";

/// A text as it may stand in a query: every byte but the letters, digits and "-._~" as
/// "%" and two hex digits, so nothing typed can add to or change the query.
std::string percent_encoded(std::string_view text);

/// The address "Go" opens for the state at `position` in the list and the frequency as
/// typed (blanks at its ends dropped); nothing for an empty frequency or a position
/// outside the list.
std::optional<std::string> fcc_lookup_address(int position, std::string_view frequency);

/// The list position kept in the settings; the default for a missing or unusable value.
int read_fcc_state(const SettingsStore& store);
void write_fcc_state(SettingsStore& store, int position);

enum class LookupResult { Nothing, Opened, Failed };

/// "Go": the address handed to the desktop's web browser. A browser that cannot be
/// started is said in a message that names the address.
LookupResult fcc_lookup_go(
    int position, std::string_view frequency, DesktopOpener& opener, Prompter& prompter);

} // namespace kyn
