#pragma once
// The checked send ("Verify after sending", `--verify`): after a send the systems it
// created are read back and compared, field by field, with what was sent. Both sides are
// compared in the form a send writes them, so a value the send converts (a tone, a step,
// a quick key) counts as equal when the scanner holds what was written.
#include "scanner/send_session.h"

#include <string>
#include <vector>

namespace kyn::scanner {

/// A value the scanner holds otherwise than it was sent, or a record that is missing or
/// too many.
struct SendDifference {
    std::string system; ///< the system's name
    int group = 0; ///< the sent group's number, 0 for the system's own values
    std::string group_name;
    int line = 0; ///< the sent record's line in its group, 0 for none
    std::string label; ///< the record's frequency or ID
    std::string what; ///< the field ("frequency") or what is wrong ("missing")
    std::string sent;
    std::string read;
    bool has_values = true; ///< false when `what` says it all ("not in the scanner")

    /// One line: system, group and line, then the field with the value sent and the
    /// value read: `System "County Fire", group 1 "Dispatch", line 2, 154.0100: name sent
    /// "Tac 2", read "Tac"`.
    std::string text() const;
};

/// The differences of one system as read back from what was sent: the type, the system
/// values, the group quick keys, then the groups in order with their values and records.
std::vector<SendDifference> compare_sent_system(const SendSystem& sent, const SendSystem& read);

struct VerifyResult {
    SessionEnd end = SessionEnd::Done;
    bool checked = false; ///< the systems were read back and compared
    std::vector<SendDifference> differences;

    /// "The scanner holds N differences from what was sent:" and one line each (the first
    /// `kEndMessageItems`); "" when there is none.
    std::string message() const;
};

/// Reads back the systems `sent` created, on the link the send used (program mode on),
/// and compares them with `snapshot`. A system that is not in the scanner's list counts
/// as a difference. The message lists the differences; the status line counts them.
VerifyResult verify_send(Link& link, const SendSnapshot& snapshot, const SendResult& sent);

/// A send and, when asked, its check.
struct CheckedSend {
    SendResult send;
    VerifyResult verify;
    bool verifying = false; ///< the check was asked for and the send ended whole enough to run it
};

/// `send_systems`, then `verify_send` when `verify` is set and the send was not stopped or
/// cancelled.
CheckedSend send_checked(Link& link, const SendSnapshot& snapshot, const SendOptions& options, bool verify);

} // namespace kyn::scanner
