#pragma once
// The tables the file targets keep from one input to the next, since making them anew for
// every input would cost more than the reading they serve.
#include "core/group_grid.h"
#include "core/system_kind.h"
#include "core/system_tables.h"

#include <array>

namespace kyn::fuzz {

/// Empties a system record in place: a new record per input would cost a 60 KB allocation
/// and its page faults under AddressSanitizer, and the reader leaves the fields a file
/// does not hold as they were, so they must start empty.
inline void empty_record(SystemRecord& system)
{
    for (auto& value : system.params)
        value.clear();
    for (auto& value : system.trunk)
        value.clear();
    for (auto& group : system.groups)
        for (auto& value : group)
            value.clear();
    for (auto& row : system.trunk_freqs)
        for (auto& value : row)
            value.clear();
    system.file_name.clear();
}

/// One set of editor grids per kind, laid out once: a work file loads only into grids of
/// its own kind, and laying all 99 grids out again for every input would cost more than
/// the load.
struct KindGrids {
    KindGrids()
    {
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            grids[k].switch_kind(kinds[k]);
            // The cars past group 20 belong to race systems only: without rows they cost
            // nothing to clear on each load into the grids of the other kinds.
            for (int g = group_count(kinds[k]) + 1; g <= kEditorGroups; ++g)
                grids[k].group(g).reshape(0, grids[k].columns());
        }
    }
    EditorGrids& of(SystemKind kind)
    {
        for (std::size_t k = 0; k < kinds.size(); ++k)
            if (kinds[k] == kind)
                return grids[k];
        return grids[0];
    }

    static constexpr std::array kinds { SystemKind::Conventional, SystemKind::Trunked, SystemKind::Race };
    std::array<EditorGrids, 3> grids;
    SystemRecord system;
};

} // namespace kyn::fuzz
