#pragma once
// kyn230e-cli print: the pages the desktop application prints, as a PDF.
#include "core/group_grid.h"
#include "core/system_tables.h"

#include <string>
#include <vector>

/// Writes the channel lists of `groups` as the PDF `out`; prints why and gives the exit
/// status 1 when it cannot be written. Needs no display.
int print_groups_pdf(const kyn::SystemRecord& system, const kyn::EditorGrids& grids,
    const std::vector<int>& groups, const std::string& out);
