// Text copied from a web page is anything a browser puts on the clipboard: the DivAvezire
// and the TrunkCatcher take it whole. The first bytes choose the split, the starting
// channel and the filters; what they must keep: at most 501 found items of at most 15
// characters, a group that only grows and never past 200 slots, and a grid of one row per
// line.
#include "core/group_grid.h"
#include "import_export/div_avezire.h"
#include "import_export/trunk_catcher.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::uint8_t split = data[0];
    const std::uint8_t start = data[1];
    const std::uint8_t flags = data[2];
    const std::string_view text(reinterpret_cast<const char*>(data) + 3, size - 3);

    kyn::DivAvezire lists(50);
    lists.import_text(text);
    if (lists.found().size() > kyn::kFoundItemsLimit + 1)
        std::abort();
    for (const auto& item : lists.found())
        if (item.empty() || item.size() > 15)
            std::abort();
    lists.select_all();
    kyn::GroupGrid grid(50, 13);
    const int written = lists.export_to(grid, lists.leave_start(std::to_string(start)));
    if (grid.slots() < 50 || grid.slots() > 200 || written > 200)
        std::abort();

    kyn::TrunkCatcher catcher;
    catcher.set_split(split % 30);
    catcher.import_text(text);
    kyn::CatcherFilters filters;
    filters.remove_string = flags & 1;
    filters.removed = ",";
    filters.need_number = flags & 2;
    filters.need_digits = flags & 4;
    filters.digits = 2 + (flags >> 3) % 4;
    filters.divisible_by_16 = flags & 0x40;
    filters.upper_case = flags & 0x80;
    catcher.apply(filters);
    const auto rows = static_cast<int>(std::max<std::size_t>(catcher.lines().size() + 1, 10));
    if (catcher.table().rows() != rows)
        std::abort();
    catcher.combine(1, 2, 3);
    catcher.clear_column(split % 12);
    (void)catcher.copy_selection(catcher.table().all_cells());
    return 0;
}
