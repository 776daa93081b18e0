#pragma once
// The default data a new channel or talk group gets ("defdata.ini") and the software
// band plan that gives Mode and Step to a typed frequency ("bplan.dat"), both kept in
// the edition's data folder, and the rules that write them into a line.
#include "core/group_grid.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace kyn {

/// The eight default-data items, in file order.
enum class DefaultItem {
    LockOut = 0, ///< conventional and race L/Out
    ToneLockOut = 1,
    Attenuator = 2,
    Alert = 3, ///< conventional and race Alert
    TrunkLockOut = 4,
    TrunkAlert = 5,
    AlertLevel = 6,
    TrunkAlertLevel = 7,
};

inline constexpr int kDefaultItems = 8;

struct DefaultData {
    /// A missing file gives every switch on and every value 0.
    std::array<bool, kDefaultItems> on { true, true, true, true, true, true, true, true };
    std::array<int, kDefaultItems> value {};

    bool is_on(DefaultItem item) const { return on[static_cast<std::size_t>(item)]; }
    int value_of(DefaultItem item) const { return value[static_cast<std::size_t>(item)]; }
};

inline constexpr std::string_view kDefaultDataFile = "defdata.ini";
inline constexpr std::string_view kBandPlanFile = "bplan.dat";

/// Reads "defdata.ini": eight switch lines then eight value lines, blanks around each
/// number skipped. A switch other than 0 or 1 reads as off; a missing line or file
/// leaves the item at its default.
DefaultData parse_default_data(std::string_view text);
DefaultData read_default_data(const std::filesystem::path& file);

/// The sixteen lines of "defdata.ini", each number with one blank before and after it.
std::string default_data_text(const DefaultData& data);
bool write_default_data(const std::filesystem::path& file, const DefaultData& data);

/// The text an Alert cell gets from a default-data value: "Off" for 0, "On" for any
/// other, so that every path into the Alert column gives "Off" or "On".
std::string alert_default_text(int value);

/// The text an Alert Level cell gets: "Auto" for 0 (and anything outside 1..15), else
/// the number.
std::string alert_level_default_text(int value);

/// `fil_defdata`: the default items of a conventional or race line (L/Out, Tone L/Out,
/// ATT, Alert, Alert Level), each only when its switch is on. `row` is the grid row.
void fil_defdata(GroupGrid& grid, int row, const DefaultData& data);

/// `fil_defdatat`: a talk group's L/Out, Alert and Alert Level, and for Motorola Type 2
/// systems the status comment of its ID when the Comments cell is empty.
void fil_defdatat(GroupGrid& grid, int row, const DefaultData& data, int system_type);

// ---------------------------------------------------------------------------------------
// Band plan
// ---------------------------------------------------------------------------------------

struct BandPlanRule {
    bool enabled = false;
    std::string start; ///< MHz text
    std::string end;
    int mode = 0; ///< position in band_plan_modes
    int step = 0; ///< position in band_plan_steps
};

inline constexpr int kBandPlanRules = 10;

/// What a rule's positions write into the Mode and Step cells.
inline constexpr std::array<std::string_view, 4> band_plan_modes { "Auto", "FM", "NFM", "AM" };
inline constexpr std::array<std::string_view, 11> band_plan_steps { "Auto", "5.0", "6.25", "7.5", "10.0",
    "12.5", "15.0", "20.0", "25.0", "50.0", "100.0" };

struct BandPlan {
    std::array<BandPlanRule, kBandPlanRules> rules;
};

/// Reads "bplan.dat": one rule a line, "enabled,start,end,mode,step". A missing file
/// leaves every rule empty and disabled; a shorter file stops at its end.
BandPlan parse_band_plan(std::string_view text);
BandPlan read_band_plan(const std::filesystem::path& file);

/// `apply_bandplan`: every enabled rule whose range holds the frequency (compared in
/// whole 100 Hz units) sets the line's Mode and Step; the last matching rule wins. A
/// frequency whose value is 0 changes nothing. `mode_column` and `step_column` are the
/// grid columns of the layout.
void apply_bandplan(const BandPlan& plan, std::string_view frequency, GroupGrid& grid, int row,
    int mode_column, int step_column);

/// A frequency text as whole 100 Hz units (151.8125 gives 1518125), from its leading
/// number; 0 when it has none.
long long frequency_units(std::string_view text);

} // namespace kyn
