/*
 * Keeps the name history as a sorted vector so that adding and prefix lookup can use binary
 * search, and loads and saves it as lines of text. It also builds the tone suggestion labels from
 * the CTCSS and DCS tables.
 */
#include "editor/name_history.h"

#include "core/file_io.h"
#include "core/text.h"
#include "editor/code_tables.h"

#include <algorithm>

namespace kyn {

void NameHistory::load(const std::filesystem::path& file)
{
    // When read_file returns nothing, the text is empty and so is the list.
    load_text(read_file(file).value_or(std::string {}));
}

void NameHistory::load_text(std::string_view text)
{
    m_names = split_lines(text);
    // The first 3500 lines are kept before sorting, so the cut follows file order, not name order.
    // The sort is what lets add and starting_with search by lower_bound.
    if (m_names.size() > kHistoryLimit)
        m_names.resize(kHistoryLimit);
    std::sort(m_names.begin(), m_names.end());
}

bool NameHistory::save(const std::filesystem::path& file) const
{
    return static_cast<bool>(write_file_atomic(file, join_crlf(m_names)));
}

void NameHistory::add(std::string_view name)
{
    std::string text = trimmed(name);
    // A full list ignores the name. lower_bound finds the place that keeps the order, and an equal
    // entry there means the name is already held.
    if (m_names.size() >= kHistoryLimit)
        return;
    auto at = std::lower_bound(m_names.begin(), m_names.end(), text);
    if (at != m_names.end() && *at == text)
        return;
    m_names.insert(at, std::move(text));
}

std::vector<std::string> NameHistory::starting_with(std::string_view prefix) const
{
    std::vector<std::string> found;
    if (prefix.empty())
        return found;
    // Entries sharing the prefix lie together, starting from the first entry not below it, so the
    // loop stops at the first that lacks it: prefix "Fi" takes "Fire" and "Fire 2" and stops at
    // "Gas".
    for (auto it = std::lower_bound(m_names.begin(), m_names.end(), prefix);
         it != m_names.end() && it->starts_with(prefix); ++it)
        found.push_back(*it);
    return found;
}

std::vector<std::string> tone_suggestions(std::string_view typed)
{
    std::vector<std::string> labels(8);
    if (typed.empty())
        return labels;
    // The CTCSS search and window skip entry 0 of ctcss_list: if the first match is entry 1,
    // labels 0 and 1 stay "" and label 2 holds it.
    const auto first_ctcss = std::find_if(ctcss_list.begin() + 1, ctcss_list.end(),
        [typed](std::string_view tone) { return tone.starts_with(typed); });
    if (first_ctcss != ctcss_list.end()) {
        const auto at = first_ctcss - ctcss_list.begin();
        for (int k = -2; k <= 2; ++k) {
            const auto i = at + k;
            if (i >= 1 && i < static_cast<long>(ctcss_list.size()))
                labels[static_cast<std::size_t>(k + 2)] = ctcss_list[static_cast<std::size_t>(i)];
        }
    }
    // DCS codes fill labels 5..7 with the match at label 6; a typed dot rules them out.
    if (typed.find('.') == std::string_view::npos) {
        const auto first_dcs = std::find_if(dcs_list.begin(), dcs_list.end(),
            [typed](std::string_view code) { return code.starts_with(typed); });
        if (first_dcs != dcs_list.end()) {
            const auto at = first_dcs - dcs_list.begin();
            for (int k = -1; k <= 1; ++k) {
                const auto i = at + k;
                if (i >= 0 && i < static_cast<long>(dcs_list.size()))
                    labels[static_cast<std::size_t>(k + 6)] = dcs_list[static_cast<std::size_t>(i)];
            }
        }
    }
    return labels;
}

} // namespace kyn
