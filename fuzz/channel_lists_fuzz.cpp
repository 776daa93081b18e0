// Channel lists from other programs (UASD system files, radio programmer CSV files) come
// from anywhere: a UASD file that imports must give a work file that loads back in step,
// and a list's channels must be ones the scanner holds and the work file can store.
#include "core/system_tables.h"
#include "core/text.h"
#include "core/work_file.h"
#include "editor/code_tables.h"
#include "import_export/radio_programmer_csv.h"
#include "import_export/uasd_import.h"
#include "fuzz_tables.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto tables = std::make_unique<kyn::fuzz::KindGrids>();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    kyn::fuzz::empty_record(tables->system);
    const kyn::UasdImport uasd = kyn::parse_uasd(text, tables->system);
    if (uasd.status == kyn::UasdStatus::Ok) {
        kyn::EditorGrids& grids = tables->of(tables->system.kind());
        if (!kyn::load_work_file_text(kyn::join_crlf(uasd.work_lines), grids, tables->system))
            std::abort();
    }

    for (auto kind : { kyn::SystemKind::Conventional, kyn::SystemKind::Race }) {
        const kyn::RadioProgrammerList list = kyn::parse_radio_programmer_csv(text, kind);
        for (const auto& channel : list.channels)
            for (const std::string& cell : channel.cells)
                if (cell.find(',') != std::string::npos || cell.find('"') != std::string::npos)
                    std::abort();
        kyn::GroupGrid grid(20, 13);
        kyn::add_to_group(grid, list);
        kyn::add_to_group(grid, list);
        if (grid.slots() > kyn::kLimits.records)
            std::abort();
    }
    return 0;
}
