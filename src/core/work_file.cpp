#include "core/work_file.h"

#include "core/file_io.h"
#include "core/text.h"

#include <algorithm>

namespace kyn {

std::filesystem::path work_file_path(const std::filesystem::path& work_area, int n)
{
    return work_area / ("temp" + std::to_string(n) + ".txt");
}

namespace {
std::string count_line(char letter, const std::vector<int>& counts)
{
    std::vector<std::string> values;
    values.reserve(counts.size());
    for (int c : counts)
        values.push_back(std::to_string(c));
    return record_line(std::string(1, letter), values);
}
} // namespace

std::vector<std::string> empty_work_file_lines(int slots, int groups_in_use, SystemKind kind)
{
    const int groups = group_count(kind);
    std::vector<int> slot_counts(static_cast<std::size_t>(groups), slots);
    std::vector<int> record_counts(static_cast<std::size_t>(groups), 0);
    for (int g = 0; g < groups && g < groups_in_use; ++g)
        record_counts[static_cast<std::size_t>(g)] = 1;
    std::vector<std::string> lines { count_line(kind_letter(kind), slot_counts),
        count_line(kind_letter(kind), record_counts) };
    const std::vector<std::string> empty(static_cast<std::size_t>(record_fields(kind)));
    for (int g = 0; g < groups; ++g)
        lines.push_back(record_line("CHN", empty));
    return lines;
}

std::vector<std::string> work_file_lines(const EditorGrids& grids)
{
    const SystemKind kind = grids.kind();
    const int groups = group_count(kind);
    const int fields = record_fields(kind);
    std::vector<int> slots, records;
    for (int g = 1; g <= groups; ++g) {
        const auto& grid = grids.group(g);
        slots.push_back(grid.slots());
        records.push_back(grids.tab_visible(g) ? std::clamp(grid.last_used_row(), 1, kMaxRecords) : 0);
    }
    std::vector<std::string> lines { count_line(kind_letter(kind), slots), count_line(kind_letter(kind), records) };
    // One buffer for the values of every line: a race system writes 19,800 of them.
    std::vector<std::string> values(static_cast<std::size_t>(fields));
    for (int g = 1; g <= groups; ++g) {
        const auto& grid = grids.group(g);
        for (int r = 1; r <= records[static_cast<std::size_t>(g - 1)]; ++r) {
            for (int c = 1; c <= fields; ++c)
                values[static_cast<std::size_t>(c - 1)]
                    = r <= grid.slots() && c < grid.columns() ? grid.cell(r, c) : std::string {};
            lines.push_back(record_line("CHN", values));
        }
    }
    return lines;
}

WriteResult write_work_file(const std::filesystem::path& path, const std::vector<std::string>& lines)
{
    return write_file_atomic(path, join_crlf(lines));
}

std::string work_file_failure_message(const WorkFileWrite& write)
{
    std::string reason
        = write.result.message.empty() ? "error " + std::to_string(write.result.code) : write.result.message;
    return "The work file " + write.path.string() + " could not be written: " + reason
        + ".\nYour edits stay in the editor. Save the system to a system file to keep them.";
}

bool load_work_file(const std::filesystem::path& path, EditorGrids& grids, SystemRecord& system)
{
    for (int g = 21; g <= kEditorGroups; ++g)
        grids.set_tab_visible(g, false);
    auto bytes = read_file(path);
    if (!bytes) {
        grids.clear_cells();
        return false;
    }
    return load_work_file_text(*bytes, grids, system);
}

bool load_work_file_text(std::string_view text, EditorGrids& grids, SystemRecord& system)
{
    const SystemKind kind = grids.kind();
    const int groups = group_count(kind);
    const int fields = record_fields(kind);
    // Read line by line: a short or broken line then cannot shift the lines after it.
    const auto lines = split_lines(text);
    auto items_of = [&lines](std::size_t i) {
        return i < lines.size() ? split_items(lines[i]) : std::vector<std::string> {};
    };
    auto counts = [&](std::size_t line) {
        auto items = items_of(line);
        std::vector<int> values;
        for (int g = 1; g <= groups; ++g)
            values.push_back(static_cast<std::size_t>(g) < items.size()
                    ? std::clamp(leading_int(items[static_cast<std::size_t>(g)]), 0, kMaxRecords)
                    : 0);
        return values;
    };
    const auto head = items_of(0);
    if (head.empty() || head[0] != std::string(1, kind_letter(kind)))
        return false;
    const std::vector<int> slots = counts(0);
    const std::vector<int> records = counts(1);

    int in_use = 0;
    for (int g = 1; g <= groups; ++g) {
        const int rec = records[static_cast<std::size_t>(g - 1)];
        auto& grid = grids.group(g);
        grid.reshape(std::max(slots[static_cast<std::size_t>(g - 1)], rec), grids.columns());
        grid.clear_cells();
        grids.set_tab_caption(g, "");
        if (rec == 0) {
            grids.set_tab_visible(g, false);
            system.groups[g][group_field::in_use] = "0";
        } else {
            grids.set_tab_caption(g, system.groups[g][group_field::name]);
            grids.set_tab_visible(g, true);
            system.groups[g][group_field::in_use] = "1";
            if (g <= kLimits.groups)
                ++in_use;
        }
    }
    grids.set_groups_in_use(in_use);
    std::size_t line = 2;
    for (int g = 1; g <= groups; ++g) {
        auto& grid = grids.group(g);
        for (int r = 1; r <= records[static_cast<std::size_t>(g - 1)]; ++r) {
            auto items = items_of(line++);
            for (int c = 1; c <= fields; ++c)
                grid.set_cell(r, c,
                    static_cast<std::size_t>(c) < items.size() ? std::move(items[static_cast<std::size_t>(c)])
                                                               : std::string {});
        }
    }
    return true;
}

bool copy_work_file(const std::filesystem::path& from, const std::filesystem::path& to)
{
    auto lines = read_lines(from);
    return lines && write_work_file(to, *lines);
}

int slots_for_records(int records)
{
    for (int s : { 10, 20, 30, 40, 50, 100, 150 })
        if (s >= records)
            return s;
    return kLimits.records;
}

} // namespace kyn
