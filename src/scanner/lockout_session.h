#pragma once
// The scanner's global list of locked-out frequencies, which its searches skip: the
// list the lockout window edits, and its three exchanges with the scanner (read the
// list, lock frequencies, unlock them). Each exchange connects on its own.
#include "scanner/direct_connect.h"

#include <string>
#include <string_view>
#include <vector>

namespace kyn::scanner {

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
};

/// "Read From Scanner".
LockoutResult read_lockouts(Port& port, const SerialSettings& settings, Link& link);
/// "Add To Scanners LockOut List": every row not ticked is locked, then the list is read.
LockoutResult add_lockouts(Port& port, const SerialSettings& settings, Link& link, const LockoutList& list);
/// "Send To Scanner": every row is unlocked, the rows not ticked locked again, then the
/// list is read; so ticked rows leave the scanner's list.
LockoutResult send_lockouts(Port& port, const SerialSettings& settings, Link& link, const LockoutList& list);

} // namespace kyn::scanner
