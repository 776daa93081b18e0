/*
 * Reads a radio programmer's channel-list CSV into scanner group rows, and writes a group back out
 * in that list's column layout. parse_radio_programmer_csv looks up each data line's fields by
 * header name through Columns and fills a ListChannel's cells, recording unusable lines in
 * skipped. add_to_group appends those channels below the grid's last used row, and import_summary
 * reports the outcome. radio_programmer_lines does the reverse. The choose and export functions
 * wrap both directions with the file dialogs, reading, atomic writing and messages through the
 * Prompter.
 */
#include "import_export/radio_programmer_csv.h"

#include "core/system_file_commands.h"
#include "core/text.h"
#include "editor/channel_entry.h"
#include "editor/code_tables.h"
#include "import_export/csv_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <span>

namespace kyn {

namespace fs = std::filesystem;

namespace {

// Positions of a ListChannel's cells. Grid column = position + 1 in both add_to_group and
// radio_programmer_lines.
enum Cell { Freq, Name, Lockout, Tone, ToneLockout, Att, Alert, AlertLevel, Step, Mode, Priority, Comments };

// import_summary lists at most this many skipped rows and only counts the rest.
constexpr std::size_t kSummaryRows = 40;

/// The list's columns by header name.
class Columns {
public:
    explicit Columns(const std::vector<std::string>& header)
    {
        // Header names are trimmed. emplace keeps the first column of a repeated name, because it
        // does not overwrite.
        for (std::size_t i = 0; i < header.size(); ++i)
            m_index.emplace(trimmed(header[i]), i);
    }
    bool has(const std::string& name) const { return m_index.count(name) > 0; }
    /// The field of `row` under the column `name`, "" when the row or the list has none.
    std::string operator()(const std::vector<std::string>& row, const std::string& name) const
    {
        const auto it = m_index.find(name);
        // A row with fewer fields than the header reads "" for the missing columns, as does a
        // column the list lacks.
        return it != m_index.end() && it->second < row.size() ? row[it->second] : std::string {};
    }

private:
    std::map<std::string, std::size_t> m_index;
};

// A name or comment as the edit strip takes a typed one: the characters the column
// refuses dropped, then cut to what the column stores.
std::string typed_text(std::string_view text, ColumnKind column, SystemKind kind, std::size_t limit)
{
    std::string out;
    // Each character goes through accept_key as if typed in the edit strip. A refused character is
    // dropped and an accepted one is replaced by what accept_key returns. The cut to the limit
    // comes after filtering, so dropped characters use no room.
    for (char c : text)
        if (const auto key = accept_key(column, kind, EntryPath::Strip, c))
            out += *key;
    if (out.size() > limit)
        out.resize(limit);
    return out;
}

bool is_frequency(std::string_view text)
{
    // Both a leading number and a value above 0 are needed, so "0", "-5" and "abc" are not
    // frequencies.
    return starts_with_number(text) && leading_value(text) > 0;
}

// The scanner's bands: `norm_freq` moves a value in a gap to the top of the band below
// (or 25 MHz, or 1300 MHz), which always changes its whole megahertz.
bool in_bands(std::string_view text)
{
    return leading_int(norm_freq(text)) == leading_int(text);
}

std::string ctcss(std::string text)
{
    // A whole-number tone gets ".0" appended ("100" becomes "100.0") before versub. A text that is
    // not a positive number gives no tone.
    text = trimmed(text);
    if (!is_frequency(text))
        return {};
    if (text.find('.') == std::string::npos)
        text += ".0";
    return versub(text);
}

std::string dcs(const std::string& code)
{
    if (!starts_with_number(code))
        return {};
    // Only the leading integer is kept: "023" reads as 23 and is formatted by num before versub.
    return versub(num(leading_int(code)));
}

// The receive tone of a channel by its tone mode: "Tone" sends rToneFreq, "TSQL" opens on
// cToneFreq, "DTCS" on DtcsCode; "Cross" names its receive side after "->".
std::string receive_tone(const Columns& col, const std::vector<std::string>& row)
{
    const std::string mode = trimmed(col(row, "Tone"));
    if (mode == "Tone")
        return ctcss(col(row, "rToneFreq"));
    if (mode == "TSQL")
        return ctcss(col(row, "cToneFreq"));
    if (mode == "DTCS")
        return dcs(col(row, "DtcsCode"));
    if (mode == "Cross") {
        const std::string cross = col(row, "CrossMode");
        // For a CrossMode such as 'Tone->DTCS', the trimmed text after the arrow names the receive
        // side. Without an arrow, no tone is taken.
        const std::size_t arrow = cross.find("->");
        const std::string rx = arrow == std::string::npos ? std::string {} : trimmed(cross.substr(arrow + 2));
        if (rx == "Tone")
            return ctcss(col(row, "cToneFreq"));
        if (rx == "DTCS")
            return dcs(col.has("RxDtcsCode") ? col(row, "RxDtcsCode") : col(row, "DtcsCode"));
    }
    // Any other tone mode, including an empty one, gives an empty tone.
    return {};
}

std::string mode(std::string_view text, SystemKind kind)
{
    const std::string m = to_upper(trimmed(text));
    // The text is compared trimmed and upper-cased, so 'nfm' gives "NFM".
    if (m == "FM" || m == "NFM" || m == "AM")
        return m;
    // WFM passes only where the system kind's mode list offers it; anything else becomes Auto.
    if (m == "WFM" && in_list(mode_list(kind), "WFM"))
        return m;
    return "Auto";
}

long hundredths(std::string_view text)
{
    // Rounding to hundredths makes '12.5' and '12.50' compare equal, as 1250.
    return std::lround(leading_value(text) * 100);
}

std::string step(std::string_view text)
{
    if (!is_frequency(text))
        return "Auto";
    // The first step_list entry with the same hundredths wins; a value with no match gives Auto.
    for (std::string_view entry : step_list)
        if (entry != "Auto" && hundredths(entry) == hundredths(text))
            return std::string(entry);
    return "Auto";
}

bool receive_only_duplex(std::string_view duplex)
{
    // The scanner listens on the Frequency column; what the list's radio transmits on
    // ("+", "-", "split", "off") does not matter to it.
    const std::string d = to_lower(trimmed(duplex));
    return d.empty() || d == "+" || d == "-" || d == "split" || d == "off";
}

std::string six_decimals(const std::string& freq)
{
    // A 6.25 kHz channel's fifth decimal is cut from the four-decimal text ("851.0062"
    // is 851.00625); a list holds it whole.
    const std::size_t dot = freq.find('.');
    const std::string last_two
        = dot != std::string::npos && freq.size() >= dot + 5 ? freq.substr(dot + 3, 2) : "";
    // For '851.0062', the two digits after the second decimal are '62', so "50" is appended,
    // giving 851.006250. '851.0125' ends in '25' and gets "00". Text with fewer than four decimals
    // also gets "00".
    const bool cut_625 = last_two == "12" || last_two == "62" || last_two == "37" || last_two == "87";
    return freq + (cut_625 ? "50" : "00");
}

std::string two_decimals(std::string_view step_text)
{
    char buf[32];
    // The step is rounded to hundredths, then printed with two decimals: '6.25' stays 6.25 and '5'
    // gives 5.00.
    std::snprintf(buf, sizeof buf, "%.2f", std::round(leading_value(step_text) * 100) / 100);
    return buf;
}

bool is_tone_of(std::span<const std::string_view> list, std::string_view text)
{
    // An empty tone never matches, whatever the list holds.
    return !text.empty() && in_list(list, text);
}

} // namespace

RadioProgrammerList parse_radio_programmer_csv(std::string_view text, SystemKind kind)
{
    RadioProgrammerList list;
    // A three-byte marker before the header is dropped, so the first column name compares as
    // written.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const std::vector<std::string> lines = split_lines(text);
    if (lines.empty()) {
        list.error = "the file is empty";
        return list;
    }
    const Columns col(split_csv_line(lines[0]));
    if (!col.has("Location") || !col.has("Name") || !col.has("Frequency")) {
        list.error = "its first line does not name the columns Location, Name and Frequency";
        return list;
    }
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> row = split_csv_line(lines[i]);
        // A line whose fields are all blank is passed over without a skip entry.
        if (std::all_of(row.begin(), row.end(), [](const std::string& f) { return trimmed(f).empty(); }))
            continue;
        const int line = static_cast<int>(i) + 1;
        const std::string freq = trimmed(col(row, "Frequency"));
        const std::string name = col(row, "Name");
        auto skip = [&](std::string reason) {
            list.skipped.push_back({ line, col(row, "Location"), name, freq, std::move(reason) });
        };
        // The checks run in order, and only the first one that fails gives the reason recorded.
        if (!is_frequency(freq)) {
            skip("no frequency");
            continue;
        }
        if (!in_bands(freq)) {
            skip(freq + " MHz is outside the scanner's bands");
            continue;
        }
        if (!receive_only_duplex(col(row, "Duplex"))) {
            skip("duplex \"" + trimmed(col(row, "Duplex")) + "\" is not one the scanner can use");
            continue;
        }
        const std::string skip_flag = trimmed(col(row, "Skip"));
        ListChannel channel { line, col(row, "Location"), {} };
        auto& c = channel.cells;
        // in_bands has already ensured that norm_freq keeps this frequency's whole megahertz.
        c[Freq] = norm_freq(freq);
        c[Name] = typed_text(name, ColumnKind::Name, kind, kNameLength);
        // A Skip of "S" gives Lockout On and "P" gives Priority PRI. Any other Skip value gives
        // Off and an empty priority.
        c[Lockout] = skip_flag == "S" ? "On" : "Off";
        c[Tone] = receive_tone(col, row);
        // Cells with no counterpart in the list get fixed values.
        c[ToneLockout] = "Off";
        c[Att] = "Off";
        c[Alert] = "Off";
        c[AlertLevel] = "Auto";
        c[Step] = step(trimmed(col(row, "TStep")));
        c[Mode] = mode(col(row, "Mode"), kind);
        c[Priority] = skip_flag == "P" ? "PRI" : "";
        c[Comments] = typed_text(col(row, "Comment"), ColumnKind::Comments, kind, kCommentLength);
        list.channels.push_back(std::move(channel));
    }
    return list;
}

GroupImport add_to_group(GroupGrid& grid, const RadioProgrammerList& list)
{
    GroupImport result;
    result.skipped = list.skipped;
    // Channels go after the last used row, so existing rows keep their contents.
    int row = grid.last_used_row();
    for (const ListChannel& channel : list.channels) {
        // Once the row reaches kMaxSlots, each remaining channel is recorded as skipped. With 195
        // as the last used row and 10 channels, 5 are taken and 5 skipped.
        if (row >= kMaxSlots) {
            result.skipped.push_back({ channel.line, channel.location, channel.cells[Name],
                channel.cells[Freq], "the group is full (200 channels)" });
            continue;
        }
        ++row;
        if (row > grid.slots())
            grid.set_slots(row);
        // Cells are written only while column i + 1 is below grid.columns(), so a narrower grid
        // leaves out the trailing cells.
        for (std::size_t i = 0; i < channel.cells.size() && static_cast<int>(i) + 1 < grid.columns(); ++i)
            grid.set_cell(row, static_cast<int>(i) + 1, channel.cells[i]);
        // The post-increment sets first_row for the first channel taken only.
        if (result.taken++ == 0)
            result.first_row = row;
    }
    // Skips from parsing and from a full group are merged, then ordered by file line for the
    // summary.
    std::sort(result.skipped.begin(), result.skipped.end(),
        [](const SkippedRow& a, const SkippedRow& b) { return a.line < b.line; });
    return result;
}

std::string import_summary(const std::string& file, const std::string& group, const GroupImport& result)
{
    std::string text;
    if (result.taken == 0)
        text = "No channel of " + file + " was imported into " + group + ".";
    else
        text = num(result.taken) + (result.taken == 1 ? " channel" : " channels") + " of " + file
            + " imported into " + group + " from row " + num(result.first_row) + ".";
    if (result.skipped.empty())
        return text;
    text += "\n\n" + num(static_cast<long long>(result.skipped.size()))
        + (result.skipped.size() == 1 ? " row" : " rows") + " skipped:";
    // With 45 skipped rows, 40 are listed and "... and 5 more" ends the text.
    for (std::size_t i = 0; i < result.skipped.size() && i < kSummaryRows; ++i) {
        const SkippedRow& s = result.skipped[i];
        text += "\nLine " + num(s.line) + " (Location " + s.location + ", " + s.name + "): " + s.reason;
    }
    if (result.skipped.size() > kSummaryRows)
        text += "\n... and " + num(static_cast<long long>(result.skipped.size() - kSummaryRows)) + " more";
    return text;
}

std::vector<std::string> radio_programmer_lines(const GroupGrid& grid)
{
    std::vector<std::string> lines;
    lines.push_back(
        csv_line(std::vector<std::string>(kRadioProgrammerColumns.begin(), kRadioProgrammerColumns.end())));
    // A cell position the grid lacks reads "" instead of indexing outside it.
    auto cell = [&grid](int row, int column) {
        return column < grid.columns() ? grid.cell(row, column + 1) : std::string {};
    };
    for (int row = 1; row <= grid.slots(); ++row) {
        // Slots without a positive frequency are left out, and the Location field is the slot
        // number, so the written locations can have gaps.
        if (!is_frequency(cell(row, Freq)))
            continue;
        const std::string tone = cell(row, Tone);
        // A tone with a dot found in ctcss_list counts as CTCSS, and one in dcs_list as DCS. The
        // tone fields always get values: the tone for the matching kind, else 88.5 or 023, and the
        // tone mode field names which one applies.
        const bool is_ctcss
            = tone.find('.') != std::string::npos && is_tone_of(ctcss_list, tone) && tone != "0";
        const bool is_dcs = is_tone_of(dcs_list, tone);
        const std::string step_text = cell(row, Step);
        std::string skip;
        // Lockout is checked before Priority, so a locked-out priority channel is written as "S".
        if (cell(row, Lockout) == "On")
            skip = "S";
        else if (cell(row, Priority) == "PRI")
            skip = "P";
        const std::string m = cell(row, Mode);
        lines.push_back(csv_line({
            num(row),
            cell(row, Name),
            six_decimals(norm_freq(cell(row, Freq))),
            "",
            "0.000000",
            is_ctcss     ? "TSQL"
                : is_dcs ? "DTCS"
                         : "",
            is_ctcss ? tone : "88.5",
            is_ctcss ? tone : "88.5",
            is_dcs ? tone : "023",
            "NN",
            is_dcs ? tone : "023",
            "Tone->Tone",
            m == "FM" || m == "NFM" || m == "AM" || m == "WFM" ? m : "Auto",
            // The list has no automatic step: its programmer's default stands for it.
            is_frequency(step_text) ? two_decimals(step_text) : "5.00",
            skip,
            "50W",
            cell(row, Comments),
            "",
            "",
            "",
            "",
        }));
    }
    return lines;
}

std::optional<ChosenList> choose_radio_programmer_list(
    Prompter& prompter, const fs::path& folder, SystemKind kind)
{
    const auto chosen = prompter.open_file(
        std::string(kRadioProgrammerImportTitle), folder.string(), std::string(kRadioProgrammerFilter));
    // A cancelled dialog or an empty name returns nothing, without a message.
    if (!chosen || chosen->empty())
        return std::nullopt;
    const auto bytes = read_file(*chosen);
    if (!bytes) {
        prompter.message(*chosen + " could not be read.", std::string(kRadioProgrammerImportTitle),
            Prompter::Icon::Warning);
        return std::nullopt;
    }
    ChosenList result { *chosen, parse_radio_programmer_csv(*bytes, kind) };
    // A parse error stops the import before any channel reaches a group.
    if (!result.list.error.empty()) {
        prompter.message(*chosen + " is no radio programmer channel list: " + result.list.error + ".",
            std::string(kRadioProgrammerImportTitle), Prompter::Icon::Warning);
        return std::nullopt;
    }
    return result;
}

std::optional<int> export_radio_programmer_csv(
    const GroupGrid& grid, const std::string& group, Prompter& prompter, const fs::path& folder)
{
    const std::string title(kRadioProgrammerExportTitle);
    const auto chosen = prompter.save_file(title, folder.string(), std::string(kRadioProgrammerFilter));
    if (!chosen || chosen->empty())
        return std::nullopt;
    std::string path = *chosen;
    // The extension is compared case-insensitively, so 'LIST.CSV' keeps its name as typed.
    if (!to_lower(path).ends_with(".csv")) {
        // The dialog asked about the name as typed; the name with ".csv" is another file.
        path += ".csv";
        std::error_code ec;
        // The question is asked only when the name with ".csv" added exists. Any answer but Yes
        // stops the export.
        if (fs::exists(path, ec)
            && prompter.question(replace_question(path), "Warning", Prompter::Icon::Warning, false)
                != Prompter::Answer::Yes)
            return std::nullopt;
    }
    const std::vector<std::string> lines = radio_programmer_lines(grid);
    // When writing fails, the message uses the error's text, or its code when the text is empty.
    const WriteResult written = write_file_atomic(path, join_crlf(lines));
    if (!written) {
        prompter.message(path + " was not written: "
                + (written.message.empty() ? "error " + num(written.code) : written.message) + ".",
            title, Prompter::Icon::Error);
        return std::nullopt;
    }
    // The first line is the header, so the number of channels written is the line count less one.
    const int channels = static_cast<int>(lines.size()) - 1;
    prompter.message(num(channels) + (channels == 1 ? " channel" : " channels") + " of " + group
            + " written to " + path + ".",
        title, Prompter::Icon::Information);
    return channels;
}

} // namespace kyn
