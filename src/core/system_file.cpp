#include "core/system_file.h"

#include "core/text.h"
#include "core/work_file.h"

#include <array>
#include <span>

namespace kyn {

namespace {

// The accepted tags, in the order they are tried. "KYN246 MEM V1.03" also matches the
// "V1.03A" that this program writes.
constexpr std::array<SystemFileFormat, 5> kFormats { {
    { "KYN246 MEM V1.00", 0, 20, 0 },
    { "KYN246 MEM V1.01", 1, 20, 4 },
    { "KYN230 MEM V1.02", 1, 99, 0 },
    { "KYN330R MEM V1.00", 2, 99, 0 },
    { "KYN246 MEM V1.03", 2, 20, 6 },
} };

constexpr std::string_view kEmptyValue = "\"\"";

bool starts_with(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// Splits on every comma; items keep their quotes.
std::vector<std::string_view> split_raw(std::string_view line)
{
    std::vector<std::string_view> items;
    std::size_t start = 0;
    for (;;) {
        const auto comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            items.push_back(line.substr(start));
            return items;
        }
        items.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

// Older record lines lack the Alert Level column (and, for talk groups, Priority): the
// empty values go in where the columns now stand. Items a damaged line lacks become
// empty values too.
std::string convert_older_record(std::string_view line, SystemKind kind)
{
    const auto items = split_raw(line);
    auto item = [&](std::size_t i) { return i < items.size() ? items[i] : kEmptyValue; };
    std::string out = "CHN";
    auto append = [&](std::string_view value) {
        out += ',';
        out += value;
    };
    if (kind == SystemKind::Trunked) {
        for (std::size_t i = 1; i <= 4; ++i)
            append(item(i));
        append(kEmptyValue);
        append(kEmptyValue);
        append(item(5));
    } else {
        for (std::size_t i = 1; i <= 7; ++i)
            append(item(i));
        append(kEmptyValue);
        for (std::size_t i = 8; i <= 11; ++i)
            append(item(i));
    }
    return out;
}

// The first layout stored eleven values per channel, without the last column: empty
// values are added up to the kind's count. A line that is already full stays as it is,
// so the work file loader never reads a record shifted by one item.
std::string pad_first_layout_record(std::string line, SystemKind kind)
{
    auto values = static_cast<int>(split_items(line).size()) - 1;
    for (; values < record_fields(kind); ++values) {
        line += ',';
        line += kEmptyValue;
    }
    return line;
}

// A system type number that the kind cannot carry becomes "0". A trunked system keeps
// its trunked type (1..11, 13), as a system read from the scanner does; conventional and
// race keep "0" and "12" only.
void settle_type_number(SystemRecord& system)
{
    auto& type = system.params[param::type];
    if (type == "0" || type == "12")
        return;
    const int t = leading_int(type);
    const bool trunked_type = starts_with_number(type) && ((t >= 1 && t <= 11) || t == 13);
    type = system.params[param::kind] == "2" && trunked_type ? num(t) : "0";
}

// Fields 1.. of a table row: field 0 holds the record tag after a read, never a value.
template <std::size_t N> std::span<const std::string> from_field_1(const std::array<std::string, N>& row)
{
    return std::span(row).subspan(1);
}

} // namespace

std::optional<SystemFileFormat> system_file_format(std::string_view first_line)
{
    for (const auto& f : kFormats)
        if (first_line.find(f.tag) != std::string_view::npos)
            return f;
    return std::nullopt;
}

bool has_mem_extension(std::string_view name)
{
    return name.size() >= 4 && to_lower(name.substr(name.size() - 4)) == ".mem";
}

std::vector<std::string> system_file_lines(
    const SystemRecord& system, const std::vector<std::string>& work_lines)
{
    const bool race = system.params[param::kind] == "3";
    std::vector<std::string> lines;
    lines.reserve(work_lines.size() + 330);
    lines.push_back(
        std::string(race ? kRaceFileTag : kSystemFileTag) + " - " + std::string(kSystemFileNotice));
    lines.push_back(record_line("SYSDATA#", from_field_1(system.params)));
    lines.push_back(record_line("TRSDATA#", from_field_1(system.trunk)));
    const int groups = groups_of(race);
    for (int g = 1; g <= groups; ++g) {
        const auto& group = system.groups[static_cast<std::size_t>(g)];
        lines.push_back(record_line("GROUPDATA#", from_field_1(group)));
    }
    lines.insert(lines.end(), work_lines.begin(), work_lines.end());
    if (!race)
        for (int r = 1; r < kTrunkRows; ++r) {
            const auto& row = system.trunk_freqs[static_cast<std::size_t>(r)];
            lines.push_back(record_line("TRKFR#" + num(r), from_field_1(row)));
        }
    return lines;
}

std::filesystem::path system_file_target(const std::filesystem::path& path)
{
    const std::string text = path.string();
    if (text.size() == 4 && text[0] == '.')
        return std::filesystem::path("bct246" + text);
    return path;
}

WriteResult write_system_file(
    const std::filesystem::path& path, const SystemRecord& system, const std::vector<std::string>& work_lines)
{
    // The work file's lines go into the text where they stand, without a copy of their own
    // in between: a quick save of 200 full systems writes tens of megabytes.
    const auto lines = system_file_lines(system, {});
    const auto head = static_cast<std::size_t>(3 + groups_of(system.params[param::kind] == "3"));
    std::string text = join_crlf({ lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(head) });
    text += join_crlf(work_lines);
    text += join_crlf({ lines.begin() + static_cast<std::ptrdiff_t>(head), lines.end() });
    return write_file_atomic(system_file_target(path), text);
}

ParsedSystemFile parse_system_file(std::string_view bytes, SystemRecord& system)
{
    ParsedSystemFile out;
    ItemReader reader { std::string(bytes) };
    const auto format = system_file_format(reader.line());
    if (!format)
        return out;
    out.status = ReadStatus::Ok;
    out.format = *format;

    // Items are read across line ends, so a short or long record line shifts what follows
    // but never leaves the tables.
    for (auto& p : system.params)
        p = reader.item();
    for (auto& p : system.trunk)
        p = reader.item();
    for (int g = 1; g <= format->groups; ++g)
        for (auto& field : system.groups[static_cast<std::size_t>(g)])
            field = reader.item();

    // The work file lines, up to the first trunk frequency record.
    SystemKind kind = system.kind();
    std::optional<SystemKind> letter_kind;
    std::optional<std::string> first_trunk_line;
    while (!reader.at_end()) {
        std::string line = reader.line();
        if (starts_with(line, "TRKFR")) {
            first_trunk_line = std::move(line);
            break;
        }
        // A line that holds "CHN," is a channel record whatever stands before it (a hand
        // edit can leave C,CHN,...): it never sets the kind, since the older layout's
        // record is rewritten from its "CHN" on and the next read must see the same kind.
        const auto record = line.find("CHN,");
        if (record != std::string::npos) {
            if (format->version == 0)
                line = pad_first_layout_record(std::move(line), kind);
            else if (format->version == 1)
                line = convert_older_record(std::string_view(line).substr(record), kind);
        } else if (starts_with(line, "C,")) {
            letter_kind = kind = SystemKind::Conventional;
        } else if (starts_with(line, "T,")) {
            letter_kind = kind = SystemKind::Trunked;
        } else if (starts_with(line, "R,")) {
            letter_kind = kind = SystemKind::Race;
            system.params[param::type] = "12";
        }
        out.work_lines.push_back(std::move(line));
    }

    const auto items = static_cast<std::size_t>(format->trunk_items);
    if (items > 0 && first_trunk_line) {
        const auto first = split_items(*first_trunk_line);
        auto& row1 = system.trunk_freqs[1];
        for (std::size_t f = 0; f < items; ++f)
            row1[f] = f < first.size() ? first[f] : std::string();
        for (std::size_t r = 2; r < kTrunkRows && !reader.at_end(); ++r)
            for (std::size_t f = 0; f < items; ++f)
                system.trunk_freqs[r][f] = reader.item();
    }

    // The work file's kind letter says how its records are laid out; a kind number that
    // disagrees would leave the channels unloadable, so the letter wins.
    if (letter_kind && system.params[param::kind] != kind_number(*letter_kind))
        system.params[param::kind] = kind_number(*letter_kind);
    settle_type_number(system);
    return out;
}

ReadResult read_system_bytes(
    std::string_view bytes, SystemRecord& system, const std::filesystem::path& work_file)
{
    auto parsed = parse_system_file(bytes, system);
    ReadResult result { parsed.status, parsed.format };
    if (parsed.status == ReadStatus::Ok && !write_work_file(work_file, parsed.work_lines))
        result.status = ReadStatus::WorkFileFailed;
    return result;
}

ReadResult read_system_file(
    const std::filesystem::path& path, SystemRecord& system, const std::filesystem::path& work_file)
{
    const auto bytes = read_file(path);
    if (!bytes)
        return {};
    return read_system_bytes(*bytes, system, work_file);
}

} // namespace kyn
