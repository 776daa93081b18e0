/*
 * Builds a record for each index 0..200 at once and clears one in place; each record has its own
 * allocation, so a reference to it stays valid while the tables live.
 */
#include "core/system_tables.h"

namespace kyn {

SystemTables::SystemTables()
{
    m_systems.reserve(kSystemLimit + 1);
    for (int i = 0; i <= kSystemLimit; ++i)
        m_systems.push_back(std::make_unique<SystemRecord>());
}

void SystemTables::clear_system(int n)
{
    if (n < 0 || n > kSystemLimit)
        return;
    auto& s = (*this)[n];
    s.file_name.clear();
    for (int g = 0; g <= kLimits.groups; ++g)
        for (auto& f : s.groups[g])
            f.clear();
    for (auto& p : s.params)
        p.clear();
    for (auto& p : s.trunk)
        p.clear();
    // Rows start at 1, so row 0 keeps its values.
    for (int r = 1; r < kTrunkRows; ++r)
        for (int f = 0; f <= 3; ++f)
            s.trunk_freqs[r][f].clear();
}

} // namespace kyn
