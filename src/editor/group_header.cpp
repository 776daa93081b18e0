/*
 * Turns the group header's typed name, car number, driver, quick key and lockout into stored group
 * fields and back, and runs the whole-group commands on the loaded system. The store functions
 * clean their input first (group_header_name, or car_number_text and driver_text joined by
 * car_name), then call Workspace::rename_group and store_key_and_lockout. show_group and show_car
 * read those fields back, and show_car relies on car_name's fixed layout of three number
 * characters and one blank. The group commands change the in-use field and tab visibility together
 * and rebuild the tree nodes, and sorteercar rewrites places 1..k from copies taken before any
 * place is overwritten.
 */
#include "editor/group_header.h"

#include "core/text.h"
#include "editor/code_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kyn {

bool accepts_name_char(char c)
{
    // The cast makes bytes above 127 compare as large values rather than as negative chars, so
    // they fall outside 32..126 and are refused.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 32 && byte <= 126 && c != '"' && c != ',';
}

bool accepts_car_number_char(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '.';
}

GroupHeader show_group(const SystemRecord& system, int g)
{
    GroupHeader header;
    const auto& fields = system.groups[static_cast<std::size_t>(g)];
    header.name = fields[group_field::name];
    const int key = leading_int(fields[group_field::quick_key]);
    // A stored key outside 1..10 shows as 0, meaning none.
    header.quick_key = key >= 1 && key <= 10 ? key : 0;
    header.lockout = fields[group_field::lockout] == "1";
    return header;
}

std::string group_header_name(std::string_view typed)
{
    std::string name;
    for (char c : typed)
        if (c != '"' && c != ',')
            name += c;
    // The cut counts bytes: a 20-character name keeps its first 16. Characters other than double
    // quote and comma pass through unchanged.
    if (name.size() > kGroupNameLength)
        name.resize(kGroupNameLength);
    return name;
}

namespace {

void store_key_and_lockout(SystemRecord& system, int g, int quick_key, bool lockout)
{
    auto& fields = system.groups[static_cast<std::size_t>(g)];
    fields[group_field::lockout] = lockout ? "1" : "0";
    // Keys outside 0..10 are clamped, so -3 stores "0" and 12 stores "10".
    const int key = std::clamp(quick_key, 0, 10);
    fields[group_field::quick_key] = std::to_string(key);
    if (key >= 1) {
        // Choosing a key enables it, so the group is reachable on the scanner.
        std::string& enabled = system.params[param::group_keys];
        // The enabled-keys string is padded with '0' to ten characters before indexing; key 10
        // sets character 9 and key 3 sets character 2. It only ever sets a character: a key of 0,
        // or a change away from an older key, clears none.
        if (enabled.size() < 10)
            enabled.append(10 - enabled.size(), '0');
        enabled[static_cast<std::size_t>(key - 1)] = '1';
    }
}

/// Plain decimal text of a number without blanks: 7 gives "7", 7.5 gives "7.5".
std::string number_text(double value)
{
    char buf[32];
    // %.10g keeps ten significant digits and drops trailing zeros, so 12.0 gives "12".
    std::snprintf(buf, sizeof buf, "%.10g", value);
    return buf;
}

/// True when the whole text (blanks aside) is one number.
bool is_number(std::string_view text)
{
    const std::string t = trimmed(text);
    // An optional sign, then digits with at most one dot; at least one digit is required, so "",
    // "-" and "." are not numbers and "1.2.3" fails at its second dot.
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        ++i;
    bool digits = false, dot = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9')
            digits = true;
        else if (t[i] == '.' && !dot)
            dot = true;
        else
            return false;
    }
    return digits;
}

/// The car-number sort key: the number with at least four digits ("7" gives "0007").
std::string car_sort_key(std::string_view first3)
{
    if (!is_number(first3))
        return std::string(first3);
    // Rounded to a whole number, padded to four digits and given back its sign: "12.6" gives
    // "0013" and "-5" gives "-0005". The padding lets byte-wise comparison order 0..9999 by value.
    // Text that is not a number is returned as it is.
    const long long v = std::llround(leading_value(first3));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04lld", v < 0 ? -v : v);
    return (v < 0 ? "-" : "") + std::string(buf);
}

} // namespace

void store_group_header(Workspace& ws, int n, int g, const GroupHeader& header)
{
    // An invalid system index or a group outside 1..kEditorGroups stores nothing.
    if (!SystemTables::valid_index(n) || g < 1 || g > kEditorGroups)
        return;
    ws.rename_group(n, g, group_header_name(header.name));
    store_key_and_lockout(ws.system(n), g, header.quick_key, header.lockout);
}

std::string car_number_text(std::string_view typed)
{
    const std::string t = trimmed(typed);
    const double value = leading_value(t);
    // A value of 0 gives an empty number, which the padding below turns into three blanks;
    // otherwise 7 gives "7  ", 12.5 is cut to "12." and 1234 to "123".
    std::string number = value == 0 ? std::string {} : number_text(value);
    if (number.size() > kCarNumberLength)
        number.resize(kCarNumberLength);
    number.append(kCarNumberLength - number.size(), ' ');
    return number;
}

std::string driver_text(std::string_view typed)
{
    std::string driver = clean_text(trimmed(typed));
    if (driver.size() > kDriverLength)
        driver.resize(kDriverLength);
    return driver;
}

std::string car_name(std::string_view number, std::string_view driver)
{
    return std::string(number) + " " + std::string(driver);
}

CarHeader show_car(const SystemRecord& system, int g)
{
    const auto& fields = system.groups[static_cast<std::size_t>(g)];
    const std::string& name = fields[group_field::name];
    CarHeader header;
    // The number keeps its padding blanks. The driver starts at index 4, past the blank car_name
    // puts after the three-character number, and is read only when the name is longer than 4
    // characters: "7   Smith" gives "7  " and "Smith".
    header.number = name.substr(0, std::min<std::size_t>(name.size(), kCarNumberLength));
    if (name.size() > kCarNumberLength + 1)
        header.driver = name.substr(kCarNumberLength + 1, kDriverLength);
    header.lockout = fields[group_field::lockout] == "1";
    const int key = leading_int(fields[group_field::quick_key]);
    header.quick_key = key >= 1 && key <= 10 ? key : 0;
    return header;
}

std::string store_car_header(Workspace& ws, int n, int g, const CarHeader& header)
{
    // Returns an empty name and stores nothing when the system index or group is out of range.
    if (!SystemTables::valid_index(n) || g < 1 || g > kEditorGroups)
        return {};
    const std::string name = car_name(car_number_text(header.number), driver_text(header.driver));
    ws.rename_group(n, g, name);
    store_key_and_lockout(ws.system(n), g, header.quick_key, header.lockout);
    return name;
}

void sorteercar(Workspace& ws, int sort_column)
{
    const int n = ws.loaded();
    if (!SystemTables::valid_index(n))
        return;
    SystemRecord& system = ws.system(n);
    EditorGrids& grids = ws.grids();
    const int count = group_count(system.kind());

    struct SortRow {
        int group;
        std::string key;
    };
    std::vector<SortRow> rows;
    for (int g = 1; g <= count; ++g) {
        // Only groups in use take part. Column 4 keys on car_sort_key of the first three
        // characters; column 3 on the name from index 3 on, which includes the blank before the
        // driver; any other column on the whole name.
        if (!system.group_in_use(g))
            continue;
        const std::string& name = system.groups[static_cast<std::size_t>(g)][group_field::name];
        const std::string first3 = name.substr(0, std::min<std::size_t>(name.size(), 3));
        std::string key = name;
        if (sort_column == 4)
            key = car_sort_key(first3);
        else if (sort_column == 3)
            key = name.size() > 3 ? name.substr(3) : std::string {};
        rows.push_back({ g, std::move(key) });
    }
    // Keys compare byte by byte and the sort is stable, so equal keys keep their group order and
    // upper-case letters sort before lower-case ones.
    std::stable_sort(
        rows.begin(), rows.end(), [](const SortRow& a, const SortRow& b) { return a.key < b.key; });

    // Fields and grids are copied out before any place is written; writing place k directly would
    // overwrite a group that a later place still has to read.
    std::vector<GroupRecord> fields;
    std::vector<GroupGrid> tables;
    for (const auto& row : rows) {
        fields.push_back(system.groups[static_cast<std::size_t>(row.group)]);
        tables.push_back(grids.group(row.group));
    }
    const int sorted = static_cast<int>(rows.size());
    for (int k = 1; k <= count; ++k) {
        auto& target = system.groups[static_cast<std::size_t>(k)];
        if (k <= sorted) {
            const auto& from = fields[static_cast<std::size_t>(k - 1)];
            // Only fields 1 through in_use are copied; field 0 stays as it is at each place.
            for (int f = 1; f <= group_field::in_use; ++f)
                target[static_cast<std::size_t>(f)] = from[static_cast<std::size_t>(f)];
            grids.group(k) = std::move(tables[static_cast<std::size_t>(k - 1)]);
            grids.set_tab_visible(k, true);
            grids.set_tab_caption(k, target[group_field::name]);
        } else {
            // Places past the sorted groups get empty fields, the in-use text included, and a
            // hidden tab.
            for (int f = 1; f <= group_field::in_use; ++f)
                target[static_cast<std::size_t>(f)].clear();
            grids.set_tab_visible(k, false);
            grids.set_tab_caption(k, "");
        }
    }
    grids.set_groups_in_use(std::min(sorted, kLimits.groups));
    ws.rebuild_group_nodes(n);
    grids.set_current_group(1);
    ws.schedule_refresh();
}

int first_visible_group(const Workspace& ws)
{
    const int n = ws.loaded();
    // Without a loaded system the search runs over kLimits.groups places. Only tab visibility
    // counts here, not the in-use field.
    const int count = SystemTables::valid_index(n) ? group_count(ws.system(n).kind()) : kLimits.groups;
    for (int g = 1; g <= count; ++g)
        if (ws.grids().tab_visible(g))
            return g;
    return 0;
}

int neighbour_group(const Workspace& ws, int g, int step)
{
    const int n = ws.loaded();
    // A step of 0 returns at once, because the loop below would otherwise never advance k.
    if (!SystemTables::valid_index(n) || step == 0)
        return 0;
    const int count = group_count(ws.system(n).kind());
    // A group must be both in use and showing its tab; the walk stops at 1 or at the kind's group
    // count.
    for (int k = g + step; k >= 1 && k <= count; k += step)
        if (ws.system(n).group_in_use(k) && ws.grids().tab_visible(k))
            return k;
    return 0;
}

int add_car(Workspace& ws)
{
    const int n = ws.loaded();
    if (!SystemTables::valid_index(n))
        return 0;
    SystemRecord& system = ws.system(n);
    for (int g = 1; g <= group_count(system.kind()); ++g) {
        if (system.group_in_use(g))
            continue;
        // "001 New Car" has the number, blank and driver layout that show_car splits.
        system.groups[static_cast<std::size_t>(g)][group_field::in_use] = "1";
        ws.grids().set_tab_visible(g, true);
        ws.rename_group(n, g, "001 New Car");
        ws.rebuild_group_nodes(n);
        return g;
    }
    return 0;
}

namespace {
int take_out_group(Workspace& ws, int g)
{
    // Returns the system index so that delete_car and delete_group finish on the same system, or 0
    // when nothing was taken out. The tree nodes are rebuilt here, before the callers clear the
    // name or cells.
    const int n = ws.loaded();
    if (!SystemTables::valid_index(n) || g < 1 || g > group_count(ws.system(n).kind()))
        return 0;
    auto& fields = ws.system(n).groups[static_cast<std::size_t>(g)];
    fields[group_field::in_use] = "0";
    ws.grids().set_tab_visible(g, false);
    ws.rebuild_group_nodes(n);
    ws.schedule_refresh();
    return n;
}
} // namespace

int delete_car(Workspace& ws, int g)
{
    const int n = take_out_group(ws, g);
    if (n == 0)
        return 0;
    // Only the name and caption are cleared; the car's grid lines stay.
    ws.system(n).groups[static_cast<std::size_t>(g)][group_field::name].clear();
    ws.grids().set_tab_caption(g, "");
    return first_visible_group(ws);
}

int delete_group(Workspace& ws, int g)
{
    const int n = take_out_group(ws, g);
    if (n == 0)
        return 0;
    // The group keeps its name; its lockout and cells are emptied.
    ws.system(n).groups[static_cast<std::size_t>(g)][group_field::lockout] = "0";
    ws.grids().group(g).clear_cells();
    return first_visible_group(ws);
}

} // namespace kyn
