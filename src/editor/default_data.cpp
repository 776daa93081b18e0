/*
 * Reads, writes and applies the line defaults and the band plan used when grid lines are filled.
 * The defaults file holds kDefaultItems on/off lines followed by kDefaultItems values, and
 * fil_defdata and fil_defdatat write the switched-on values into the matching conventional or
 * trunked columns. The band plan holds one comma-separated rule per line; apply_bandplan compares
 * a line's frequency, as a fixed-point number with four decimals, with each enabled rule's range
 * and sets the Mode and Step columns from the rule's indices. Grid writes go through put, which
 * ignores rows and columns out of range.
 */
#include "editor/default_data.h"

#include "core/file_io.h"
#include "core/text.h"
#include "editor/code_tables.h"
#include "editor/column_layout.h"

namespace kyn {

DefaultData parse_default_data(std::string_view text)
{
    DefaultData data;
    const auto lines = split_lines(text);
    // Lines past 2 * kDefaultItems are ignored and blank lines keep the default, so a short file
    // sets only its first items.
    for (std::size_t i = 0; i < lines.size() && i < 2 * kDefaultItems; ++i) {
        const std::string value = trimmed(lines[i]);
        if (value.empty())
            continue;
        if (i < kDefaultItems)
            data.on[i] = value == "1";
        else
            data.value[i - kDefaultItems] = leading_int(value);
    }
    return data;
}

DefaultData read_default_data(const std::filesystem::path& file)
{
    const auto bytes = read_file(file);
    // A missing or unreadable file gives default-constructed data.
    return bytes ? parse_default_data(*bytes) : DefaultData {};
}

std::string default_data_text(const DefaultData& data)
{
    std::vector<std::string> lines;
    for (bool on : data.on)
        lines.push_back(std::string(" ") + (on ? "1" : "0") + " ");
    for (int v : data.value)
        lines.push_back(" " + std::to_string(v) + " ");
    return join_crlf(lines);
}

bool write_default_data(const std::filesystem::path& file, const DefaultData& data)
{
    return static_cast<bool>(write_file_atomic(file, default_data_text(data)));
}

std::string alert_default_text(int value)
{
    // Any nonzero value, negative ones included, gives On.
    return value == 0 ? "Off" : "On";
}

std::string alert_level_default_text(int value)
{
    // 0 or anything outside 1 to 15 gives Auto, e.g. 16 gives "Auto".
    return value >= 1 && value <= 15 ? std::to_string(value) : "Auto";
}

namespace {
std::string on_off(int value)
{
    return value == 0 ? "Off" : "On";
}

void put(GroupGrid& grid, int row, int column, std::string text)
{
    // Column 0, which column_of returns for a kind the layout lacks, and the last grid column are
    // both skipped, as are rows outside the grid.
    if (column > 0 && column < grid.columns() && row >= 1 && row <= grid.slots())
        grid.set_cell(row, column, std::move(text));
}
} // namespace

void fil_defdata(GroupGrid& grid, int row, const DefaultData& data)
{
    constexpr SystemKind kind = SystemKind::Conventional; // race tables have the same columns
    // Each default is written only when its item is switched on; the stored value picks the text.
    if (data.is_on(DefaultItem::LockOut))
        put(grid, row, column_of(kind, ColumnKind::LockOut), on_off(data.value_of(DefaultItem::LockOut)));
    if (data.is_on(DefaultItem::ToneLockOut))
        put(grid, row, column_of(kind, ColumnKind::ToneLockOut),
            on_off(data.value_of(DefaultItem::ToneLockOut)));
    if (data.is_on(DefaultItem::Attenuator))
        put(grid, row, column_of(kind, ColumnKind::Attenuator),
            on_off(data.value_of(DefaultItem::Attenuator)));
    if (data.is_on(DefaultItem::Alert))
        put(grid, row, column_of(kind, ColumnKind::Alert),
            alert_default_text(data.value_of(DefaultItem::Alert)));
    if (data.is_on(DefaultItem::AlertLevel))
        put(grid, row, column_of(kind, ColumnKind::AlertLevel),
            alert_level_default_text(data.value_of(DefaultItem::AlertLevel)));
}

void fil_defdatat(GroupGrid& grid, int row, const DefaultData& data, int system_type)
{
    constexpr SystemKind kind = SystemKind::Trunked;
    if (data.is_on(DefaultItem::TrunkLockOut))
        put(grid, row, column_of(kind, ColumnKind::LockOut),
            on_off(data.value_of(DefaultItem::TrunkLockOut)));
    if (data.is_on(DefaultItem::TrunkAlert))
        put(grid, row, column_of(kind, ColumnKind::Alert),
            alert_default_text(data.value_of(DefaultItem::TrunkAlert)));
    if (data.is_on(DefaultItem::TrunkAlertLevel))
        put(grid, row, column_of(kind, ColumnKind::AlertLevel),
            alert_level_default_text(data.value_of(DefaultItem::TrunkAlertLevel)));
    const int comments = column_of(kind, ColumnKind::Comments);
    // Only for that system type and only when the comment cell is empty, so a typed comment is
    // kept; the text is derived from the line's ID in column 1.
    if (is_motorola_type2(system_type) && row >= 1 && row <= grid.slots() && comments < grid.columns()
        && grid.cell(row, comments).empty())
        grid.set_cell(row, comments,
            status_comment(grid.cell(row, column_of(kind, ColumnKind::Frequency)), system_type));
}

// --- band plan --------------------------------------------------------------------------

BandPlan parse_band_plan(std::string_view text)
{
    BandPlan plan;
    const auto lines = split_lines(text);
    // Line i fills rule i; lines past the number of rules are ignored.
    for (std::size_t i = 0; i < lines.size() && i < plan.rules.size(); ++i) {
        std::vector<std::string> fields;
        std::string field;
        // Splits on commas and drops CR and LF, so "1,150.0,160.0,2,3" gives five fields; there is
        // always at least one field.
        for (char c : lines[i]) {
            if (c == ',') {
                fields.push_back(field);
                field.clear();
            } else if (c != '\r' && c != '\n') {
                field += c;
            }
        }
        fields.push_back(field);
        auto& rule = plan.rules[i];
        // Only an exact "1" enables the rule; fields left out keep the rule's defaults.
        rule.enabled = fields[0] == "1";
        if (fields.size() > 1)
            rule.start = fields[1];
        if (fields.size() > 2)
            rule.end = fields[2];
        if (fields.size() > 3)
            rule.mode = leading_int(fields[3]);
        if (fields.size() > 4)
            rule.step = leading_int(fields[4]);
    }
    return plan;
}

BandPlan read_band_plan(const std::filesystem::path& file)
{
    const auto bytes = read_file(file);
    return bytes ? parse_band_plan(*bytes) : BandPlan {};
}

long long frequency_units(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long units = 0;
    // Whole-number digits stop adding once the value reaches 100000000000, so further digits are
    // ignored rather than overflowing.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (units < 100'000'000'000LL)
            units = units * 10 + (text[i] - '0');
    int decimals = 0;
    // At most four decimals are kept and the padding below scales to ten-thousandths, so
    // "151.8125" and "0151.8125" both give 1518125 and "151.8" gives 1518000.
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            if (decimals < 4) {
                units = units * 10 + (text[i] - '0');
                ++decimals;
            }
    }
    for (; decimals < 4; ++decimals)
        units *= 10;
    return negative ? -units : units;
}

void apply_bandplan(const BandPlan& plan, std::string_view frequency, GroupGrid& grid, int row,
    int mode_column, int step_column)
{
    const long long f = frequency_units(frequency);
    // A frequency that parses to zero, such as empty or non-numeric text, changes nothing.
    if (f == 0 || row < 1 || row > grid.slots())
        return;
    // No break: every enabled rule whose inclusive range holds the frequency is applied in turn,
    // so a later matching rule overwrites an earlier one's mode and step.
    for (const auto& rule : plan.rules) {
        if (!rule.enabled || f < frequency_units(rule.start) || f > frequency_units(rule.end))
            continue;
        // An index outside the table, e.g. a negative mode, leaves that column as it is.
        if (rule.mode >= 0 && rule.mode < static_cast<int>(band_plan_modes.size()))
            put(grid, row, mode_column, std::string(band_plan_modes[static_cast<std::size_t>(rule.mode)]));
        if (rule.step >= 0 && rule.step < static_cast<int>(band_plan_steps.size()))
            put(grid, row, step_column, std::string(band_plan_steps[static_cast<std::size_t>(rule.step)]));
    }
}

} // namespace kyn
