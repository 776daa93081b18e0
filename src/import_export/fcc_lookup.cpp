/*
 * Builds the licence-search address from a state's list position and a typed frequency, and hands
 * it to the desktop opener. fcc_lookup_go relies on fcc_lookup_address to reject an empty
 * frequency or a position outside kFccStates before anything is opened. The chosen state's
 * position is kept in the settings store; read_fcc_state falls back to the default for any stored
 * value that is not a number inside the list.
 */
#include "import_export/fcc_lookup.h"

#include "core/text.h"

namespace kyn {

std::string percent_encoded(std::string_view text)
{
    static constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Only these unreserved characters pass unchanged. For example, '151.25&x' becomes
        // '151.25%26x', so a typed '&' cannot start another query field.
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')
            || (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            // The high four bits, then the low four, each as one upper-case hex digit.
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::optional<std::string> fcc_lookup_address(int position, std::string_view frequency)
{
    const std::string typed = trimmed(frequency);
    // The frequency is trimmed first, so a text of blanks counts as empty.
    if (typed.empty() || position < 0 || position >= static_cast<int>(kFccStates.size()))
        return std::nullopt;
    return std::string(kFccSearchAddress) + std::string(kFccStates[static_cast<std::size_t>(position)])
        + "&freq=" + percent_encoded(typed);
}

int read_fcc_state(const SettingsStore& store)
{
    const std::string stored = read_setting(store, std::string(kFccStateSetting), num(kDefaultFccState));
    // A stored 'abc' fails starts_with_number and gives the default. A number such as 60 lies
    // outside the 56 positions and also gives the default.
    if (!starts_with_number(stored))
        return kDefaultFccState;
    const int position = leading_int(stored);
    return position >= 0 && position < static_cast<int>(kFccStates.size()) ? position : kDefaultFccState;
}

void write_fcc_state(SettingsStore& store, int position)
{
    write_setting(store, std::string(kFccStateSetting), num(position));
}

LookupResult fcc_lookup_go(
    int position, std::string_view frequency, DesktopOpener& opener, Prompter& prompter)
{
    const auto address = fcc_lookup_address(position, frequency);
    if (!address)
        return LookupResult::Nothing;
    if (opener.open_url(*address))
        return LookupResult::Opened;
    // When the browser fails to start, the message carries the full address so it can still be
    // used.
    prompter.message("The web browser could not be started for the FCC licence search:\n" + *address,
        std::string(kFccLookupTitle), Prompter::Icon::Warning);
    return LookupResult::Failed;
}

} // namespace kyn
