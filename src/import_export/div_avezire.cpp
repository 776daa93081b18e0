/*
 * Picks frequency texts out of pasted text and moves them between two lists before writing them
 * into a group grid. import_text cuts the text at separator characters and keeps, without repeats,
 * each piece that frequency_of_piece accepts, storing them in m_found. select, deselect and the
 * All commands move items between m_found and m_selected. export_to writes m_selected into column
 * 1 from a starting slot. An import empties both lists first, so it discards any earlier choice.
 */
#include "import_export/div_avezire.h"

#include "core/edition_limits.h"
#include "core/text.h"

#include <algorithm>
#include <cctype>

namespace kyn {

namespace {

bool digit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool cuts(char c)
{
    switch (c) {
    case ';':
    case '>':
    case '-':
    case ',':
    case '\t':
    case ' ':
    case '\r':
    case '\n':
        return true;
    default:
        return false;
    }
}

constexpr std::size_t kLongestFrequency = 15;

} // namespace

std::string frequency_of_piece(std::string_view piece)
{
    // Only the first dot is tested; a dot at either end of the piece, or without a digit on each
    // side of it, gives no frequency.
    const std::size_t dot = piece.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == piece.size())
        return {};
    if (!digit(piece[dot - 1]) || !digit(piece[dot + 1]))
        return {};
    const auto non_digits = [](std::string_view part) {
        return static_cast<std::size_t>(
            std::count_if(part.begin(), part.end(), [](char c) { return !digit(c); }));
    };
    // The counts take every non-digit in each part and cut that many characters from the outer
    // ends. This matches the piece when letters only surround the number: in 'Freq151.2500MHz', 4
    // characters are cut in front and 3 behind, which leaves 151.2500.
    const std::size_t before = non_digits(piece.substr(0, dot));
    const std::size_t after = non_digits(piece.substr(dot + 1));
    std::string value(piece.substr(before, piece.size() - before - after));
    // Over-long values are cut to 15 characters before the above-zero check.
    if (value.size() > kLongestFrequency)
        value.resize(kLongestFrequency);
    if (!(leading_value(value) > 0))
        return {};
    return value;
}

void extract_frequencies(std::string_view text, std::vector<std::string>& found)
{
    std::size_t start = 0;
    // The loop runs while start <= size, so the last piece is examined too, including the whole
    // text when it holds no cut. Empty pieces from adjacent cuts fail the dot test and add
    // nothing.
    while (start <= text.size()) {
        std::size_t end = start;
        while (end < text.size() && !cuts(text[end]))
            ++end;
        // The limit is checked before each piece and items are added while the list holds 500 or
        // fewer, so the list can end with 501.
        if (found.size() > kFoundItemsLimit)
            return;
        std::string value = frequency_of_piece(text.substr(start, end - start));
        // Repeats are compared as text, so 151.25 and 151.2500 are both kept.
        if (!value.empty() && std::find(found.begin(), found.end(), value) == found.end())
            found.push_back(std::move(value));
        start = end + 1;
    }
}

void DivAvezire::import_text(std::string_view text)
{
    m_found.clear();
    m_selected.clear();
    // std::min keeps substr in range for text shorter than kCatcherTextLimit.
    extract_frequencies(text.substr(0, std::min(text.size(), kCatcherTextLimit)), m_found);
}

void DivAvezire::select_all()
{
    // Moved items go after those already selected, keeping their found order.
    m_selected.insert(m_selected.end(), m_found.begin(), m_found.end());
    m_found.clear();
}

void DivAvezire::deselect_all()
{
    m_found.insert(m_found.end(), m_selected.begin(), m_selected.end());
    m_selected.clear();
}

namespace {

bool move_item(std::vector<std::string>& from, std::vector<std::string>& to, int index)
{
    // An index outside the list moves nothing and makes the caller return its message.
    if (index < 0 || static_cast<std::size_t>(index) >= from.size())
        return false;
    const auto it = from.begin() + index;
    to.push_back(std::move(*it));
    from.erase(it);
    return true;
}

} // namespace

std::string DivAvezire::select(int index)
{
    // An empty string means the item moved; otherwise the message names the list an item must be
    // picked from.
    return move_item(m_found, m_selected, index) ? std::string() : kSelectLeft;
}

std::string DivAvezire::deselect(int index)
{
    return move_item(m_selected, m_found, index) ? std::string() : kSelectRight;
}

bool DivAvezire::start_key_accepted(char c)
{
    const auto code = static_cast<unsigned char>(c);
    // Codes below 32 and code 127 let control keys such as Backspace through.
    return digit(c) || c == '-' || c == '.' || c == '/' || code < 32 || code == 127;
}

std::string DivAvezire::leave_start(std::string_view text) const
{
    // In a group of 60 channels, a text reading 75 becomes "50", while "0" or "-3" becomes "1".
    // Text inside the range is returned unchanged, not normalised.
    const double value = leading_value(text);
    if (value > m_channels)
        return "50";
    if (value < 1)
        return "1";
    return std::string(text);
}

int DivAvezire::export_to(GroupGrid& grid, std::string_view start) const
{
    // The start is clamped and the count cut to the slots left. For example, start 190 with 20
    // selected writes 11 items, into slots 190 to 200.
    const int first = std::clamp(leading_int(start), 1, kLimits.records);
    const int count = std::min({ static_cast<int>(m_selected.size()), kLimits.records - first + 1 });
    if (count <= 0)
        return 0;
    // The group keeps every slot it had: the frequencies only add slots below them.
    const int last = first + count - 1;
    if (grid.slots() < last)
        grid.set_slots(last);
    for (int i = 0; i < count; ++i)
        grid.set_cell(first + i, 1, m_selected[static_cast<std::size_t>(i)]);
    return count;
}

} // namespace kyn
