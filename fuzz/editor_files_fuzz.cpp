// The default data, band plan and name history files live in the data folder, where a
// user may edit them by hand: their readers must take any bytes.
#include "core/group_grid.h"
#include "editor/default_data.h"
#include "editor/name_history.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kyn::default_data_text(kyn::parse_default_data(text));
    const kyn::BandPlan plan = kyn::parse_band_plan(text);
    kyn::GroupGrid grid(2, 13);
    for (std::string_view frequency : { "151.8125", "0", "1300.0000", "" })
        kyn::apply_bandplan(plan, frequency, grid, 1, 10, 9);
    kyn::apply_bandplan(plan, text.substr(0, 16), grid, 2, 10, 9);
    kyn::NameHistory history;
    history.load_text(text);
    return 0;
}
