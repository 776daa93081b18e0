#pragma once
// The scanner link: the command helpers and the one session engine every scanner
// exchange runs on (connect and system list, read, send, delete, lockouts, quick-key
// status, scanner settings). A session is a function of steps over a `Link`; the link
// does the waiting, the retries, the failure count, cancel, progress and the log.
//
// Everything is synchronous: the window runs a session on a worker thread and cancels
// it through the atomic flag, which is checked before every command is written and after
// every read of a wait (the port's read returns early once the flag is set).
//
// A reply that comes after its wait has ended must never be taken for the answer to a
// later command: after such a wait the link is out of step, and the next command is only
// written once "MDL" has been answered and everything before that answer thrown away.
#include "core/interfaces.h"
#include "scanner/link_timing.h"
#include "scanner/transport.h"

#include <atomic>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kyn::scanner {

inline constexpr std::string_view kLoopTimeout = "loop timeout";
inline constexpr std::string_view kBaudRateMessage
    = "time-out, check baudrate settings match in scanner and software.";

// ---------------------------------------------------------------------------------------
// Command helpers
// ---------------------------------------------------------------------------------------

/// Writes `text` followed by CR; false when the line did not take it.
bool send_command(Transport& transport, std::string_view text);

/// Field n of a reply: every CR and LF removed, split on ","; field 0 is the command word.
/// A missing field gives "".
std::string reply_field(std::string_view text, int n);

/// As `reply_field`, with one leading and one trailing double quote dropped; when `count`
/// is above 0 and the reply does not have exactly count+1 fields, "0".
std::string reply_field_counted(std::string_view text, int n, int count);

/// The fields of a reply (CR and LF removed), field 0 first.
std::vector<std::string> reply_fields(std::string_view text);

/// The command word of a command: the text before the first ",".
std::string_view command_word(std::string_view command);

/// The reply to a command whose word is `word` in what has arrived: the last line ended by
/// CR that holds the word, or a bare "ERR" or "NG" line (the scanner's answer to a command
/// it cannot take). Returned without its line end; nothing while no such line is complete.
std::optional<std::string> complete_reply(std::string_view received, std::string_view word);

// ---------------------------------------------------------------------------------------
// The session engine
// ---------------------------------------------------------------------------------------

/// A reply as a wait ended with it.
struct Reply {
    std::string text; ///< the reply line when complete, else everything received (no CR/LF)
    bool complete = false;
    bool silent = false; ///< nothing at all arrived

    bool contains(std::string_view part) const { return text.find(part) != std::string::npos; }
    std::string field(int n) const { return reply_field(text, n); }
    /// Field 1 when the reply has exactly two fields, else "" (the fixed wait's rule).
    std::string value() const;
};

/// What a running session reports; called on the session's thread.
class LinkObserver {
public:
    virtual ~LinkObserver() = default;
    virtual void progress(int /*done*/, int /*total*/, const std::string& /*text*/) { }
    /// The red status line.
    virtual void status(const std::string& /*text*/) { }
    /// A message for a message box.
    virtual void message(const std::string& /*text*/) { }
    virtual void log(const std::string& /*line*/) { }
};

/// A chain query: the command and the word its reply holds.
struct ChainStep {
    std::string command;
    std::string word;
};

/// What a chain session decides on a complete reply.
struct ChainDecision {
    enum class Action { Next, Done, Retry };
    Action action = Action::Done;
    ChainStep next;

    static ChainDecision ask(ChainStep step) { return { Action::Next, std::move(step) }; }
    static ChainDecision done() { return { Action::Done, {} }; }
    /// The reply counts as failed: the same query is asked again.
    static ChainDecision retry() { return { Action::Retry, {} }; }
};

/// How a chain ended.
enum class ChainEnd {
    Done,
    Silent, ///< the query went unanswered too often in a row (no message)
    TooManyFailures, ///< more failures in a row than allowed (the baud-rate message was shown)
};

/// How a session ended.
enum class SessionEnd { Done, Stopped, Cancelled };

/// Thrown by the engine to end a session: the cancel flag was set, or a step stopped it.
struct SessionCancelled : std::exception {
    const char* what() const noexcept override { return "cancelled"; }
};
struct SessionStopped : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Link {
public:
    using Ms = std::chrono::milliseconds;

    Link(Transport& transport, const Clock& clock, LinkTiming timing = {},
        const std::atomic<bool>* cancel = nullptr, LinkObserver* observer = nullptr);

    Transport& transport() { return m_transport; }
    const Clock& clock() const { return m_clock; }
    const LinkTiming& timing() const { return m_timing; }

    // -- Writing and reading --------------------------------------------------------------

    /// `send_command` after the cancel check; the command goes to the log. A closed line
    /// stops the session.
    void send(std::string_view command);
    /// Everything received so far, without waiting (the port's read-all).
    std::string read_all();
    /// Throws away everything received so far.
    void discard();
    /// Waits `seconds` on the monotonic clock (0 or less: not at all; at most the wait
    /// limit). What arrives meanwhile is kept for `read_all`. No time of day ends it early.
    void wait_seconds(double seconds);
    /// A pause that awaits no reply: with cautious timing the full pause. Else, when the
    /// last reply ended complete, nothing of it is still on its way and the pause ends at
    /// once; otherwise it lasts until the line has been quiet for the quiet period (never
    /// longer than `full`). What arrives is thrown away.
    void pause(Ms full);

    // -- The three ways of waiting for a reply --------------------------------------------

    /// Fixed wait: stale input dropped, the command written, then at most `limit` for its
    /// reply (with cautious timing always `limit`). The caller reads `value()` or tests
    /// the text.
    Reply fixed(std::string_view command, Ms limit);
    /// Polled wait: as `fixed`, for a reply holding `word`, and what follows the reply is
    /// appended. Used by write commands, which test the reply words themselves.
    Reply polled(std::string_view command, std::string_view word, Ms limit);
    /// One query of a chain: at most the watchdog time for the first byte, then at most
    /// the receive limit for the reply to end.
    Reply query(std::string_view command, std::string_view word);
    /// A command whose reply is not used and holds only its own word ("KEY", "EPG", "POF"):
    /// written even when the link is out of step, then at most `limit` for its reply, which
    /// is thrown away.
    void tell(std::string_view command, Ms limit);

    /// A wait ended without its reply: a late reply may still come. The next wait first
    /// brings the line back in step; while it cannot, its command is not written and the
    /// wait ends as if unanswered.
    bool out_of_step() const { return m_out_of_step; }
    /// For a link over a port an earlier link left out of step: a reply to that link's
    /// last command may still come.
    void assume_out_of_step() { m_out_of_step = true; }

    /// The event-driven style as a loop: asks `first`, hands each complete reply to
    /// `on_reply`, which names the next query, ends the chain or rejects the reply. An
    /// unanswered query is asked again until `silent_limit` failures in a row (then the
    /// chain ends without a message); a reply begun and not ended shows "loop timeout";
    /// a rejected or unended reply is asked again until more than `failure_message_after`
    /// failures in a row, which ends the chain with the baud-rate message. `interval` is
    /// the pause before each query.
    ChainEnd run_chain(
        ChainStep first, Ms interval, const std::function<ChainDecision(const Reply&)>& on_reply);

    // -- Program mode ------------------------------------------------------------------------

    /// "KEY,H,P" (told), then "PRG"; each waits at most `step` for its reply. Returns what
    /// came after "PRG" (empty from a scanner that is not there).
    Reply enter_program_mode(Ms step);
    Reply enter_program_mode() { return enter_program_mode(m_timing.program_step); }
    /// "EPG", waiting at most `step`.
    void leave_program_mode(Ms step);
    void leave_program_mode() { leave_program_mode(m_timing.program_step); }

    // -- Failure count -------------------------------------------------------------------------

    int failures() const { return m_failures; }
    /// A failed reply: the count goes up; above the message limit the baud-rate message is
    /// shown. True when the count is above that limit.
    bool count_failure();
    void clear_failures() { m_failures = 0; }

    // -- Cancel and reports ----------------------------------------------------------------------

    bool cancelled() const { return m_cancel && m_cancel->load(); }
    /// Ends the session when the cancel flag is set.
    void check_cancel() const;
    /// Ends the session; `reason` goes to the log.
    [[noreturn]] void stop(const std::string& reason);

    void progress(int done, int total, const std::string& text);
    void status(const std::string& text);
    void message(const std::string& text);
    void log(const std::string& line);

    const std::vector<std::string>& messages() const { return m_messages; }
    const std::vector<std::string>& log_lines() const { return m_log; }
    const std::string& last_status() const { return m_status; }

private:
    /// Collects a reply holding `word`: until `first_limit` for the first byte, then until
    /// `after_first` past the first byte (or `first_limit` overall when that is zero).
    /// A reply that does not come in time puts the link out of step, unless it cannot be
    /// taken for another (`may_come_late` false).
    Reply collect(std::string_view word, Ms first_limit, Ms after_first, bool may_come_late = true);
    /// `discard` and `send`, after bringing the line back in step when it is out of step;
    /// false (nothing written) when the scanner did not answer in time.
    bool send_in_step(std::string_view command);
    /// "MDL" until its answer arrives (at most the resync limit), everything before it and
    /// with it thrown away. True when the line is in step again.
    bool resync();

    Transport& m_transport;
    const Clock& m_clock;
    LinkTiming m_timing;
    const std::atomic<bool>* m_cancel;
    LinkObserver* m_observer;
    std::string m_pending; ///< what arrived during `wait_seconds`
    bool m_settled = false; ///< the last command's reply ended complete
    bool m_out_of_step = false; ///< a wait ended without its reply
    int m_failures = 0;
    std::string m_status;
    std::vector<std::string> m_messages;
    std::vector<std::string> m_log;
};

/// The message that tells a session ended by an unexpected error (the error's text follows).
inline constexpr std::string_view kSessionError = "The exchange with the scanner stopped: ";

/// Runs a session's steps: a cancel or a stop ends them and is told apart in the result.
/// Any other exception ends them Stopped, its text shown as a message and logged.
SessionEnd run_session(Link& link, const std::function<void()>& steps);

} // namespace kyn::scanner
