// The CSV mapper opens any text file: its lines go into the grid with the columns it
// recognises labelled. What it saves as CSV must open again into the same cells (one
// row further down, under the maker's line, and one column to the right, after the row
// numbers the save writes first).
#include "import_export/csv_table.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const kyn::CsvLines read = kyn::read_csv_lines(std::string_view(reinterpret_cast<const char*>(data), size));
    if (read.lines.size() > static_cast<std::size_t>(kyn::CsvTable::kMaxLines) + 1)
        std::abort();
    kyn::CsvTable table;
    table.load(read.lines);
    if (table.rows() != static_cast<int>(read.lines.size()) + 1 || table.columns() < kyn::CsvTable::kFreshColumns)
        std::abort();

    const kyn::CsvLines saved = kyn::read_csv_lines(table.csv_text());
    kyn::CsvTable again;
    again.load(saved.lines);
    if (again.rows() != table.rows() + 1)
        std::abort();
    for (int r = 1; r < table.rows(); ++r)
        for (int c = 0; c < table.columns(); ++c)
            if (again.cell(r + 1, c + 1) != table.cell(r, c))
                std::abort();
    return 0;
}
