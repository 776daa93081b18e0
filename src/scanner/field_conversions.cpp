/*
 * Converts between the work file's text values and the scanner's command fields. Paired *_code and
 * *_text or *_from_code functions map each value in one direction. channel_fields and
 * talkgroup_fields build command fields from work-file rows, while channel_values and
 * talkgroup_values turn scanner replies back into rows. channel_step picks a channel's step from
 * its frequency through kStepBands, and the system and group functions clamp or re-encode stored
 * record values into the ranges the scanner takes.
 */
#include "scanner/field_conversions.h"

#include "core/text.h"
#include "editor/code_tables.h"
#include "scanner/link.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kyn::scanner::conv {
namespace {

// step_code and step_text search this table in opposite directions, so "12.5" becomes "1250" and
// back.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kSteps { {
    { "5.0", "500" },
    { "6.25", "625" },
    { "7.5", "750" },
    { "8.33", "833" },
    { "10.0", "1000" },
    { "12.5", "1250" },
    { "15.0", "1500" },
    { "20.0", "2000" },
    { "25.0", "2500" },
    { "50.0", "5000" },
    { "100.0", "10000" },
} };

bool all_digits(std::string_view text)
{
    // Empty text does not count as digits.
    return !text.empty()
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// "1".."9": an alert tone number as the scanner gives it.
bool is_alert_tone(std::string_view text)
{
    return text.size() == 1 && text[0] >= '1' && text[0] <= '9';
}

// An index out of range reads a static empty string, so the returned reference stays valid after
// the call.
const std::string& at(const std::vector<std::string>& values, std::size_t i)
{
    static const std::string empty;
    return i < values.size() ? values[i] : empty;
}

std::string first(std::string_view text, std::size_t n)
{
    return std::string(text.substr(0, n));
}

/// A frequency band of the step rule: low <= n < high in 100 Hz units, the grid its
/// channels sit on, and the tests that pick a step for a channel off that grid.
struct StepBand {
    long long low;
    long long high;
    long long grid;
    std::string_view tests;
};

// The bands ascend without overlapping, so at most one applies to a channel. Tests run in the
// order of `tests`, and a later test that holds overwrites the step an earlier one set.
constexpr std::array<StepBand, 13> kStepBands { {
    { 250000, 280000, 50, "ABD" },
    { 280000, 297000, 200, "ABCD" },
    { 297000, 500000, 100, "ABCD" },
    { 500000, 540000, 200, "ABCD" },
    { 1080000, 1370000, 250, "ABCDE" },
    { 1370000, 1440000, 125, "ABCE" },
    { 1440000, 1480000, 50, "ABD" },
    { 1480000, 1508000, 125, "ABCE" },
    { 1508000, 1620000, 50, "ABD" },
    { 1620000, 1740000, 125, "ABCE" },
    { 2160000, 2250000, 200, "ABCD" },
    { 4000000, 9560000, 125, "ABCE" },
    { 12400000, 13000000, 250, "ABCED" },
} };

} // namespace

std::string freq_code(std::string_view text)
{
    // A zero or non-numeric leading value gives "", and channel_fields then returns nothing.
    if (!(leading_value(text) != 0))
        return {};
    std::string t = format_freq(text, 8, 5);
    // For a formatted text such as "0162.5500" this keeps four characters before the dot and four
    // after it, giving "01625500".
    return t.substr(0, 4) + t.substr(5, 4);
}

std::string freq_text(std::string_view code)
{
    if (code.empty())
        return {};
    // "01625500" becomes "0162.5500"; a code of four characters or fewer gets a dot with nothing
    // after it.
    return first(code, 4) + "." + std::string(code.substr(std::min<std::size_t>(4, code.size()), 4));
}

std::string step_code(std::string_view text)
{
    for (const auto& [step, code] : kSteps)
        if (text == step)
            return std::string(code);
    return "0"; // "Auto", "AUTO" and anything unknown
}

std::string step_text(std::string_view code)
{
    if (code == "0")
        return "Auto";
    for (const auto& [step, step_code] : kSteps)
        if (code == step_code)
            return std::string(step);
    // An unknown code is shown as it came.
    return std::string(code);
}

std::string mode_code(std::string_view text)
{
    // Only these three modes pass; anything else, "Auto" included, is sent as "AUTO".
    if (text == "FM" || text == "NFM" || text == "AM")
        return std::string(text);
    return "AUTO";
}

std::string mode_text(std::string_view code)
{
    return code == "AUTO" ? "Auto" : std::string(code);
}

std::string tone_code(std::string_view text)
{
    int number = tone_number(text);
    return number > 0 ? std::to_string(number) : std::string();
}

std::string tone_from_code(std::string_view code)
{
    // Only one to three digits are looked up; anything else gives an empty tone.
    if (!all_digits(code) || code.size() > 3)
        return {};
    return std::string(tone_text(leading_int(code)));
}

std::string switch_code(std::string_view text)
{
    // Only exactly "On" is "1"; any other text, "ON" included, is "0".
    return text == "On" ? "1" : "0";
}

std::string switch_text(std::string_view code)
{
    if (code == "0")
        return "Off";
    if (code == "1")
        return "On";
    return std::string(code);
}

std::string alert_code(std::string_view text)
{
    // "On" sends "1", a tone "1".."9" is kept, anything else sends "0".
    if (text == "On")
        return "1";
    if (is_alert_tone(text))
        return std::string(text);
    return "0";
}

std::string alert_text(std::string_view code)
{
    return code == "0" ? "Off" : std::string(code);
}

std::string priority_code(std::string_view text)
{
    return text == "On" || text == "Pri" || text == "PRI" ? "1" : "0";
}

std::string priority_text(std::string_view code)
{
    // Priority off shows as an empty cell, not "Off".
    if (code == "0")
        return {};
    if (code == "1")
        return "PRI";
    return std::string(code);
}

std::string talkgroup_alert_code(std::string_view text)
{
    if (text == "Off")
        return "0";
    // Unlike alert_code, any text other than "Off" or a tone number sends "1".
    if (is_alert_tone(text))
        return std::string(text);
    return "1";
}

std::string alert_level_text(std::string_view code)
{
    return code == "0" ? "Auto" : std::string(code);
}

std::string channel_step(std::string_view freq, std::string_view step_code)
{
    std::string t = format_freq(freq, 8, 5);
    auto dot = t.find('.');
    // Whole 100 Hz units: the text has exactly four decimals, so no rounding is needed.
    long long n
        = static_cast<long long>(leading_int(t.substr(0, dot))) * 10000 + leading_int(t.substr(dot + 1, 4));
    // m counts 10 Hz units, so test A holds for multiples of 6250 Hz.
    long long m = n * 10;

    std::string s(step_code);
    // The third and fourth decimals; "12", "62", "37" or "87" start the step at "625".
    std::string decimals34 = t.substr(dot + 3, 2);
    if (decimals34 == "12" || decimals34 == "62" || decimals34 == "37" || decimals34 == "87")
        s = "625";
    // Within this range a value 50 above a multiple of 75 starts at "750"; the band tests below
    // may still overwrite it.
    if (n > 1508100 && n < 1547000 && (n - 50) % 75 == 0)
        s = "750";

    for (const StepBand& band : kStepBands) {
        // A channel on its band's grid keeps the step found so far. Example n = 1500050: band
        // 1480000..1508000, grid 125, remainder 50; A fails (15000500 % 625 = 500), B fails, C
        // holds, E fails, so "500".
        if (n < band.low || n >= band.high || n % band.grid == 0)
            continue;
        for (char test : band.tests) {
            switch (test) {
            case 'A':
                if (m % 625 == 0)
                    s = "625";
                break;
            case 'B':
                if (n % 75 == 0)
                    s = "750";
                break;
            case 'C':
                if (n % 50 == 0)
                    s = "500";
                break;
            case 'D':
                if (n % 125 == 0)
                    s = "1250";
                break;
            case 'E':
                if (n % 100 == 0)
                    s = "1000";
                break;
            }
        }
    }
    return s;
}

std::optional<std::vector<std::string>> channel_fields(const std::vector<std::string>& v)
{
    // Fewer than twelve cells or a zero frequency give nothing.
    if (v.size() < 12)
        return std::nullopt;
    // The result has ten fields: name, frequency, step, mode, tone, tone lockout, lockout,
    // priority, ATT, alert; alert level and comments are not sent.
    std::string freq = freq_code(v[0]);
    if (freq.empty())
        return std::nullopt;
    // Work-file order: frequency, name, L/Out, tone, tone L/Out, ATT, alert, alert level,
    // step, mode, priority, comments.
    return std::vector<std::string> { v[1], freq, channel_step(v[0], step_code(v[8])), mode_code(v[9]),
        tone_code(v[3]), switch_code(v[4]), switch_code(v[2]), priority_code(v[10]), switch_code(v[5]),
        alert_code(v[6]) };
}

std::vector<std::string> channel_values(std::string_view reply)
{
    auto f = reply_fields(reply);
    // Builds a twelve-cell work-file row from reply fields 2, 1, 7, 5, 6, 9, 10, 3, 4 and 8; alert
    // level and comments stay empty, and a missing field reads "".
    return { freq_text(at(f, 2)), at(f, 1), switch_text(at(f, 7)), tone_from_code(at(f, 5)),
        switch_text(at(f, 6)), switch_text(at(f, 9)), alert_text(at(f, 10)), "", step_text(at(f, 3)),
        mode_text(at(f, 4)), priority_text(at(f, 8)), "" };
}

std::optional<std::vector<std::string>> talkgroup_fields(const std::vector<std::string>& v)
{
    // Fewer than seven cells or an ID that cleans to nothing give nothing; the result is name, ID,
    // lockout and alert.
    if (v.size() < 7)
        return std::nullopt;
    std::string id = trimmed(clean_id(v[0]));
    if (id.empty())
        return std::nullopt;
    // Work-file order: ID, name, L/Out, alert, alert level, priority, comments.
    return std::vector<std::string> { clean_text(v[1]), id, switch_code(v[2]), talkgroup_alert_code(v[3]) };
}

std::vector<std::string> talkgroup_values(std::string_view reply)
{
    auto f = reply_fields(reply);
    // Seven cells from reply fields 2, 1, 3, 5 and 6; priority and comments stay empty.
    return { at(f, 2), at(f, 1), switch_text(at(f, 3)), alert_text(at(f, 5)), alert_level_text(at(f, 6)), "",
        "" };
}

std::string clamped(std::string_view text, int max)
{
    // "300" with max 255 gives "255"; a negative leading number gives "0".
    return std::to_string(std::clamp(leading_int(text), 0, max));
}

std::string system_quick_key_code(std::string_view stored, bool race)
{
    const int position = leading_int(stored);
    // Stored keys 1..10 are sent as 0..9, "3" as "2"; a race system or any other number sends ".".
    if (race || position < 1 || position > 10)
        return ".";
    return std::to_string(position - 1);
}

std::string system_quick_key_from_code(std::string_view code)
{
    // The scanner's keys are 0..99; any other number is line noise, read as no key.
    const int key = starts_with_number(code) ? leading_int(code) : -1;
    if (key < 0 || key > 99)
        return "0";
    // Keys 0..99 come back as 1..100, so a stored 10 goes out as "9" and returns as "10".
    return std::to_string(key + 1);
}

std::string system_type_code(std::string_view type_number)
{
    const SystemType* type = find_system_type(leading_int(type_number));
    // An unknown type number falls back to the code of the table's first entry.
    return std::string(type ? type->code : systype_table[0].code);
}

std::vector<std::string> system_fields(const SystemRecord& system)
{
    const auto& p = system.params;
    // A type number of 12 is taken as a race system, which gets no quick key.
    bool race = leading_int(p[param::type]) == 12;
    return { first(p[param::name], 16), system_quick_key_code(p[param::quick_key], race),
        clamped(p[param::hold_time], 255), clamped(p[param::lockout], 1), clamped(p[6], 1), clamped(p[5], 5),
        clamped(p[7], 1), clamped(p[8], 1) };
}

std::string group_quick_key_code(std::string_view stored)
{
    // Keys 1..9 are kept, 10 is sent as "0", and anything else, non-numbers included, as ".".
    int key = starts_with_number(stored) ? leading_int(stored) : 0;
    if (key >= 1 && key <= 9)
        return std::to_string(key);
    if (key == 10)
        return "0";
    return ".";
}

std::string group_quick_key_from_code(std::string_view code)
{
    // "0" reads as key 10, a positive number is kept, and anything else, "." included, is "0".
    if (code == "0")
        return "10";
    int key = starts_with_number(code) ? leading_int(code) : 0;
    return key >= 1 ? std::to_string(key) : "0";
}

std::vector<std::string> group_fields(const GroupRecord& group)
{
    return { first(group[group_field::name], 16), group_quick_key_code(group[group_field::quick_key]),
        clamped(group[group_field::lockout], 1) };
}

std::string group_keys_code(std::string_view keys)
{
    // Every "0" in the key string becomes "2"; no other digit changes.
    return replace_all(std::string(keys), "0", "2");
}

std::string system_status_blocks(std::string_view status)
{
    // Cut to 100 characters and padded with '0', then sent as ten comma-joined blocks of ten, 109
    // characters in all: "11" gives "1100000000" and nine blocks of zeros.
    std::string text(status.substr(0, 100));
    text.resize(100, '0');
    std::string out;
    for (std::size_t i = 0; i < 10; ++i) {
        if (i)
            out += ',';
        out += text.substr(i * 10, 10);
    }
    return out;
}

} // namespace kyn::scanner::conv
