#pragma once
// The system tables: every open system's parameters, groups, trunk parameters, trunk
// frequencies and file name, held for the whole run and indexed by system index 1..200.
// Every value is text, exactly as the files and editors hold it.
#include "core/system_kind.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace kyn {

inline constexpr int kSystemLimit = kLimits.systems;
inline constexpr int kParamFields = 21; ///< fields 0..20
inline constexpr int kGroupSlots = 101; ///< groups 0..100
inline constexpr int kGroupFields = 6; ///< fields 0..5
inline constexpr int kTrunkRows = kLimits.trunk_rows + 1; ///< rows 0..200
inline constexpr int kTrunkFields = 6; ///< fields 0..5
inline constexpr int kMaxRecords = kLimits.records; ///< channel records per group

/// Group table fields.
namespace group_field {
    inline constexpr int content = 0;
    inline constexpr int name = 1;
    inline constexpr int read_count = 2;
    inline constexpr int quick_key = 3;
    inline constexpr int lockout = 4;
    inline constexpr int in_use = 5;
} // namespace group_field

/// System parameter fields with a name of their own.
namespace param {
    inline constexpr int name = 1;
    inline constexpr int quick_key = 2;
    inline constexpr int lockout = 3;
    inline constexpr int hold_time = 4;
    inline constexpr int type = 10;
    inline constexpr int kind = 11;
    inline constexpr int website = 12;
    inline constexpr int group_keys = 14;
} // namespace param

using GroupRecord = std::array<std::string, kGroupFields>;

/// Everything the tables hold for one system index.
struct SystemRecord {
    std::array<std::string, kParamFields> params;
    std::array<std::string, kParamFields> trunk;
    std::array<GroupRecord, kGroupSlots> groups;
    std::array<std::array<std::string, kTrunkFields>, kTrunkRows> trunk_freqs;
    std::string file_name; ///< the system file it was last opened from or saved to

    SystemKind kind() const { return kind_from_number(params[param::kind]); }
    const std::string& name() const { return params[param::name]; }
    bool group_in_use(int g) const { return groups[g][group_field::in_use] == "1"; }
};

/// The tables of indexes 0..200; index 0 exists but is never a system.
class SystemTables {
public:
    SystemTables();

    SystemRecord& operator[](int n) { return *m_systems.at(static_cast<std::size_t>(n)); }
    const SystemRecord& operator[](int n) const { return *m_systems.at(static_cast<std::size_t>(n)); }

    /// True for 1..200.
    static bool valid_index(int n) { return n >= 1 && n <= kSystemLimit; }

    /// Clears every entry of system n (nothing for n outside 0..200): parameters, trunk
    /// parameters, groups 0..20, trunk frequency fields 0..3 and the file name. Groups
    /// 21..99 of a race system and trunk frequency fields 4..5 are left as they are.
    void clear_system(int n);

private:
    std::vector<std::unique_ptr<SystemRecord>> m_systems;
};

} // namespace kyn
