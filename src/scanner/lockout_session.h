#pragma once
// The scanner's global list of locked-out frequencies, which its searches skip: the
// list the lockout window edits, and its three exchanges with the scanner (read the
// list, lock frequencies, unlock them). Each exchange connects on its own.
#include "scanner/direct_connect.h"

#include <string>
#include <string_view>
#include <vector>

namespace kyn::scanner {

/// The scanner refused or did not answer a "ULF" or "LOF"; the frequencies follow.
inline constexpr std::string_view kLockoutChangesNotTaken
    = "The scanner did not take every change to its lockout list.";
/// The list read did not reach the scanner's "-1".
inline constexpr std::string_view kLockoutListIncomplete
    = "The lockout list may be incomplete: the scanner did not answer to the end of it.";

/// A row of the lockout window.
struct LockoutRow {
    std::string key; ///< 8 digits, "#", the number of rows before it was added
    std::string frequency; ///< "0151.8200"
    bool remove = false; ///< "Delete:": unlocked on the next send

    /// The frequency as the commands carry it: 8 digits.
    std::string code() const;
};

/// The rows of "Global L/O Frequencies:". Duplicates are allowed.
class LockoutList {
public:
    const std::vector<LockoutRow>& rows() const { return m_rows; }

    /// "Add": the typed frequency, normalised, as a new row; false (nothing added) for a
    /// text without a frequency.
    bool add(std::string_view typed);
    void set_remove(std::size_t row, bool on) { m_rows.at(row).remove = on; }
    /// "Select All" / "UnSelect All".
    void set_remove_all(bool on);
    /// The list as the scanner sent it (8-digit frequencies), replacing every row.
    void show_scanner_list(const std::vector<std::string>& codes);

private:
    void append(std::string frequency);
    std::vector<LockoutRow> m_rows;
};

/// The outcome of an exchange.
struct LockoutResult {
    DirectConnect connect = DirectConnect::Connected;
    SessionEnd end = SessionEnd::Done;
    /// The list read at the end of the exchange (8 digits each), for `show_scanner_list`.
    std::vector<std::string> codes;
    bool complete = false; ///< the list was read to its end (the window beeps)
    /// Frequencies ("0460.5500", " (no answer)" added when unanswered) the scanner did not
    /// unlock or lock; named in a message, with `kLockoutChangesNotTaken`.
    std::vector<std::string> not_unlocked;
    std::vector<std::string> not_locked;
};

/// "Read From Scanner".
LockoutResult read_lockouts(Port& port, const SerialSettings& settings, Link& link);
/// "Add To Scanners LockOut List": the scanner's list is read, the rows not ticked that
/// it does not hold are locked, then the list is read again. Nothing is removed.
LockoutResult add_lockouts(Port& port, const SerialSettings& settings, Link& link, const LockoutList& list);
/// "Send To Scanner": the ticked rows are unlocked, then as "Add To Scanners LockOut
/// List" (a ticked frequency is not locked again). So ticked rows leave the scanner's
/// list and nothing else does. A list read that did not reach its end, and every change
/// the scanner did not take, is told in a message.
LockoutResult send_lockouts(Port& port, const SerialSettings& settings, Link& link, const LockoutList& list);

} // namespace kyn::scanner
