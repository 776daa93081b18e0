// Work files come from the work area, where any program can change them: the loader
// must survive every byte sequence without reading or writing past the grids, and what
// it loads writes back to lines that load to the same lines again.
#include "core/text.h"
#include "core/work_file.h"
#include "fuzz_tables.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto tables = std::make_unique<kyn::fuzz::KindGrids>();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (kyn::EditorGrids& grids : tables->grids) {
        if (!kyn::load_work_file_text(text, grids, tables->system))
            continue;
        const std::string written = kyn::work_file_text(grids);
        if (written != kyn::join_crlf(kyn::work_file_lines(grids)))
            std::abort();
        if (!kyn::load_work_file_text(written, grids, tables->system) || kyn::work_file_text(grids) != written)
            std::abort();
    }
    return 0;
}
