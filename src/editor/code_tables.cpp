/*
 * Turns typed or imported text into the canonical text of the tables in code_tables.h, with no
 * shared state. Frequencies go through a fixed chain: filter the digits, clamp into a received
 * band, fix the width with format_freq, restore a cut fifth decimal, then test the rasters exactly
 * in 10 Hz integer units and move off-raster values down to 5 kHz. Tones take the nearest table
 * entry. IDs go to the rule chosen by the system type's id_rule. The helpers in the unnamed
 * namespace do decimal arithmetic on integers so that the raster and nearness tests never depend
 * on floating-point rounding.
 */
#include "editor/code_tables.h"

#include "core/text.h"

#include <algorithm>
#include <cstdint>

namespace kyn {

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}
bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}
bool starts_with_i(std::string_view text)
{
    return !text.empty() && (text[0] == 'i' || text[0] == 'I');
}

// Values past this are out of every range the rules test, so reading saturates here
// instead of overflowing on a long run of digits.
constexpr std::int64_t kSaturate = 1'000'000'000;

// A decimal number read with the leading-number rule (blanks, sign, digits, one ".",
// digits), held exactly as an integer count of 10^-decimals units. Digits past the
// last kept decimal are cut.
struct Fixed {
    std::int64_t units = 0;
    bool negative = false;
};

// Returns the count of 10^-decimals units. For "151.8125" with 5 decimals, whole is 151 and frac
// is 8125 padded to 81250, giving 15181250. The frac digits kept never exceed `decimals`, so frac
// stays below scale.
Fixed read_fixed(std::string_view text, int decimals)
{
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i]))
        ++i;
    Fixed out;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        out.negative = text[i] == '-';
        ++i;
    }
    std::int64_t whole = 0;
    while (i < text.size() && is_digit(text[i])) {
        whole = std::min<std::int64_t>(whole * 10 + (text[i] - '0'), kSaturate);
        ++i;
    }
    std::int64_t frac = 0;
    int kept = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && is_digit(text[i])) {
            if (kept < decimals) {
                frac = frac * 10 + (text[i] - '0');
                ++kept;
            }
            ++i;
        }
    }
    std::int64_t scale = 1;
    for (int k = 0; k < decimals; ++k)
        scale *= 10;
    // Short fractions are scaled up to full width: "151.8" with 5 decimals gives frac 80000, not
    // 8.
    for (; kept < decimals; ++kept)
        frac *= 10;
    out.units = whole * scale + frac;
    // A "-0" reads as plain zero, so a caller negating the units never sees a negative zero case.
    if (out.units == 0)
        out.negative = false;
    return out;
}

// The whole-MHz part of a text that holds only digits and "." (0 without digits).
std::int64_t whole_part(std::string_view text)
{
    return read_fixed(text, 0).units;
}

// Rounds n/d for non-negative n, with a tie going to the even quotient: 15 / 10 gives 2, and 25 /
// 10 also gives 2.
std::int64_t round_half_even(std::int64_t n, std::int64_t d)
{
    std::int64_t q = n / d;
    std::int64_t r = n % d;
    if (2 * r > d || (2 * r == d && q % 2 != 0))
        ++q;
    return q;
}

std::int64_t floor_mod(std::int64_t a, std::int64_t m)
{
    // C++ % keeps the sign of a; adding m brings a negative remainder into 0..m-1.
    std::int64_t r = a % m;
    return r < 0 ? r + m : r;
}

// The raster test on a value in 10 Hz units: 6.25 kHz (which holds 12.5 kHz), 7.5 kHz,
// 5 kHz, and the 7.5 kHz raster shifted by 5 kHz that the 150.81..154.6275 MHz band uses.
struct RasterHits {
    bool r625;
    bool r750;
    bool r500;
    bool r750_shifted;
};

RasterHits raster_hits(std::int64_t u10)
{
    // In 100 Hz units, 75 is 7.5 kHz and 50 is 5 kHz. The 6.25 kHz test stays in 10 Hz units (625)
    // because it needs the finer grid. Example: 151.8125 MHz is 15181250, which is 625 × 24290, so
    // r625 holds.
    std::int64_t u100 = round_half_even(u10, 10);
    return { u10 % 625 == 0, u100 % 75 == 0, u100 % 50 == 0, floor_mod(u100 - 50, 75) == 0 };
}

// A value in 10 Hz units moved down onto the 5 kHz raster, as decimal MHz text.
std::string down_to_5khz(std::int64_t u10)
{
    // The division truncates to 100 Hz, and the remainder mod 50 is dropped. For 151.813 MHz
    // (15181300), u100 becomes 1518100 and the text becomes "151.8100".
    std::int64_t u100 = u10 / 10;
    u100 -= u100 % 50;
    std::string frac = std::to_string(u100 % 10000);
    return std::to_string(u100 / 10000) + "." + std::string(4 - frac.size(), '0') + frac;
}

// The decimals of a formatted frequency, from the 1-based decimal `first`, `count` long;
// "" when the text is shorter.
std::string_view decimals(std::string_view s, std::size_t first, std::size_t count)
{
    // dot + first is the index of the first-th decimal. Short texts give "", so the restore
    // functions then append nothing.
    std::size_t dot = s.find('.');
    if (dot == std::string_view::npos || dot + first + count > s.size())
        return {};
    return s.substr(dot + first, count);
}

// 6.25 kHz channels need a fifth decimal that the four-decimal form cut off.
void restore_625(std::string& s)
{
    // Works on the nine-character form: 151.80625 is cut to "0151.8062", decimals 3..4 are "62",
    // and it becomes "0151.80625" again.
    std::string_view d = decimals(s, 3, 2);
    if (d == "12" || d == "62" || d == "37" || d == "87")
        s += '5';
}

// 8.33 kHz channels repeat their last digit; restore it. True when the value is one.
bool restore_833(std::string& s)
{
    // "0118.0083" has decimals 2..4 of "083" and becomes "0118.00833", so the caller's raster
    // branch accepts it as an 8.33 kHz channel.
    std::string_view d = decimals(s, 2, 3);
    if (d == "083" || d == "333" || d == "583" || d == "833") {
        s += '3';
        return true;
    }
    if (d == "166" || d == "416" || d == "666" || d == "916") {
        s += '6';
        return true;
    }
    return false;
}

std::string pad_left(std::string_view text, std::size_t width, char fill)
{
    std::string out(text);
    if (out.size() < width)
        out.insert(0, width - out.size(), fill);
    return out;
}

// A short individual call ("i" and 1..4 characters) as "i" and five digits; the digits
// above `limit` become "00000". Longer and shorter texts come back unchanged.
std::string pad_individual_call(std::string_view text, double limit)
{
    // "i5" becomes "i00005". A lone "i" and texts of six or more characters are returned as they
    // are.
    if (text.size() < 2 || text.size() > 5)
        return std::string(text);
    std::string digits = pad_left(text.substr(1), 5, '0');
    if (leading_value(digits) > limit)
        digits = "00000";
    return "i" + digits;
}

} // namespace

const SystemType* find_system_type(int number)
{
    if (number < 0 || number >= static_cast<int>(systype_table.size()))
        return nullptr;
    return &systype_table[static_cast<std::size_t>(number)];
}

// Linear search; the first row whose code matches exactly wins.
int system_type_from_code(std::string_view code)
{
    for (const SystemType& type : systype_table)
        if (type.code == code)
            return type.number;
    return -1;
}

std::string_view tone_text(int number)
{
    if (number < 0 || number >= kToneCodeCount)
        return {};
    return tone_codes[static_cast<std::size_t>(number)];
}

// Empty text returns early and the loop starts at 1, so none of the table's "" slots is ever
// matched.
int tone_number(std::string_view text)
{
    if (text.empty())
        return 0;
    for (std::size_t i = 1; i < tone_codes.size(); ++i)
        if (tone_codes[i] == text)
            return static_cast<int>(i);
    return -1;
}

std::span<const std::string_view> mode_list(SystemKind kind)
{
    if (kind == SystemKind::Race)
        return mode_list_race;
    return mode_list_conventional;
}

bool in_list(std::span<const std::string_view> list, std::string_view text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

std::string_view next_in_list(std::span<const std::string_view> list, std::string_view current)
{
    if (list.empty())
        return {};
    // A text that is the last entry, or not in the list, wraps to the front: on_off_list with "On"
    // gives "Off".
    auto it = std::find(list.begin(), list.end(), current);
    if (it == list.end() || ++it == list.end())
        return list.front();
    return *it;
}

// "151.8125" has its point at position 4, so one zero is inserted to reach position 5. It is then
// kept at width + 1 = 9 characters, "0151.8125". An empty text gives "0000.0000".
std::string format_freq(std::string_view text, int width, int dot)
{
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '0'))
        ++start;
    std::string s(text.substr(start));
    if (s.find('.') == std::string::npos)
        s += '.';
    int dot_pos = static_cast<int>(s.find('.')) + 1;
    if (dot > dot_pos)
        s.insert(0, static_cast<std::size_t>(dot - dot_pos), '0');
    std::size_t length = static_cast<std::size_t>(std::max(width, 0)) + 1;
    if (s.size() < length)
        s.append(length - s.size(), '0');
    // Cuts any decimals past the width; a fifth decimal added by restore_625 or restore_833 is
    // dropped here again.
    s.resize(length);
    return s;
}

FreqResult norm_freq_result(std::string_view text)
{
    if (text.empty())
        return {};

    // Digits and the first decimal point (a comma counts as one); a second point ends
    // the number, as the leading-number rule reads it.
    std::string value;
    bool seen_dot = false;
    for (char c : text) {
        if (c == ',')
            c = '.';
        if (is_digit(c)) {
            value += c;
        } else if (c == '.') {
            if (seen_dot)
                break;
            seen_dot = true;
            value += c;
        }
    }

    // The bands this scanner receives; a value in a gap takes the top of the band below.
    if (whole_part(value) < 25)
        value = "25";
    std::int64_t w = whole_part(value);
    if (w > 88 && w < 108)
        value = "87.9";
    w = whole_part(value);
    if (w > 174 && w < 216)
        value = "174";
    w = whole_part(value);
    if (w > 225 && w < 400)
        value = "224";
    w = whole_part(value);
    if (w > 512 && w < 806)
        value = "512";
    w = whole_part(value);
    if (w > 960 && w < 1240)
        value = "960";
    if (whole_part(value) > 1300)
        value = "1300";

    std::string s = format_freq(value, 8, 5);
    restore_625(s);
    bool marked_833 = restore_833(s);

    // Reads the five-decimal text in 10 Hz units. The restored fifth decimal matters only here:
    // 151.80625 gives 15180625 = 625 × 24289, so it is on the raster.
    std::int64_t u10 = read_fixed(s, 5).units;
    RasterHits hit = raster_hits(u10);
    bool on_raster;
    // These bounds are 150.81 and 154.6275 MHz in 10 Hz units. The shifted 7.5 kHz raster counts
    // only inside them, and an 8.33 kHz match counts only outside them.
    if (u10 < 15'081'000 || u10 > 15'462'750)
        on_raster = hit.r625 || hit.r750 || hit.r500 || marked_833;
    else
        on_raster = hit.r625 || hit.r750 || hit.r500 || hit.r750_shifted;

    FreqResult result;
    result.text = format_freq(on_raster ? s : down_to_5khz(u10), 8, 5);
    result.is_833 = on_raster && marked_833;
    // Values are at least 25 MHz, so at most two leading zeros exist: "0025.0000" becomes
    // "25.0000" and "0151.8062" becomes "151.8062".
    if (result.text.starts_with("00"))
        result.text.erase(0, 2);
    if (result.text.starts_with("0"))
        result.text.erase(0, 1);
    return result;
}

std::string norm_freq(std::string_view text)
{
    return norm_freq_result(text).text;
}

std::string norm_trunkfreq(std::string_view text)
{
    // Only the leading number counts; whatever follows it is ignored.
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i]))
        ++i;
    // Unlike norm_freq, a comma ends the number here. A minus sign forces the lower limit.
    bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t begin = i;
    while (i < text.size() && is_digit(text[i]))
        ++i;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && is_digit(text[i]))
            ++i;
    }
    std::string value(text.substr(begin, i - begin));

    std::int64_t w = whole_part(value);
    if (negative || w < 136)
        value = "136";
    else if (w > 956)
        value = "956";

    std::string s = format_freq(value, 8, 5);
    restore_625(s);
    std::int64_t u10 = read_fixed(s, 5).units;
    RasterHits hit = raster_hits(u10);
    bool on_raster = hit.r625 || hit.r750 || hit.r500 || hit.r750_shifted;
    // No band gaps and no 8.33 kHz test apply here. The shifted raster counts at every frequency,
    // and the leading zeros are kept.
    return format_freq(on_raster ? s : down_to_5khz(u10), 8, 5);
}

std::string versub(std::string_view text)
{
    if (text.find('.') == std::string_view::npos) {
        // A DCS code: codes are compared as decimal numbers.
        Fixed typed = read_fixed(text, 0);
        std::int64_t v = typed.negative ? -typed.units : typed.units;
        std::string_view best = dcs_list.front();
        for (std::string_view code : dcs_list) {
            std::int64_t c = read_fixed(code, 0).units;
            if (c == v)
                return std::string(code);
            if (c < v)
                best = code;
        }
        return std::string(best);
    }

    // A CTCSS tone, compared in 0.000001 Hz units so nearness is exact.
    constexpr int kDecimals = 6;
    Fixed typed = read_fixed(text, kDecimals);
    std::int64_t v = typed.negative ? -typed.units : typed.units;
    // Index 0 ("0") is skipped, and anything at or below 67.0 gives 67.0.
    std::int64_t lower = read_fixed(ctcss_list[1], kDecimals).units;
    if (v <= lower)
        return std::string(ctcss_list[1]);
    for (std::size_t i = 2; i < ctcss_list.size(); ++i) {
        std::int64_t upper = read_fixed(ctcss_list[i], kDecimals).units;
        if (v <= upper)
            return std::string(v - lower <= upper - v ? ctcss_list[i - 1] : ctcss_list[i]);
        lower = upper;
    }
    return std::string(ctcss_list.back());
}

std::string verid(std::string_view text, int type)
{
    const SystemType* row = find_system_type(type);
    if (row == nullptr)
        return {};
    switch (row->id_rule) {
    case IdRule::Mot1:
        return check_id_mot1(text);
    case IdRule::Mot2:
        return check_id_mot2(text);
    case IdRule::Edacs:
        return check_id_edacs(text);
    case IdRule::Ltr:
        return check_id_ltr(text);
    case IdRule::None:
        break;
    }
    return {};
}

std::string check_id_mot1(std::string_view text)
{
    // Other texts pass through untrimmed.
    if (leading_value(text) > 65536)
        return "0";
    if (starts_with_i(text))
        return pad_individual_call(text, 65536);
    return std::string(text);
}

std::string check_id_mot2(std::string_view text)
{
    double v = leading_value(text);
    // 700000..765535 is the range of the 7nnnnn individual-call form, so it is kept; the values
    // between 65536 and 699999, and above 765535, give "0".
    if ((v > 65535 && v < 700000) || v > 765535)
        return "0";
    std::string s = trimmed(text);
    // Keeps only the last six characters.
    if (s.size() > 6)
        s.erase(0, s.size() - 6);
    if (!starts_with_i(s))
        return s;
    if (s.size() >= 2 && s.size() <= 5) {
        std::string digits = pad_left(std::string_view(s).substr(1), 5, '0');
        if (leading_value(digits) > 65535)
            digits = "00000";
        return "7" + digits;
    }
    // A six-character "i" text, such as "i12345", has its "i" replaced and becomes "712345".
    if (s.size() == 6)
        s[0] = '7';
    return s;
}

std::string check_id_edacs(std::string_view text)
{
    if (starts_with_i(text))
        return pad_individual_call(text, 16383);

    std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        double v = leading_value(text);
        // A plain number of 0 or above 2047 gives "0".
        if (v == 0 || v > 2047)
            return "0";
        return std::string(text);
    }

    // Agency-fleet-subfleet: bring the "-" to the third place, then clamp each part.
    std::string s(text);
    // The dash's 1-based position decides the padding: "5-3" becomes "05-3", then "05-03" after
    // the fleet is padded below. A dash past the fourth place gives "".
    switch (dash + 1) {
    case 1:
        s.insert(0, "00");
        break;
    case 2:
        s.insert(0, "0");
        break;
    case 3:
        break;
    case 4:
        s.erase(0, 1);
        break;
    default:
        return {};
    }
    if (leading_value(s.substr(0, 2)) > 15)
        s.replace(0, 2, "15");
    if (s.size() > 6)
        s.resize(6);
    if (s.size() == 4)
        s.insert(3, "0");
    if (s.size() >= 5 && leading_value(s.substr(3, 2)) > 15)
        s.replace(3, 2, "15");
    if (s.size() >= 6 && leading_value(s.substr(5, 1)) > 7)
        s[5] = '7';
    // For example "----" is padded to "00----", which holds no digits and is returned as "".
    if (s == "00----")
        return {};
    return s;
}

std::string check_id_ltr(std::string_view text)
{
    if (text.find('-') != std::string_view::npos || text.empty())
        return std::string(text);
    static constexpr std::array<std::string_view, 6> kPad { "", "00100", "0010", "001", "00", "0" };
    std::string_view head = text.substr(0, 6);
    // kPad is indexed by length: "5" gets "00100" and becomes "001005". Texts longer than six
    // characters are cut to their first six.
    std::string s = std::string(head.size() < 6 ? kPad[head.size()] : "") + std::string(head);

    // Area, home tens digit, home and user are clamped in turn: "399999" goes to "199999", then
    // "129999", then "120999", then "120254".
    if (leading_value(s.substr(0, 1)) > 1)
        s[0] = '1';
    if (leading_value(s.substr(1, 1)) > 2)
        s[1] = '2';
    double home = leading_value(s.substr(1, 2));
    if (home < 1)
        s.replace(1, 2, "01");
    else if (home > 20)
        s.replace(1, 2, "20");
    if (leading_value(s.substr(3, 3)) > 254)
        s.replace(3, 3, "254");
    return s;
}

std::string clean_text(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Comma and quote are tested before the range check, since both lie inside 32..122 and
        // would otherwise be kept.
        if (c == ',' || c == '"') {
            out += '_';
            continue;
        }
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte <= 122)
            out += c;
    }
    return out;
}

std::string clean_id(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (is_digit(c) || c == '-' || c == '.' || c == 'I' || c == 'i')
            out += c;
    return out;
}

std::string status_comment(std::string_view id, int type)
{
    if (!is_motorola_type2(type))
        return {};
    // The status is the low four bits (value % 16). For 16001 this gives 1, and the result is
    // "16000+1=All TalkGroup".
    int value = leading_int(id);
    if (value <= 0)
        return {};
    int status = value % 16;
    if (status == 0)
        return {};
    return num(value - status) + "+" + num(status) + "="
        + std::string(tgstatus_names[static_cast<std::size_t>(status)]);
}

} // namespace kyn
