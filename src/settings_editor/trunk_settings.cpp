/*
 * Trunk settings of a trunked system, in two parts. The trunk parameter page moves between
 * `TrunkPage` and `SystemRecord::trunk`: `fill_trunk_page` reads entries 1..8 and the base
 * configurations from entry 9 on, and `check_data_trunk` tidies the page before writing it back.
 * `TrunkFrequencyGrid` copies `trunk_freqs` into rows numbered from 1 on a vector indexed from 0,
 * with the grid's columns one to the right in the record. The grid is then edited through the
 * cell, paste and line operations, tidied by `check_grid` or `check_f_data`, and written back by
 * `store`.
 */
#include "settings_editor/trunk_settings.h"

#include "core/text.h"
#include "editor/code_tables.h"
#include "editor/default_data.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace kyn {

// Indexed by fleet-map list position. Row 0 is "None", which `show_preset` shows as empty blocks
// rather than zeros, and each entry is a block value in the 0..14 range that `tidy_fleet_blocks`
// keeps.
const std::array<std::array<int, kFleetBlocks>, kFleetPresets + 1> fleet_map_presets { {
    { 0, 0, 0, 0, 0, 0, 0, 0 },
    { 11, 11, 11, 11, 11, 11, 11, 11 },
    { 4, 4, 4, 4, 4, 4, 4, 4 },
    { 4, 4, 4, 4, 4, 4, 12, 12 },
    { 12, 12, 4, 4, 4, 4, 4, 4 },
    { 4, 4, 12, 12, 4, 4, 4, 4 },
    { 3, 10, 4, 4, 12, 12, 12, 12 },
    { 10, 10, 11, 4, 4, 4, 4, 4 },
    { 1, 1, 2, 2, 3, 3, 4, 4 },
    { 4, 4, 0, 0, 0, 0, 0, 0 },
    { 0, 0, 0, 0, 0, 0, 4, 4 },
    { 4, 0, 0, 0, 0, 0, 0, 0 },
    { 0, 0, 0, 0, 0, 0, 0, 4 },
    { 3, 3, 11, 4, 4, 0, 0, 0 },
    { 4, 3, 10, 4, 4, 4, 12, 12 },
    { 4, 4, 4, 11, 11, 0, 12, 12 },
    { 3, 10, 10, 11, 0, 0, 12, 12 },
} };

// The positions match the rows of `fleet_map_presets`, with "Custom" after the last preset.
std::vector<std::string> fleet_map_list()
{
    std::vector<std::string> list { "None" };
    for (int i = 1; i <= kFleetPresets; ++i)
        list.push_back("Preset " + num(i));
    list.emplace_back("Custom");
    return list;
}

// Flags are chosen by the full type list's number. For example, type 9 gives AFS, i-call and the
// LCN column but no Motorola, fleet-map or base-config parts. LTR gets its own row count.
TrunkLayout trunk_layout(int type)
{
    TrunkLayout layout;
    layout.fleet_map = type == 1 || type == 2;
    layout.motorola = type >= 1 && type <= 7;
    layout.base_config = type == 6 || type == 7;
    layout.afs = type == 8 || type == 9;
    layout.icall = type != kLtrType;
    layout.lcn = type >= 8 && type <= kLtrType;
    layout.rows = type == kLtrType ? kLtrTrunkRows : kLimits.trunk_rows;
    return layout;
}

namespace {

/// The list position a stored value names, -1 when it names none.
int stored_position(const std::string& stored, int count)
{
    // Only one to three digits name a position. For example, " 2 " gives 2, while "12" with a
    // count of 6, "-1" and "a" all give -1.
    const std::string t = trimmed(stored);
    if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos || t.size() > 3)
        return -1;
    const int p = leading_int(t);
    return p < count ? p : -1;
}

// A stored value that names no position leaves the list as it was.
void set_position(int& list, const std::string& stored, int count)
{
    if (const int p = stored_position(stored, count); p >= 0)
        list = p;
}

// Reads one character of the custom fleet-map string.
int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

void show_preset(TrunkPage& page, int preset)
{
    for (std::size_t b = 0; b < page.blocks.size(); ++b)
        page.blocks[b]
            = preset == 0 ? std::string() : num(fleet_map_presets[static_cast<std::size_t>(preset)][b]);
}

// Formats scaled integers. For example, units 1'520'000 with 4 decimals and 4 integer digits give
// "0152.0000", and 125 with 1 decimal and 3 digits gives "012.5".
std::string fixed_text(long long units, int decimals, int integer_digits)
{
    long long scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    char buffer[40];
    std::snprintf(
        buffer, sizeof buffer, "%0*lld.%0*lld", integer_digits, units / scale, decimals, units % scale);
    return buffer;
}

bool is_blank_value(const std::string& text)
{
    return trimmed(text).empty();
}

} // namespace

void fill_trunk_page(TrunkPage& page, const SystemRecord& s)
{
    const auto& t = s.trunk;
    set_position(page.id_search, t[1], static_cast<int>(id_scan_list.size()));
    page.status_bit = t[2] == "1";
    set_position(page.end_code, t[3], static_cast<int>(end_code_list.size()));
    set_position(page.afs, t[4], static_cast<int>(afs_list.size()));
    set_position(page.icall, t[5], static_cast<int>(icall_list.size()));
    page.control_only = t[6] == "1";
    set_position(page.fleet_map, t[7], kCustomFleetMap + 1);
    // Each block takes the hex digit at its own position. For example, "44C" gives "4", "4", "12",
    // and a missing or non-hex character leaves the block empty.
    if (page.fleet_map == kCustomFleetMap) {
        for (std::size_t b = 0; b < page.blocks.size(); ++b) {
            const int v = b < t[8].size() ? hex_value(t[8][b]) : -1;
            page.blocks[b] = v >= 0 ? num(v) : std::string();
        }
    } else {
        show_preset(page, page.fleet_map);
    }
    for (int k = 0; k < kBaseConfigs; ++k)
        for (int c = 0; c < 3; ++c)
            page.base[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)]
                = t[static_cast<std::size_t>(9 + 3 * k + c)];
}

// Out-of-range positions are ignored. Choosing "Custom" leaves the shown blocks as they are, so
// the user edits from them.
void choose_fleet_map(TrunkPage& page, int position)
{
    if (position < 0 || position > kCustomFleetMap)
        return;
    page.fleet_map = position;
    if (position != kCustomFleetMap)
        show_preset(page, position);
}

// The rules run in this order, so later ones win. Unreadable or negative blocks become 0, and a 14
// in block 0 fills every block. A 12 in an even block is copied to the block after it. A 13 in
// block 0 fills blocks 1..3, and a 13 in block 4 fills blocks 5..7. Finally every value is capped
// at 14.
void tidy_fleet_blocks(std::array<std::string, kFleetBlocks>& blocks)
{
    std::array<int, kFleetBlocks> v {};
    for (std::size_t b = 0; b < blocks.size(); ++b)
        v[b] = std::max(0, leading_int(blocks[b]));
    if (v[0] == 14)
        std::fill(v.begin() + 1, v.end(), 14);
    for (std::size_t b = 0; b < v.size(); b += 2)
        if (v[b] == 12)
            v[b + 1] = 12;
    if (v[0] == 13)
        std::fill(v.begin() + 1, v.begin() + 4, 13);
    if (v[4] == 13)
        std::fill(v.begin() + 5, v.end(), 13);
    for (std::size_t b = 0; b < blocks.size(); ++b)
        blocks[b] = num(std::min(v[b], 14));
}

// An empty or non-positive frequency clears step and offset and leaves the frequency text alone.
// Type 6 clamps to 136..174 MHz and type 7 to 406..512 MHz. A missing step becomes "012.5", with
// 100.0 as the cap, and a missing offset becomes 380, within 380..758.
void tidy_base_config(std::array<std::string, 3>& config, int type)
{
    auto& [frequency, step, offset] = config;
    long long f = frequency_units(frequency); // 100 Hz
    if (f <= 0) {
        step.clear();
        offset.clear();
        return;
    }
    if (type == 6)
        f = std::clamp(f, 1'360'000LL, 1'740'000LL);
    else if (type == 7)
        f = std::clamp(f, 4'060'000LL, 5'120'000LL);
    frequency = fixed_text(f, 4, 4);

    // The step is read on the frequency's scale. For example, "12.5" gives 125000, and dividing by
    // 1000 gives 125.
    long long s = frequency_units(step) / 1000; // 100 Hz in tenths of a kHz
    if (s <= 0)
        s = 125;
    s = std::min(s, 1000LL);
    step = fixed_text(s, 1, 3);

    int o = leading_int(offset);
    if (o <= 0)
        o = 380;
    offset = num(std::clamp(o, 380, 758));
}

// The page is tidied first so that it shows exactly what is stored. The fleet map is kept only for
// types 1 and 2, its block string only for "Custom", and base configurations only for types 6 and
// 7. Every other type stores empty texts there.
void check_data_trunk(TrunkPage& page, SystemRecord& s, int type)
{
    auto& t = s.trunk;
    tidy_fleet_blocks(page.blocks);
    for (auto& config : page.base)
        tidy_base_config(config, type);

    t[1] = num(page.id_search);
    t[2] = page.status_bit ? "1" : "0";
    t[3] = num(page.end_code);
    t[4] = num(page.afs);
    t[5] = num(page.icall);
    t[6] = page.control_only ? "1" : "0";

    // Each block becomes one hex digit. For example, blocks 4, 4, 12, 12 begin the string "44CC".
    std::string map(kFleetBlocks, '0');
    for (std::size_t b = 0; b < page.blocks.size(); ++b)
        map[b] = "0123456789ABCDE"[std::clamp(leading_int(page.blocks[b]), 0, 14)];
    const bool type1 = type == 1 || type == 2;
    t[7] = type1 ? num(page.fleet_map) : std::string();
    t[8] = type1 && page.fleet_map == kCustomFleetMap ? map : std::string();

    const bool base = type == 6 || type == 7;
    for (int k = 0; k < kBaseConfigs; ++k)
        for (int c = 0; c < 3; ++c)
            t[static_cast<std::size_t>(9 + 3 * k + c)]
                = base ? page.base[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)] : std::string();
}

// --- keys -------------------------------------------------------------------------------

bool trunk_frequency_key_accepted(unsigned code)
{
    // Accepts backspace but no other control code, unlike the name and LCN boxes.
    return code == 8 || code == '-' || code == '.' || (code >= '0' && code <= '9');
}

bool trunk_name_key_accepted(unsigned code)
{
    return code < 32 || (code <= 126 && code != ',' && code != '"');
}

bool trunk_lcn_key_accepted(unsigned code)
{
    return code < 32 || code == '-' || code == '.' || (code >= '0' && code <= '9');
}

// --- the grid ---------------------------------------------------------------------------

void TrunkFrequencyGrid::fill(const SystemRecord& s, int type)
{
    // The layout fixes the row count and whether the LCN column is used. The LCN flag is kept for
    // `check_f_data`. Index 0 of the record's rows and columns is not read.
    const TrunkLayout layout = trunk_layout(type);
    m_lcn = layout.lcn;
    m_rows.assign(static_cast<std::size_t>(layout.rows), Row {});
    for (int r = 1; r <= rows(); ++r)
        for (int c = 0; c < kTrunkColumns; ++c)
            m_rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c)]
                = s.trunk_freqs[static_cast<std::size_t>(r)][static_cast<std::size_t>(c + 1)];
}

const std::string& TrunkFrequencyGrid::cell(int r, int c) const
{
    // Out-of-range cells read as an empty text. The static string keeps the returned reference
    // valid.
    static const std::string none;
    return valid(r, c) ? m_rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c)] : none;
}

void TrunkFrequencyGrid::set_cell(int r, int c, std::string text)
{
    // Writes outside the grid are dropped, and `paste` and `store` rely on that.
    if (valid(r, c))
        m_rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c)] = std::move(text);
}

// A row whose frequency reads as zero, for example an empty one, is cleared whole. Commas in names
// become "_", and an LCN keeps only its leading number, with 0 turning it empty.
void TrunkFrequencyGrid::check_grid()
{
    for (Row& row : m_rows) {
        if (frequency_units(row[0]) == 0) {
            row = Row {};
            continue;
        }
        row[1] = replace_all(row[1], ",", "_");
        const int lcn = leading_int(row[2]);
        row[2] = lcn == 0 ? std::string() : num(lcn);
    }
}

// A frequency above zero is normalised, and anything else is cleared. An LCN above the maximum
// becomes "0", which is not blank, so it stays. In LCN layouts, a row with a frequency but a blank
// LCN takes its own row number, for example "3" on row 3.
void TrunkFrequencyGrid::check_f_data()
{
    for (int r = 1; r <= rows(); ++r) {
        Row& row = m_rows[static_cast<std::size_t>(r - 1)];
        row[0] = frequency_units(row[0]) > 0 ? norm_trunkfreq(row[0]) : std::string();
        if (row[1].size() > static_cast<std::size_t>(kTrunkNameMax))
            row[1].resize(static_cast<std::size_t>(kTrunkNameMax));
        if (leading_int(row[2]) > kTrunkLcnMax)
            row[2] = "0";
        if (m_lcn && !row[0].empty() && is_blank_value(row[2]))
            row[2] = num(r);
    }
}

// Rows past the grid's count read as empty through `cell`, so a shorter LTR grid also clears the
// record's later rows.
void TrunkFrequencyGrid::store(SystemRecord& s) const
{
    for (int r = 1; r < kTrunkRows; ++r)
        for (int c = 0; c < kTrunkColumns; ++c)
            s.trunk_freqs[static_cast<std::size_t>(r)][static_cast<std::size_t>(c + 1)] = cell(r, c);
}

// Returns the next row, staying on the last one. A value of zero is stored as typed, without
// normalising.
int TrunkFrequencyGrid::enter_frequency(int r, std::string_view text, Prompter& prompter)
{
    if (!valid(r, 0))
        return r;
    const std::string typed(text.substr(0, static_cast<std::size_t>(kTrunkFrequencyBoxMax)));
    const long long value = frequency_units(typed);
    std::string stored = value != 0 ? norm_trunkfreq(typed) : typed;
    // Duplicates are found by `frequency_units` value, not by text. Any answer but Yes keeps the
    // row's earlier frequency.
    if (value != 0) {
        const long long f = frequency_units(stored);
        bool duplicate = false;
        for (int other = 1; other <= rows() && !duplicate; ++other)
            duplicate = other != r && frequency_units(cell(other, 0)) == f;
        // Yes stands for the question's OK.
        if (duplicate
            && prompter.question(std::string(kDuplicateTrunkFrequency), {}, Prompter::Icon::Question, false)
                != Prompter::Answer::Yes)
            stored = cell(r, 0);
    }
    set_cell(r, 0, std::move(stored));
    return std::min(r + 1, rows());
}

// Commas and double quotes are dropped before counting, so the name keeps the first
// `kTrunkNameMax` characters that remain.
int TrunkFrequencyGrid::enter_name(int r, std::string_view text)
{
    std::string name;
    for (char c : text)
        if (c != ',' && c != '"' && name.size() < static_cast<std::size_t>(kTrunkNameMax))
            name += c;
    set_cell(r, 1, std::move(name));
    return std::min(r + 1, rows());
}

// Only the box width is enforced here. The number is checked by `check_grid` and `check_f_data`.
int TrunkFrequencyGrid::enter_lcn(int r, std::string_view text)
{
    set_cell(r, 2, std::string(text.substr(0, static_cast<std::size_t>(kTrunkLcnBoxMax))));
    return std::min(r + 1, rows());
}

// Cells in a row are separated by tabs, and every row ends in CRLF, the last one included. For
// example, a 2×2 block gives "a\tb\r\nc\td\r\n".
std::string TrunkFrequencyGrid::copy_text(const TrunkBlock& block) const
{
    std::string text;
    for (int r = block.row_first; r <= block.row_last; ++r) {
        for (int c = block.column_first; c <= block.column_last; ++c) {
            if (c > block.column_first)
                text += '\t';
            text += cell(r, c);
        }
        text += "\r\n";
    }
    return text;
}

std::string TrunkFrequencyGrid::cut(const TrunkBlock& block)
{
    std::string text = copy_text(block);
    for (int r = block.row_first; r <= block.row_last; ++r)
        for (int c = block.column_first; c <= block.column_last; ++c)
            set_cell(r, c, {});
    return text;
}

// Line feeds and bytes above 126 are dropped, rows split at CR, and cells at tab. The returned
// block starts empty (last before first) and grows with each cell written. Cells outside the grid
// are skipped but still move the column on. An empty text writes one empty cell at (row, column).
TrunkBlock TrunkFrequencyGrid::paste(int row, int column, std::string_view text)
{
    std::string clean;
    for (char ch : text) {
        const auto code = static_cast<unsigned char>(ch);
        if (code != '\n' && code <= 126)
            clean += ch;
    }
    // Rows end at CR; a text that ends in a line end has no empty row after it.
    std::vector<std::string> lines;
    std::string line;
    for (char ch : clean) {
        if (ch == '\r') {
            lines.push_back(line);
            line.clear();
        } else {
            line += ch;
        }
    }
    if (!line.empty() || lines.empty())
        lines.push_back(line);

    // For example, "a\tb\r\nc\r\n" pasted at (2, 0) gives rows 2..3 and columns 0..1.
    TrunkBlock written { row, row - 1, column, column - 1 };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int r = row + static_cast<int>(i);
        if (r > rows())
            break;
        int c = column;
        std::string cell_text;
        auto put = [&] {
            if (valid(r, c)) {
                set_cell(r, c, cell_text);
                written.column_last = std::max(written.column_last, c);
                written.row_last = r;
            }
            ++c;
            cell_text.clear();
        };
        for (char ch : lines[i]) {
            if (ch == '\t')
                put();
            else
                cell_text += ch;
        }
        put();
    }
    return written;
}

// Control codes, space, codes 33..45 and "/" become separators, while digits and "." stay. Letters
// and codes from 58 up are removed without a gap, so "851.0125MHz" gives "851.0125". A piece
// counts only if it has a ".", lies above 1,360,000 units and is no tone of `ctcss_list` from
// position 1. Duplicate texts are dropped, the first `trunk_rows` pieces are kept, and the result
// is sorted as text.
std::vector<std::string> trunk_frequencies_in_text(std::string_view text)
{
    std::string spaced;
    for (char ch : text) {
        const auto code = static_cast<unsigned char>(ch);
        if (code <= 32 || (code >= 33 && code <= 45) || code == '/')
            spaced += ' ';
        else if (code < 58)
            spaced += ch;
        // Letters and everything from code 58 up are left out.
    }
    std::set<long long> tones;
    for (std::size_t i = 1; i < ctcss_list.size(); ++i)
        tones.insert(frequency_units(ctcss_list[i]));

    std::vector<std::string> found;
    std::size_t start = 0;
    while (start < spaced.size()) {
        const std::size_t end = std::min(spaced.find(' ', start), spaced.size());
        const std::string piece = spaced.substr(start, end - start);
        start = end + 1;
        if (piece.find('.') == std::string::npos)
            continue;
        const long long units = frequency_units(piece);
        if (units <= 1'360'000 || tones.contains(units))
            continue;
        if (std::find(found.begin(), found.end(), piece) == found.end())
            found.push_back(piece);
    }
    if (found.size() > static_cast<std::size_t>(kLimits.trunk_rows))
        found.resize(static_cast<std::size_t>(kLimits.trunk_rows));
    std::sort(found.begin(), found.end());
    return found;
}

// Writes only column 0, from `row` down, and stops at the grid's end. Returns how many rows were
// written.
int TrunkFrequencyGrid::paste_frequencies(int row, std::string_view text)
{
    int written = 0;
    for (const std::string& f : trunk_frequencies_in_text(text)) {
        if (!valid(row + written, 0))
            break;
        set_cell(row + written, 0, f);
        ++written;
    }
    return written;
}

// Each column of the block takes the value of its first row.
void TrunkFrequencyGrid::fill_down(const TrunkBlock& block)
{
    for (int c = block.column_first; c <= block.column_last; ++c)
        for (int r = block.row_first + 1; r <= block.row_last; ++r)
            set_cell(r, c, cell(block.row_first, c));
}

// The range is clamped to the grid.
void TrunkFrequencyGrid::clear_lines(int first, int last)
{
    for (int r = std::max(first, 1); r <= std::min(last, rows()); ++r)
        m_rows[static_cast<std::size_t>(r - 1)] = Row {};
}

// The row count stays fixed: a blank row goes in at r and the last row is dropped.
void TrunkFrequencyGrid::insert_line(int r)
{
    if (r < 1 || r > rows())
        return;
    m_rows.insert(m_rows.begin() + (r - 1), Row {});
    m_rows.pop_back();
}

// The row count stays fixed: removed rows are made up with blank rows at the end.
void TrunkFrequencyGrid::remove_lines(int first, int last)
{
    first = std::max(first, 1);
    last = std::min(last, rows());
    if (first > last)
        return;
    m_rows.erase(m_rows.begin() + (first - 1), m_rows.begin() + last);
    m_rows.resize(m_rows.size() + static_cast<std::size_t>(last - first + 1));
}

} // namespace kyn
