#pragma once
// The name history: a sorted list of channel names that feeds the name suggestions,
// kept in "history.txt" in the edition's data folder, one name a line.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kyn {

inline constexpr std::size_t kHistoryLimit = 3500;
inline constexpr std::string_view kHistoryFile = "history.txt";

class NameHistory {
public:
    /// Reads at most 3500 lines and sorts them; a missing file gives an empty list.
    void load(const std::filesystem::path& file);
    void load_text(std::string_view text);
    /// Writes every name, one a line.
    bool save(const std::filesystem::path& file) const;

    /// Adds a name, trimmed, unless an entry equals it or the list is full.
    void add(std::string_view name);

    /// The entries that begin with `prefix` (exact comparison), in order; none for "".
    std::vector<std::string> starting_with(std::string_view prefix) const;

    const std::vector<std::string>& names() const { return m_names; }

private:
    std::vector<std::string> m_names; ///< sorted
};

/// The tone suggestion panel: labels 0..4 the CTCSS tones from two before to two after
/// the first tone that begins with the typed text; labels 5..7 the DCS codes before, at
/// and after the first code that begins with it, only when the text has no ".". A label
/// with nothing to show is "".
std::vector<std::string> tone_suggestions(std::string_view typed);

} // namespace kyn
