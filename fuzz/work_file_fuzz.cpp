// Work files come from the work area, where any program can change them: the loader
// must survive every byte sequence without reading or writing past the grids.
#include "core/system_tables.h"
#include "core/work_file.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static kyn::SystemRecord system;
    static kyn::EditorGrids grids;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (auto kind : { kyn::SystemKind::Conventional, kyn::SystemKind::Trunked, kyn::SystemKind::Race }) {
        grids.switch_kind(kind);
        kyn::load_work_file_text(text, grids, system);
        kyn::work_file_lines(grids);
    }
    return 0;
}
