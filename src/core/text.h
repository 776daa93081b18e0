#pragma once
// Text rules shared by every file and table of the system: the leading-number rule,
// the quoted-field item reader, record lines, and the Windows-1252 text of the files.
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kyn {

/// Reads the number at the start of a text: blanks are skipped, then an optional sign,
/// digits and one decimal point; reading stops at the first character that cannot
/// continue the number. A text without a number reads as 0.
double leading_value(std::string_view text);

/// The leading number cut to a whole number (towards zero), clamped to the int range.
int leading_int(std::string_view text);

/// True when the text, after leading blanks, starts with a digit (or a sign or "."
/// followed by a digit).
bool starts_with_number(std::string_view text);

/// A value as it may be stored: every "," and double quote becomes "_", so that a
/// record line can always be read back item by item.
std::string stored_value(std::string_view text);

/// A record line: the bare tag, a comma, then each value between double quotes,
/// separated by commas, nothing after the last quote. Values are passed through
/// `stored_value`.
std::string record_line(std::string_view tag, std::span<const std::string> values);
inline std::string record_line(std::string_view tag, std::initializer_list<std::string> values)
{
    return record_line(tag, std::span(values.begin(), values.size()));
}

/// Splits one line into items with the quoted-field rules (comma outside quotes ends
/// an item, surrounding quotes are removed).
std::vector<std::string> split_items(std::string_view line);

/// Splits a text into lines; CR LF, LF and a lone CR all end a line. A final line end
/// does not make an extra empty line.
std::vector<std::string> split_lines(std::string_view text);
/// Where the line that starts at `pos` ends: its first CR or LF, npos when none.
std::size_t line_break(std::string_view text, std::size_t pos);

/// Reads items and lines from a text the way the files are read: an item ends at a
/// comma outside quotes or at a line end, so a short line does not stop the count;
/// `line` returns the rest of the current line, or the next whole line.
class ItemReader {
public:
    explicit ItemReader(std::string text);

    /// The next item; "" at the end of the text.
    std::string item();
    /// The rest of the current line (or the next line when at a line start).
    std::string line();
    /// True when nothing is left to read.
    bool at_end() const { return m_pos >= m_text.size(); }

private:
    void skip_line_end();
    std::string m_text;
    std::size_t m_pos = 0;
};

/// Replaces every occurrence of `from` in `text` by `to`.
std::string replace_all(std::string text, std::string_view from, std::string_view to);

/// Blanks and tabs removed from both ends.
std::string trimmed(std::string_view text);

/// ASCII upper and lower case.
std::string to_upper(std::string_view text);
std::string to_lower(std::string_view text);

/// True when `text` contains `part`, ignoring ASCII case.
bool contains_nocase(std::string_view text, std::string_view part);

/// A whole number written as plain decimal text.
inline std::string num(long long value) { return std::to_string(value); }

/// Windows-1252 bytes to UTF-8 and back; a character with no Windows-1252 form
/// becomes "?".
std::string cp1252_to_utf8(std::string_view text);
std::string utf8_to_cp1252(std::string_view text);

} // namespace kyn
