/*
 * Turns an Easy Fill form into cell writes on one group grid. easy_fill_span works out the lines
 * from the From and To texts or from the stop frequency, and easy_fill then walks those lines,
 * giving line k the start frequency plus k steps. Frequencies are kept as thirds of 10 Hz units so
 * that an 8.33 kHz step adds up exactly, and they are divided by three only when written. Columns
 * other than the frequency are looked up in the layout of the system kind.
 */
#include "editor/easy_fill.h"

#include "core/edition_limits.h"
#include "core/text.h"
#include "editor/code_tables.h"
#include "editor/column_layout.h"
#include "editor/editing_commands.h"

#include <algorithm>
#include <cstdio>

namespace kyn {

namespace {

// Upper bound for every line number the form can reach.
constexpr int kMaxLine = kLimits.records;

/// A decimal text in units of 10^-decimals, read exactly (digits past them are cut).
long long fixed_units(std::string_view text, int decimals)
{
    // A sign or any other leading non-digit stops the scan at once and gives 0, and only the first
    // point counts. "151.8125" with 5 decimals reads whole 151 and fraction 8125, which padding
    // turns into 81250, and returns 15181250.
    const std::string t = trimmed(text);
    long long whole = 0, fraction = 0;
    int seen = 0;
    bool point = false;
    for (char c : t) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        if (!point)
            whole = whole * 10 + (c - '0');
        else if (seen < decimals) {
            fraction = fraction * 10 + (c - '0');
            ++seen;
        }
    }
    // Pad a short fraction: "0.5" with 2 decimals reads 5, which becomes 50.
    for (; seen < decimals; ++seen)
        fraction *= 10;
    long long scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    return whole * scale + fraction;
}

/// A frequency in MHz as units of 10 Hz.
long long mhz_to_u10(std::string_view mhz)
{
    // 10 Hz is 0.00001 MHz, hence five decimals: "400.0" gives 40000000.
    return fixed_units(mhz, 5);
}

std::string u10_to_mhz(long long u10)
{
    char text[32];
    // Reverses mhz_to_u10 for non-negative values: 15181250 prints as "151.81250".
    std::snprintf(text, sizeof text, "%lld.%05lld", u10 / 100000, u10 % 100000);
    return text;
}

int line_number(std::string_view text, int empty_value)
{
    // A blank field falls back to empty_value, and any other text gives its leading integer.
    return trimmed(text).empty() ? empty_value : leading_int(text);
}

} // namespace

LineSpan easy_fill_preset(int first_selected, int last_selected, int slots)
{
    if (first_selected == last_selected)
        return { 1, std::max(slots, 1) };
    return { std::min(first_selected, last_selected), std::max(first_selected, last_selected) };
}

long long easy_fill_step_thirds(std::string_view step)
{
    // Checked before parsing because two decimals would read this as 833, and each line would then
    // drift by a third of 10 Hz.
    if (trimmed(step) == "8.33")
        return 2500; // 833 1/3 units of 10 Hz
    // Text without leading digits, such as "Auto", reads as 0 and is clamped up to 500. "12.5"
    // reads as 1250 and returns 3750.
    const long long hundredths = std::clamp(fixed_units(step, 2), 500LL, 1000000LL);
    return hundredths * 3;
}

LineSpan easy_fill_span(const EasyFillForm& form)
{
    int from = line_number(form.from, 1);
    int to = line_number(form.to, kMaxLine);
    if (to < from)
        std::swap(from, to);
    from = std::max(from, 1);
    to = std::min(to, kMaxLine);
    if (form.use_frequency && form.use_stop) {
        const long long start = mhz_to_u10(norm_freq(form.start)) * 3;
        const long long stop = mhz_to_u10(norm_freq(form.stop)) * 3;
        const long long n = (stop - start) / easy_fill_step_thirds(form.step);
        to = static_cast<int>(std::min<long long>(from + std::min<long long>(n, kMaxLine), kMaxLine));
    }
    return { from, to };
}

void easy_fill(GroupGrid& grid, SystemKind kind, const EasyFillForm& form)
{
    const LineSpan span = easy_fill_span(form);
    if (span.to < span.from)
        return;
    // Every line of the span must exist before it is written. Lines past the span are left as they
    // are.
    if (span.to > grid.slots())
        grid.set_slots(span.to);
    const long long start = mhz_to_u10(norm_freq(form.start)) * 3;
    const long long step = easy_fill_step_thirds(form.step);
    std::string tag = clean_text(form.tag);
    // The tag is cut to kNameLength characters, and a numbered series is built from the cut tag.
    tag.resize(std::min<std::size_t>(tag.size(), kNameLength));
    const auto series = form.tag_series ? series_start(tag) : std::nullopt;
    // The window's list: "Search" first, then the CTCSS tones and the DCS codes.
    const auto tones = std::span(tone_selector_list).subspan(1);
    // tone_at stops at tones.size() when the chosen tone is not in the list, as with "Search", and
    // every line then gets the fixed tone.
    std::size_t tone_at = 0;
    while (tone_at < tones.size() && tones[tone_at] != form.tone)
        ++tone_at;
    // column_of gives 0 or less for a column that the kind's layout lacks, and that field is then
    // dropped.
    auto put = [&](int row, ColumnKind column, const std::string& text) {
        const int c = column_of(kind, column);
        if (c > 0)
            grid.set_cell(row, c, text);
    };
    for (int row = span.from; row <= span.to; ++row) {
        const int k = row - span.from;
        // The frequency always goes to column 1. Integer division drops the leftover thirds: with
        // an 8.33 step from 400.0, k = 1 gives 40000833 units and k = 3 gives exactly 40002500.
        if (form.use_frequency)
            grid.set_cell(row, 1, norm_freq(u10_to_mhz((start + k * step) / 3)));
        if (form.use_tag)
            put(row, ColumnKind::Name, series ? series->head + std::to_string(series->number + k) : tag);
        if (form.use_tone) {
            // Each line takes the list entry k places after the chosen tone, and the count wraps
            // from the end of the list back to its first entry after "Search".
            if (form.tone_increase && tone_at < tones.size())
                put(row, ColumnKind::Tone,
                    std::string(tones[(tone_at + static_cast<std::size_t>(k)) % tones.size()]));
            else
                put(row, ColumnKind::Tone, form.tone);
        }
        if (form.use_lockout)
            put(row, ColumnKind::LockOut, form.lockout);
        if (form.use_tone_lockout)
            put(row, ColumnKind::ToneLockOut, form.tone_lockout);
        if (form.use_attenuator)
            put(row, ColumnKind::Attenuator, form.attenuator);
        if (form.use_mode)
            put(row, ColumnKind::Mode, form.mode);
    }
}

} // namespace kyn
