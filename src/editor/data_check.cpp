/*
 * Brings group grids to the canonical form of their column layout. check_memtab first clears every
 * line whose first cell holds no usable frequency or ID, then rewrites every other cell of the
 * lines up to the last usable one to the text its column kind allows, logging each real change as
 * a CellChange. checked_records runs the same check over raw records through a temporary grid, and
 * check_groups_in_use runs it over every visible group tab.
 */
#include "editor/data_check.h"

#include "core/text.h"
#include "editor/code_tables.h"
#include "editor/column_layout.h"

namespace kyn {

// Only a single digit counts, so "10" or "0" are turned into "Off" by the check.
bool is_kept_alert(std::string_view text)
{
    return text == "Off" || text == "On" || (text.size() == 1 && text[0] >= '1' && text[0] <= '9');
}

namespace {

bool is_on_off(std::string_view text)
{
    return text == "Off" || text == "On";
}

bool is_alert_level(std::string_view text)
{
    // Matches the exact decimal text, so "1" to "15" pass while "01", " 3" or "16" do not.
    if (text == "Auto")
        return true;
    for (int level = 1; level <= 15; ++level)
        if (text == std::to_string(level))
            return true;
    return false;
}

bool is_valid_tone(std::string_view text)
{
    if (text == "Search")
        return true;
    // Starts at index 1, so entry 0 of ctcss_list is skipped here; DCS codes are matched against
    // the whole list.
    for (std::size_t i = 1; i < ctcss_list.size(); ++i)
        if (ctcss_list[i] == text)
            return true;
    return in_list(dcs_list, text);
}

bool is_valid_step(std::string_view text)
{
    // E.g. "12.5" passes, while "0" or text that does not start with a number is turned into Auto.
    return text == "Auto" || (starts_with_number(text) && leading_value(text) != 0);
}

bool is_valid_mode(std::string_view text)
{
    if (text.empty())
        return false;
    // A case-insensitive substring test: "NFM" and "WFM" both pass through "fm", and any text
    // containing "am" passes too.
    for (std::string_view part : { "am", "fm", "wfm", "auto" })
        if (contains_nocase(text, part))
            return true;
    return false;
}

std::string cut(std::string text, std::size_t length)
{
    // Shorter text is returned as is; longer text keeps its first length bytes.
    if (text.size() > length)
        text.resize(length);
    return text;
}

/// A line without a usable frequency (conventional, race) or ID (trunked).
bool unusable(const GroupGrid& grid, int row, SystemKind kind)
{
    const std::string& first = grid.cell(row, 1);
    // A trunked ID is unusable when empty or when it contains a dot, so a frequency typed into a
    // trunked table is cleared; other kinds need a nonzero leading value.
    if (kind == SystemKind::Trunked)
        return first.empty() || first.find('.') != std::string::npos;
    return leading_value(first) == 0;
}

} // namespace

std::vector<CellChange> check_memtab(GroupGrid& grid, SystemKind kind, int system_type, int group)
{
    std::vector<CellChange> changes;
    // Only real differences are recorded, with the old text taken before the cell is overwritten,
    // so an unchanged cell yields no CellChange.
    auto set = [&](int row, int column, std::string text) {
        if (grid.cell(row, column) == text)
            return;
        changes.push_back({ group, row, column, grid.cell(row, column), text });
        grid.set_cell(row, column, std::move(text));
    };

    // First pass: clearing covers columns 1 to columns() - 1 and leaves the last grid column as it
    // is; last ends as the highest usable row, or 0 when there is none, and the clears are logged
    // before any other change.
    int last = 0;
    for (int row = 1; row <= grid.slots(); ++row) {
        if (unusable(grid, row, kind)) {
            for (int column = 1; column < grid.columns(); ++column)
                set(row, column, "");
        } else {
            last = row;
        }
    }

    const auto layout = column_layout(kind);
    const int tone_lockout = column_of(kind, ColumnKind::ToneLockOut);
    // Second pass stops at last, so rows after the last usable line are not visited; cleared rows
    // are skipped again through unusable.
    for (int row = 1; row <= last; ++row) {
        if (unusable(grid, row, kind))
            continue;
        // Column 1 is handled before Name, so a race name built from cell 1 below uses the
        // frequency already normalised, e.g. "151.8125MHz".
        for (int column = 1; column < grid.columns() && column <= static_cast<int>(layout.size()); ++column) {
            const std::string& text = grid.cell(row, column);
            switch (layout[static_cast<std::size_t>(column - 1)].kind) {
            case ColumnKind::Frequency:
                if (kind == SystemKind::Trunked) {
                    std::string id = text;
                    // For that family a six-character ID with a leading zero loses it, e.g.
                    // "012345" becomes "12345", before clean_id.
                    if (is_motorola_family(system_type) && id.size() == 6 && id[0] == '0')
                        id.erase(0, 1);
                    set(row, column, clean_id(trimmed(id)));
                } else {
                    set(row, column, clean_id(trimmed(norm_freq(text))));
                }
                break;
            case ColumnKind::Name: {
                std::string name = cut(clean_text(text), kNameLength);
                // A race line's name is always replaced by its frequency plus "MHz", whatever was
                // typed.
                if (kind == SystemKind::Race)
                    name = grid.cell(row, 1) + "MHz";
                set(row, column, std::move(name));
                break;
            }
            case ColumnKind::LockOut:
            case ColumnKind::ToneLockOut:
            case ColumnKind::Attenuator:
                if (!is_on_off(text))
                    set(row, column, "Off");
                break;
            case ColumnKind::Alert:
                if (!is_kept_alert(text))
                    set(row, column, "Off");
                break;
            case ColumnKind::AlertLevel:
                if (!is_alert_level(text))
                    set(row, column, "Auto");
                break;
            case ColumnKind::Tone:
                if (!is_valid_tone(text)) {
                    set(row, column, "");
                    // Clearing a bad tone also forces its tone lockout Off; a layout without that
                    // column gives 0 here, so the step is skipped.
                    if (tone_lockout > 0)
                        set(row, tone_lockout, "Off");
                }
                break;
            case ColumnKind::Step:
                if (!is_valid_step(text))
                    set(row, column, "Auto");
                break;
            case ColumnKind::Mode:
                if (!is_valid_mode(text))
                    set(row, column, "Auto");
                break;
            // Priority is left as it is.
            case ColumnKind::Priority:
                break;
            case ColumnKind::Comments:
                set(row, column, cut(clean_text(text), kCommentLength));
                break;
            }
        }
    }
    return changes;
}

std::vector<std::vector<std::string>> checked_records(
    std::vector<std::vector<std::string>> records, SystemKind kind, int system_type)
{
    const int fields = record_fields(kind);
    // One extra column because check_memtab stops before the last grid column; with it, every
    // record field is checked.
    GroupGrid grid(static_cast<int>(records.size()), fields + 1);
    for (int row = 1; row <= grid.slots(); ++row) {
        const auto& values = records[static_cast<std::size_t>(row - 1)];
        for (int column = 1; column <= fields && column <= static_cast<int>(values.size()); ++column)
            grid.set_cell(row, column, values[static_cast<std::size_t>(column - 1)]);
    }
    // Group 0 and the returned changes are discarded; only the cell contents are copied back.
    check_memtab(grid, kind, system_type, 0);
    const int name = column_of(kind, ColumnKind::Name);
    for (int row = 1; row <= grid.slots(); ++row) {
        auto& values = records[static_cast<std::size_t>(row - 1)];
        // An empty first cell after the check means the line was unusable and cleared.
        const bool cleared = grid.cell(row, 1).empty();
        // Records come back with exactly fields values: extra ones are dropped and missing ones
        // are taken from the grid.
        values.resize(static_cast<std::size_t>(fields));
        for (int column = 1; column <= fields; ++column)
            if (kind != SystemKind::Race || column != name || cleared)
                values[static_cast<std::size_t>(column - 1)] = grid.cell(row, column);
    }
    return records;
}

std::vector<CellChange> check_groups_in_use(EditorGrids& grids, int system_type)
{
    std::vector<CellChange> changes;
    for (int g = 1; g <= group_count(grids.kind()); ++g) {
        // Hidden tabs are skipped; g is passed on so that each change names its group.
        if (!grids.tab_visible(g))
            continue;
        auto group = check_memtab(grids.group(g), grids.kind(), system_type, g);
        changes.insert(
            changes.end(), std::make_move_iterator(group.begin()), std::make_move_iterator(group.end()));
    }
    return changes;
}

} // namespace kyn
