/*
 * Reads a UASD text into a SystemRecord and the lines of its work file. parse_uasd walks the text
 * once. The SystemCT line sets type, kind, name and quick key; each TGroup or CGroup line opens
 * the next group; LCN lines fill trunk frequency rows; TGID and Channel lines become records of
 * the current group, with counts kept of what exceeds the scanner's limits. It then keeps only
 * records of the system's own form, builds the work-file lines and lists what was left out.
 * import_uasd_file changes the caller's system only after the parse and the work-file write both
 * succeed.
 */
#include "import_export/uasd_import.h"

#include "core/file_io.h"
#include "core/system_kind.h"
#include "core/text.h"
#include "core/work_file.h"
#include "editor/code_tables.h"

#include <algorithm>
#include <array>
#include <memory>

namespace kyn {

namespace {

constexpr int kUasdGroups = 20;
constexpr int kUasdSlots = 200;
constexpr int kLastSystemQuickKey = 99; ///< the scanner's system quick keys are 0..99

struct TypeRow {
    std::string_view code;
    std::string_view type;
    std::string_view kind;
};

// "MP25" is the APCO 25 type, whose number in this edition is 3.
constexpr std::array<TypeRow, 15> kTypes { {
    { "CNV", "0", "1" },
    { "RACE", "0", "1" },
    { "M81S", "1", "2" },
    { "M81P", "2", "2" },
    { "M82S", "3", "2" },
    { "M82P", "4", "2" },
    { "M92", "5", "2" },
    { "MV2", "6", "2" },
    { "MU2", "7", "2" },
    { "EDN", "8", "2" },
    { "EDW", "9", "2" },
    { "EDS", "10", "2" },
    { "LTR", "11", "2" },
    { "MP25", "3", "2" },
} };

// "a,,b" gives three items with an empty middle one, and an empty line gives one empty item.
std::vector<std::string> split_at_commas(std::string_view line)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        items.emplace_back(line.substr(start, comma == std::string_view::npos ? line.npos : comma - start));
        if (comma == std::string_view::npos)
            return items;
        start = comma + 1;
    }
}

// A short line's missing items read as empty strings, so the parser never checks sizes before
// asking for an index.
std::string item(const std::vector<std::string>& items, std::size_t i)
{
    return i < items.size() ? items[i] : std::string {};
}

// One leading and one trailing double quote go; UASD quotes its names.
std::string unquoted(std::string text)
{
    if (!text.empty() && text.front() == '"')
        text.erase(0, 1);
    if (!text.empty() && text.back() == '"')
        text.pop_back();
    return text;
}

// Eight digits as four, a point and four: 08515625 gives 0851.5625.
std::string eight_digits(std::string_view digits)
{
    return std::string(digits.substr(0, 4)) + "."
        + std::string(digits.substr(std::min<std::size_t>(4, digits.size()), 4));
}

bool all_digits(std::string_view text)
{
    return !text.empty()
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Any other value, the empty one included, gives "Off".
std::string on_if(std::string_view value, std::string_view on_text)
{
    return value == on_text ? "On" : "Off";
}

std::string alert(std::string_view value)
{
    if (value == "OFF")
        return "Off";
    // Every entry path of the editor writes "On" for an alert that sounds.
    if (value == "ON")
        return "On";
    // Values other than OFF and ON pass through unchanged.
    return std::string(value);
}

std::string auto_or(std::string_view value)
{
    return value == "AUTO" ? "Auto" : std::string(value);
}

// "1 group", "2 groups", "3 LCN frequencies".
std::string counted(int n, std::string_view thing)
{
    std::string text = num(n) + " " + std::string(thing);
    if (n == 1)
        return text;
    if (text.ends_with('y'))
        return text.substr(0, text.size() - 1) + "ies";
    return text + "s";
}

struct Record {
    int group = 0;
    bool channel = false; ///< a "Channel," line; otherwise a "TGID," line
    std::vector<std::string> values;
};

// Runs only after a system with a known type was found, and writes the same values on every
// import.
void set_import_defaults(SystemRecord& system)
{
    auto& p = system.params;
    p[3] = "0";
    p[4] = "2";
    p[5] = "2";
    for (int i = 6; i <= 9; ++i)
        p[static_cast<std::size_t>(i)] = "0";
    p[13] = "10";
    p[param::group_keys] = "1111111111";
    p[15] = "0";
    p[16] = "0";
    p[17] = "8";
    for (int i : { 2, 3, 4, 6 })
        system.trunk[static_cast<std::size_t>(i)] = "1";
}

} // namespace

UasdType uasd_system_type(std::string_view code)
{
    for (const auto& row : kTypes)
        if (row.code == code)
            return { std::string(row.type), std::string(row.kind) };
    // An unknown code gives an empty type, which makes parse_uasd report NoSystem.
    return {};
}

std::string uasd_tone(std::string_view tone)
{
    if (tone == "SEARCH")
        return "Search";
    if (tone == "NONE")
        return {};
    // The empty check keeps substr(1) from being called with a position past the end, which would
    // throw.
    const std::string_view digits = tone.empty() ? tone : tone.substr(1);
    if (tone.starts_with('D') && digits.size() == 3 && all_digits(digits))
        return std::string(digits);
    // "C1230" gives "123.0", "C885" gives "88.5" and "D023" gives "023"; any other tone is kept as
    // written.
    if (tone.starts_with('C') && (digits.size() == 3 || digits.size() == 4) && all_digits(digits))
        return std::string(digits.substr(0, digits.size() - 1)) + "."
            + std::string(digits.substr(digits.size() - 1));
    return std::string(tone);
}

UasdImport parse_uasd(std::string_view text, SystemRecord& system)
{
    UasdImport result;
    system = SystemRecord {};
    bool has_system = false;
    int groups = 0;
    int trunk_rows = 0;
    // Indexed by group number 1 to 20; index 0 stays unused.
    std::array<int, kUasdGroups + 1> counts {};
    std::vector<Record> records;
    int before_groups = 0;
    int past_limit = 0;

    for (const std::string& line : split_lines(text)) {
        const std::vector<std::string> items = split_at_commas(line);
        if (line.starts_with("SystemCT")) {
            has_system = true;
            result.type_code = unquoted(item(items, 1));
            const UasdType type = uasd_system_type(result.type_code);
            system.params[param::type] = type.type;
            system.params[param::kind] = type.kind;
            system.params[param::group_keys] = "1111111111";
            // "." is no key; k is scanner key k, stored as k + 1 (0 means none). The
            // scanner's system quick keys go up to 99: a larger number is no key either.
            const std::string key = unquoted(item(items, 3));
            // Key "5" is stored as "6" and "." as "0"; "0", "150" or text without a leading number
            // leave the value empty.
            const int k = starts_with_number(key) ? leading_int(key) : 0;
            if (key == ".")
                system.params[param::quick_key] = "0";
            else if (k > 0 && k <= kLastSystemQuickKey)
                system.params[param::quick_key] = num(k + 1);
            else
                system.params[param::quick_key].clear();
            system.params[param::name] = unquoted(item(items, 2));
        } else if (line.starts_with("TGroup") || line.starts_with("CGroup")) {
            // Groups past the 20th are still counted, so their records are skipped and the surplus
            // is reported.
            ++groups;
            if (groups <= kUasdGroups)
                system.groups[static_cast<std::size_t>(groups)]
                    = { "", unquoted(item(items, 1)), "10", "", "0", "1" };
        } else if (line.starts_with("LCN,")) {
            ++trunk_rows;
            // Row 0 stays unused, so only rows 1 to kTrunkRows − 1 are filled; later LCN lines are
            // only counted.
            if (trunk_rows < kTrunkRows) {
                auto& row = system.trunk_freqs[static_cast<std::size_t>(trunk_rows)];
                row[1] = eight_digits(item(items, 2));
                row[3] = item(items, 1);
            }
        } else if (line.starts_with("TGID,") || line.starts_with("Channel,")) {
            // A record before the first group line would be counted for no group and
            // shift every record after it into the wrong group.
            if (groups == 0) {
                ++before_groups;
                continue;
            }
            if (groups > kUasdGroups)
                continue; // counted with its group below
            int& count = counts[static_cast<std::size_t>(groups)];
            // A group's records beyond kMaxRecords are dropped and counted for the left-out list.
            if (count >= kMaxRecords) {
                ++past_limit;
                continue;
            }
            ++count;
            Record record { groups, line.starts_with("Channel,"), {} };
            if (record.channel) {
                // A channel's frequency as the editor holds a typed one: no leading zero.
                const std::string freq = item(items, 2);
                // A frequency item that is empty or has a non-digit gives an empty frequency cell.
                record.values = { all_digits(freq) ? norm_freq(eight_digits(freq)) : std::string {},
                    unquoted(item(items, 1)), on_if(item(items, 7), "LOCKOUT"), uasd_tone(item(items, 5)), "",
                    on_if(item(items, 8), "ON"), alert(item(items, 10)), auto_or(item(items, 11)), "",
                    auto_or(item(items, 4)), "", "" };
            } else {
                record.values = { item(items, 2), unquoted(item(items, 1)), on_if(item(items, 3), "LOCKOUT"),
                    alert(item(items, 4)), auto_or(item(items, 5)), "", "" };
            }
            records.push_back(std::move(record));
        }
    }

    // A missing SystemCT line and an unknown type code both end here; the kept type_code tells
    // uasd_failure_message which one happened.
    if (!has_system || system.params[param::type].empty()) {
        system = SystemRecord {};
        result.status = UasdStatus::NoSystem;
        return result;
    }
    set_import_defaults(system);

    // The work file holds one form of record: channels in a conventional system, talk
    // groups in a trunked one. A line of the other form would not read back in step.
    const bool trunked = system.params[param::type] != "0";
    const SystemKind kind = trunked ? SystemKind::Trunked : SystemKind::Conventional;
    int other_kind = 0;
    std::array<std::vector<const Record*>, kUasdGroups + 1> by_group;
    for (const Record& record : records) {
        // This is true for a channel in a trunked system or a talk group in a conventional one.
        if (record.channel == trunked)
            ++other_kind;
        else
            by_group[static_cast<std::size_t>(record.group)].push_back(&record);
    }

    // Every one of the 20 groups gets 200 slots, and groups not in the file keep a count of "0".
    std::vector<std::string> slots(kUasdGroups, num(kUasdSlots));
    std::vector<std::string> record_counts(kUasdGroups, "0");
    const std::vector<std::string> empty_record(static_cast<std::size_t>(record_fields(kind)));
    std::vector<std::string> record_lines;
    for (int g = 1; g <= std::min(groups, kUasdGroups); ++g) {
        const auto& kept = by_group[static_cast<std::size_t>(g)];
        // A group without records stays in use with one empty line, as a group read
        // empty from the scanner does; a count of 0 would hide it.
        record_counts[static_cast<std::size_t>(g - 1)] = num(std::max<std::size_t>(kept.size(), 1));
        if (kept.empty())
            record_lines.push_back(record_line("CHN", empty_record));
        for (const Record* record : kept)
            record_lines.push_back(record_line("CHN", record->values));
    }
    const std::string letter(1, kind_letter(kind));
    // Line order is the slot sizes, then the record counts, then the record lines group by group.
    result.work_lines = { record_line(letter, slots), record_line(letter, record_counts) };
    result.work_lines.insert(result.work_lines.end(), record_lines.begin(), record_lines.end());

    if (groups > kUasdGroups)
        result.left_out.push_back(
            counted(groups - kUasdGroups, "group") + " past the 20th, with the records in them");
    if (past_limit > 0)
        result.left_out.push_back(counted(past_limit, "record") + " past the 200th of their group");
    if (before_groups > 0)
        result.left_out.push_back(counted(before_groups, "record") + " before the first group");
    if (other_kind > 0)
        result.left_out.push_back(trunked ? counted(other_kind, "channel") + " in a trunked system"
                                          : counted(other_kind, "talk group") + " in a conventional system");
    // If trunk_rows reaches kTrunkRows + 4, this reports 5 frequencies.
    if (trunk_rows >= kTrunkRows)
        result.left_out.push_back(
            counted(trunk_rows - (kTrunkRows - 1), "LCN frequency") + " past the 200th");
    result.status = UasdStatus::Ok;
    return result;
}

UasdImport import_uasd_file(
    const std::filesystem::path& path, SystemRecord& system, const std::filesystem::path& work_file)
{
    const auto bytes = read_file(path);
    if (!bytes) {
        UasdImport missing;
        missing.status = UasdStatus::Missing;
        return missing;
    }
    // The file is parsed into a separate record, so a failed parse or work-file write leaves the
    // caller's system as it was.
    auto fresh = std::make_unique<SystemRecord>();
    UasdImport result = parse_uasd(*bytes, *fresh);
    if (result.status != UasdStatus::Ok)
        return result;
    const WriteResult written = write_work_file(work_file, result.work_lines);
    if (!written) {
        result.status = UasdStatus::WorkFileFailed;
        // A failed write that has no message is reported by its code, as "error 5".
        result.reason = written.message.empty() ? "error " + num(written.code) : written.message;
        return result;
    }
    system = std::move(*fresh);
    return result;
}

std::string uasd_failure_message(const std::filesystem::path& path, const UasdImport& result)
{
    switch (result.status) {
    case UasdStatus::Ok:
        return {};
    case UasdStatus::Missing:
        return "Not found: " + path.string();
    case UasdStatus::NoSystem:
        if (result.type_code.empty())
            return path.string() + " was not imported: it holds no system (no \"SystemCT\" line).";
        return path.string() + " was not imported: its system type \"" + result.type_code
            + "\" is not one the scanner knows.";
    case UasdStatus::WorkFileFailed:
        return path.string() + " was not imported: the work file of the new system could not be written"
            + (result.reason.empty() ? std::string(".") : ": " + result.reason + ".");
    }
    // Reached only if the status holds none of the listed values.
    return {};
}

std::string uasd_left_out_message(const std::filesystem::path& path, const UasdImport& result)
{
    if (result.left_out.empty())
        return {};
    std::string text = path.string() + " was imported without what the scanner's system cannot hold:";
    for (const auto& line : result.left_out)
        text += "\n- " + line;
    return text;
}

ForeignSystemRead read_uasd_system(
    const std::filesystem::path& path, SystemRecord& system, const std::filesystem::path& work_file)
{
    const UasdImport result = import_uasd_file(path, system, work_file);
    if (result.status != UasdStatus::Ok)
        return { false, uasd_failure_message(path, result) };
    // A successful read carries the left-out message, which is empty when nothing was dropped.
    return { true, uasd_left_out_message(path, result) };
}

} // namespace kyn
