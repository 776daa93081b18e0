/*
 * Reads and writes the text rules of the files: numbers taken from the front of a text,
 * comma-separated items with optional double quotes, record lines built so those item rules read
 * them back unchanged, line splitting, and Windows-1252 to UTF-8 conversion. split_lines,
 * ItemReader::line and line_break all share one rule for where a line ends. record_line replaces
 * the same two characters as stored_value. ItemReader keeps one position that item and line both
 * advance, so calls to them can be mixed in any order.
 */
#include "core/text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <climits>
#include <cstring>

namespace kyn {

namespace {
// Only space and tab count as blanks, never CR or LF, so skipping blanks never crosses a line end.
bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
} // namespace

double leading_value(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // The value is built digit by digit in a double, so a very long digit run grows toward
    // infinity instead of wrapping. An exponent is not read, so "1e5" gives 1. " -12.5kg" gives
    // -12.5, "-.5" gives -0.5, and "-" or "abc" give 0 because no digit set `any`.
    double value = 0;
    bool any = false;
    while (i < text.size() && is_digit(text[i])) {
        value = value * 10 + (text[i] - '0');
        any = true;
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        double scale = 0.1;
        while (i < text.size() && is_digit(text[i])) {
            value += (text[i] - '0') * scale;
            scale /= 10;
            any = true;
            ++i;
        }
    }
    if (!any)
        return 0;
    return negative ? -value : value;
}

int leading_int(std::string_view text)
{
    // Truncation comes before the clamp, so -3.9 gives -3, and a value beyond the int range,
    // infinity included, gives INT_MAX or INT_MIN instead of an undefined conversion.
    double v = std::trunc(leading_value(text));
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

// Follows the start of leading_value: true for "+7", " .5" and "-.5", false for "-", "." and
// "+-5", since at most one sign and one point may come before the digit.
bool starts_with_number(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    if (i < text.size() && text[i] == '.')
        ++i;
    return i < text.size() && is_digit(text[i]);
}

std::string stored_value(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c == ',' || c == '"')
            c = '_';
    return out;
}

std::string record_line(std::string_view tag, std::span<const std::string> values)
{
    // Each value adds its length plus three characters (a comma and two quotes), so the appends
    // below never reallocate.
    std::size_t size = tag.size();
    for (const auto& v : values)
        size += v.size() + 3;
    std::string line;
    line.reserve(size);
    line += tag;
    for (const auto& v : values) {
        line += ",\"";
        const std::size_t start = line.size();
        line += v;
        // Only the bytes just appended are scanned, applying the stored_value rule in place: tag
        // CHN with {"a,b", "7"} gives CHN,"a_b","7".
        for (std::size_t i = start; i < line.size(); ++i)
            if (line[i] == ',' || line[i] == '"')
                line[i] = '_';
        line += '"';
    }
    return line;
}

std::vector<std::string> split_items(std::string_view line)
{
    ItemReader reader { std::string(line) };
    std::vector<std::string> items;
    items.reserve(static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1);
    while (!reader.at_end())
        items.push_back(reader.item());
    // The reader reaches the end after consuming a final comma, so the empty item after it is
    // added here: "a,b," gives three items and "" gives none.
    if (!line.empty() && line.back() == ',')
        items.emplace_back();
    return items;
}

// Files are CR LF text of tens of megabytes, so the search runs on memchr rather than byte
// by byte.
std::size_t line_break(std::string_view text, std::size_t pos)
{
    if (pos >= text.size())
        return std::string_view::npos;
    const char* begin = text.data() + pos;
    const std::size_t size = text.size() - pos;
    const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', size));
    const std::size_t lf_at = lf ? static_cast<std::size_t>(lf - begin) : size;
    // The CR search covers only the bytes before the first LF, so the earliest break is found with
    // at most two scans. For "ab\r\ncd" from 0, LF is at 3 and CR at 2, giving 2.
    const auto* cr = static_cast<const char*>(std::memchr(begin, '\r', lf_at));
    const std::size_t end = cr ? static_cast<std::size_t>(cr - begin) : lf_at;
    // With neither byte found, end equals the remaining size, so the last line of a text without a
    // final break gives npos.
    return end == size ? std::string_view::npos : pos + end;
}

std::vector<std::string> split_lines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = line_break(text, 0); i != std::string_view::npos; i = line_break(text, start)) {
        lines.emplace_back(text.substr(start, i - start));
        // A CR LF pair is one break, so its LF is skipped with the CR. A lone CR or LF is one
        // break each: "a\n\nb" gives "a", "", "b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Only text after the last break makes a line, so a final break adds no empty line and an
    // empty text gives no lines.
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

ItemReader::ItemReader(std::string text)
    : m_text(std::move(text))
{
}

// Consumes at most one CR and then one LF, so CR LF, CR and LF each count as one line end, while
// LF CR counts as two.
void ItemReader::skip_line_end()
{
    if (m_pos < m_text.size() && m_text[m_pos] == '\r')
        ++m_pos;
    if (m_pos < m_text.size() && m_text[m_pos] == '\n')
        ++m_pos;
}

// An item also ends at a line end, which is consumed like a comma, so after a short line the next
// call reads on from the next line.
std::string ItemReader::item()
{
    while (m_pos < m_text.size() && is_blank(m_text[m_pos]))
        ++m_pos;
    std::string value;
    if (m_pos < m_text.size() && m_text[m_pos] == '"') {
        // A quoted value runs to the next quote or line end, so a comma inside quotes stays in the
        // value and an unclosed quote stops at the line end.
        const std::size_t start = ++m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != '"' && m_text[m_pos] != '\r' && m_text[m_pos] != '\n')
            ++m_pos;
        value.assign(m_text, start, m_pos - start);
        if (m_pos < m_text.size() && m_text[m_pos] == '"')
            ++m_pos;
        // Anything between the closing quote and the separator is dropped.
        while (m_pos < m_text.size() && m_text[m_pos] != ',' && m_text[m_pos] != '\r' && m_text[m_pos] != '\n')
            ++m_pos;
    } else {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != ',' && m_text[m_pos] != '\r' && m_text[m_pos] != '\n')
            ++m_pos;
        value.assign(m_text, start, m_pos - start);
        // Only unquoted values lose their trailing blanks.
        while (!value.empty() && is_blank(value.back()))
            value.pop_back();
    }
    if (m_pos < m_text.size() && m_text[m_pos] == ',')
        ++m_pos;
    else
        skip_line_end();
    return value;
}

std::string ItemReader::line()
{
    const std::size_t start = m_pos;
    // line_break gives npos on a last line without a break, and the min turns that into the text's
    // end.
    m_pos = std::min(line_break(m_text, m_pos), m_text.size());
    std::string result = m_text.substr(start, m_pos - start);
    skip_line_end();
    return result;
}

std::string replace_all(std::string text, std::string_view from, std::string_view to)
{
    // An empty pattern would match at every position and never end the loop.
    if (from.empty())
        return text;
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // The search resumes after the inserted text, so a replacement containing the pattern is
        // not replaced again: "a" to "aa" in "aa" gives "aaaa".
        pos += to.size();
    }
    return text;
}

std::string trimmed(std::string_view text)
{
    std::size_t b = 0, e = text.size();
    while (b < e && is_blank(text[b]))
        ++b;
    while (e > b && is_blank(text[e - 1]))
        --e;
    return std::string(text.substr(b, e - b));
}

std::string to_upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string to_lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool contains_nocase(std::string_view text, std::string_view part)
{
    // An empty part is found at position 0, so every text contains it.
    return to_lower(text).find(to_lower(part)) != std::string::npos;
}

namespace {
// Code points of Windows-1252 bytes 0x80..0x9F; 0 where the code page has no character.
constexpr std::array<char32_t, 32> kHigh = { 0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
    0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178 };

// Writes one to three bytes, so it covers code points below 0x10000. For example, 0xE9 becomes
// 0xC3 0xA9.
void append_utf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
} // namespace

std::string cp1252_to_utf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto b = static_cast<unsigned char>(ch);
        // Only bytes 0x80..0x9F go through the table. Every other byte equals its Unicode code
        // point, and an empty table slot becomes "?".
        if (b >= 0x80 && b <= 0x9F)
            append_utf8(out, kHigh[b - 0x80] ? kHigh[b - 0x80] : U'?');
        else
            append_utf8(out, b);
    }
    return out;
}

std::string utf8_to_cp1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        char32_t cp = 0;
        std::size_t len = 1;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0 && i + 1 < text.size()) {
            cp = ((b & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
            len = 2;
        } else if ((b & 0xF0) == 0xE0 && i + 2 < text.size()) {
            cp = ((b & 0x0F) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6)
                | (static_cast<unsigned char>(text[i + 2]) & 0x3F);
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            cp = U'?';
            len = 4;
        } else {
            cp = U'?';
        }
        i += len;
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        // A code point at position i of kHigh becomes byte 0x80 + i. One that is absent,
        // U+0080..U+009F included, becomes "?".
        auto it = std::find(kHigh.begin(), kHigh.end(), cp);
        out += it != kHigh.end() && cp != 0 ? static_cast<char>(0x80 + (it - kHigh.begin())) : '?';
    }
    return out;
}

} // namespace kyn
