#pragma once
// The DivAvezire: frequencies picked out of text copied from a web page or a document.
// The found items are offered in one list, the user moves the ones wanted to the other,
// and "Export To Table" writes them into the Frequency column of the shown group from a
// starting channel downward.
#include "core/group_grid.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kyn {

/// The longest text taken from the clipboard.
inline constexpr std::size_t kCatcherTextLimit = 58000;

/// More items than this in the found list and the extraction adds no more.
inline constexpr std::size_t kFoundItemsLimit = 500;

/// The frequency of one piece of text between cuts, or "" when it holds none: the first
/// "." must have a digit on each side; the non-digits before it are cut from the front
/// and those after it from the back ('Freq151.2500MHz' gives 151.2500); the result is at
/// most 15 characters and must read above 0.
std::string frequency_of_piece(std::string_view piece);

/// Adds the frequencies of a text to `found`, in order of appearance, each text once.
/// The text is cut into pieces at ";", ">", "-", ",", blanks and line ends. Nothing is
/// added once the list holds more than 500 items.
void extract_frequencies(std::string_view text, std::vector<std::string>& found);

/// The two lists of the window and the starting channel.
class DivAvezire {
public:
    static constexpr const char* kSelectLeft = "Select an item from the left list.";
    static constexpr const char* kSelectRight = "Select an item from the right list.";
    static constexpr const char* kNothingSelected
        = "You did not select any frequencies. Close this window anyway?";

    /// `channels`: the shown group's channel slots when the window opens.
    explicit DivAvezire(int channels)
        : m_channels(channels)
    {
    }

    const std::vector<std::string>& found() const { return m_found; }
    const std::vector<std::string>& selected() const { return m_selected; }
    int channels() const { return m_channels; }

    /// "Import From ClipBoard": both lists are emptied, then filled from the text (its
    /// first 58,000 characters).
    void import_text(std::string_view text);

    /// "All >>" and "<< All": every item to the other list, in order, after its items.
    void select_all();
    void deselect_all();
    /// ">>>" and "<<<" (and a double click): item `index` of one list to the end of the
    /// other. With no such item, the message to show; "" when it moved.
    std::string select(int index);
    std::string deselect(int index);
    /// "Clear" under a list.
    void clear_found() { m_found.clear(); }
    void clear_selected() { m_selected.clear(); }

    /// "Starting at channel:" takes digits, "-", "." and "/" and the control keys.
    static bool start_key_accepted(char c);
    /// The box's text once the focus leaves it: above the group's channels it becomes
    /// "50", below 1 it becomes "1"; otherwise it stays as typed.
    std::string leave_start(std::string_view text) const;

    /// "Export To Table" must ask first: found items exist but none was chosen.
    bool must_ask() const { return !m_found.empty() && m_selected.empty(); }

    /// Writes the chosen frequencies into column 1 of `grid` from the starting channel
    /// (clamped to 1..200) down, one a slot. The group grows to hold them but never
    /// shrinks, and never past 200 slots: writing stops at slot 200. The other columns
    /// are left as they are. Returns the number written.
    int export_to(GroupGrid& grid, std::string_view start) const;

private:
    int m_channels = 0;
    std::vector<std::string> m_found;
    std::vector<std::string> m_selected;
};

} // namespace kyn
