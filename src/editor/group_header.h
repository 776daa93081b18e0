#pragma once
// The header above the group tables: the group's name, quick key and lockout
// (conventional and trunked) or the race car's number, driver, lockout and quick key;
// the rules that store them into the group table, and the commands on whole groups and
// cars (sort, add car, delete car or group, next and previous car).
#include "core/workspace.h"

#include <string>
#include <string_view>

namespace kyn {

inline constexpr std::size_t kGroupNameLength = 16;
inline constexpr std::size_t kCarNumberLength = 3;
inline constexpr std::size_t kDriverLength = 12;

/// True for a character the group name, driver and name boxes accept: 32..126 except
/// double quote and comma.
bool accepts_name_char(char c);

/// True for a character the "Car #:" box accepts: digits, "-" and ".".
bool accepts_car_number_char(char c);

/// What the group header shows for a group.
struct GroupHeader {
    std::string name;
    int quick_key = 0; ///< list position: 0 none, 1..9, 10 for the key "0"
    bool lockout = false;
};

/// The header of group g of system n; a quick key stored outside 1..10 shows as none.
GroupHeader show_group(const SystemRecord& system, int g);

/// The name as the header stores it: double quotes and commas removed, cut to 16.
std::string group_header_name(std::string_view typed);

/// `group_opslaan`: the name to group field 1, the tab caption and the tree node; the
/// lockout to field 4; the quick key position to field 3, and a key 1..10 is enabled in
/// the system's group quick-key string.
void store_group_header(Workspace& ws, int n, int g, const GroupHeader& header);

/// The car header's parts.
struct CarHeader {
    std::string number; ///< as typed
    std::string driver; ///< as typed
    bool lockout = false;
    int quick_key = 0;
};

/// The car number as stored: trimmed, written as its numeric value, "" for 0 or no
/// number, cut to 3 and padded with blanks to exactly 3 characters.
std::string car_number_text(std::string_view typed);

/// The driver as stored: trimmed, `clean_text`, cut to 12.
std::string driver_text(std::string_view typed);

/// The car's name: stored number, one blank, stored driver.
std::string car_name(std::string_view number, std::string_view driver);

/// The car header of group g, split from its stored name (number = first 3
/// characters, driver = characters 5..16).
CarHeader show_car(const SystemRecord& system, int g);

/// `race_opslaan2`: stores the car header into group g of system n (name to field 1, the
/// tab caption and the tree node; lockout; quick key). Returns the stored name.
std::string store_car_header(Workspace& ws, int n, int g, const CarHeader& header);

/// `sorteercar`: reorders the groups in use of the loaded system by name (column 1), by
/// driver (column 3, the name from its fourth character) or by car number (column 4,
/// numbers compared as four digits); the sorted groups take
/// places 1..k with their table fields and grids, the places after them are emptied in
/// the group table. Rebuilds the tree nodes and makes group 1 current.
void sorteercar(Workspace& ws, int sort_column);

/// "Add Car": the first group not in use becomes "001 New Car", in use and visible.
/// Returns the group, 0 when every group is in use.
int add_car(Workspace& ws);

/// "Delete Car" (after the question): name emptied, not in use, hidden. Its channel
/// lines stay in its grid. Returns the first car still in use, 0 when none.
int delete_car(Workspace& ws, int g);

/// "Delete Group" (after the question): hidden, lockout and in use "0", every cell of
/// its grid emptied. Returns the first group still in use, 0 when none.
int delete_group(Workspace& ws, int g);

/// The nearest group in use after (`step` 1) or before (`step` -1) group g among the
/// groups of the loaded system's kind; 0 when there is none.
int neighbour_group(const Workspace& ws, int g, int step);

/// The first group whose tab is visible, 0 when none.
int first_visible_group(const Workspace& ws);

} // namespace kyn
