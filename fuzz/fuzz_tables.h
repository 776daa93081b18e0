#pragma once
// The tables the file targets keep from one input to the next, since making them anew for
// every input would cost more than the reading they serve.
#include "core/group_grid.h"
#include "core/system_kind.h"
#include "core/system_tables.h"

#include <array>
#include <string>

namespace kyn::fuzz {

/// Empties a system record in place: a new record per input would cost a 60 KB allocation
/// and its page faults under AddressSanitizer, and the reader leaves the fields a file
/// does not hold as they were, so they must start empty. Most fields are empty already,
/// and a clear is a checked store into the string's buffer, so only the others are cleared.
inline void empty_record(SystemRecord& system)
{
    auto empty = [](std::string& value) {
        if (!value.empty())
            value.clear();
    };
    for (auto& value : system.params)
        empty(value);
    for (auto& value : system.trunk)
        empty(value);
    for (auto& group : system.groups)
        for (auto& value : group)
            empty(value);
    for (auto& row : system.trunk_freqs)
        for (auto& value : row)
            empty(value);
    empty(system.file_name);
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
