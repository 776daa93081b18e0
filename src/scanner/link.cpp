/*
 * Implements the scanner link: reply-splitting helpers, then a `Link` that writes CR-ended
 * commands to the transport and collects replies against deadlines taken from the clock. Every
 * reply wait (`fixed`, `polled`, `query`) goes through `send_in_step`, which first resyncs with
 * "MDL" when an earlier `collect` timed out, then `collect` reads until `complete_reply` finds a
 * CR-ended line with the word, "ERR" or "NG". `run_chain` repeats queries through the caller's
 * decision function and keeps silent and failed replies in the one shared `m_failures` count.
 * Cancel and stop end a session by exceptions, which `run_session` turns into a `SessionEnd`.
 */
#include "scanner/link.h"

#include <algorithm>

namespace kyn::scanner {

// ---------------------------------------------------------------------------------------
// Command helpers
// ---------------------------------------------------------------------------------------

bool send_command(Transport& transport, std::string_view text)
{
    // The text is copied so the CR can be appended; a false from the write is passed on, and
    // `Link::send` turns it into a stop.
    std::string line(text);
    line += '\r';
    return transport.write(line);
}

std::vector<std::string> reply_fields(std::string_view text)
{
    // Starts with one empty field, so text without a comma gives one field and "" gives one empty
    // field; each comma opens a new field, so "A,,B" gives "A", "", "B".
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (c == '\r' || c == '\n')
            continue;
        if (c == ',')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

std::string reply_field(std::string_view text, int n)
{
    auto fields = reply_fields(text);
    if (n < 0 || n >= static_cast<int>(fields.size()))
        return {};
    return fields[static_cast<std::size_t>(n)];
}

std::string reply_field_counted(std::string_view text, int n, int count)
{
    auto fields = reply_fields(text);
    // The count is tested before the index: "SIN,x,y" has 3 fields, so count 2 passes and count 3
    // gives "0" even for a field that exists.
    if (count > 0 && static_cast<int>(fields.size()) != count + 1)
        return "0";
    if (n < 0 || n >= static_cast<int>(fields.size()))
        return {};
    std::string field = fields[static_cast<std::size_t>(n)];
    // Only one quote is dropped at each end, so "\"AB\"" gives "AB"; a lone quote leaves "" after
    // the first erase.
    if (!field.empty() && field.front() == '"')
        field.erase(0, 1);
    if (!field.empty() && field.back() == '"')
        field.pop_back();
    return field;
}

std::string_view command_word(std::string_view command)
{
    // Without a comma `find` gives npos and `substr` keeps the whole text: "PRG" stays "PRG",
    // while "KEY,H,P" gives "KEY".
    return command.substr(0, command.find(','));
}

std::optional<std::string> complete_reply(std::string_view received, std::string_view word)
{
    std::optional<std::string> found;
    // Only CR-ended lines are tested: text after the last CR is an unfinished line and is skipped.
    // A later match replaces an earlier one, so the last matching line wins. With an empty word,
    // only "ERR" and "NG" can match.
    std::size_t start = 0;
    for (std::size_t cr = received.find('\r'); cr != std::string_view::npos;
         cr = received.find('\r', start)) {
        std::string line;
        for (char c : received.substr(start, cr - start))
            if (c != '\n')
                line += c;
        start = cr + 1;
        if ((!word.empty() && line.find(word) != std::string::npos) || line == "ERR" || line == "NG")
            found = std::move(line);
    }
    return found;
}

namespace {

/// Whether `received` holds a line ended by CR that contains `part`.
bool has_line_with(std::string_view received, std::string_view part)
{
    // Only text before the last CR is searched, so a part whose line has not yet ended does not
    // count.
    const auto last_cr = received.rfind('\r');
    return last_cr != std::string_view::npos
        && received.substr(0, last_cr).find(part) != std::string_view::npos;
}

Reply unanswered()
{
    Reply reply;
    reply.silent = true;
    return reply;
}

} // namespace

std::string Reply::value() const
{
    // "PRG,OK" gives "OK"; "PRG" or "A,B,C" gives "".
    auto fields = reply_fields(text);
    return fields.size() == 2 ? fields[1] : std::string();
}

// ---------------------------------------------------------------------------------------
// Link
// ---------------------------------------------------------------------------------------

Link::Link(Transport& transport, const Clock& clock, LinkTiming timing, const std::atomic<bool>* cancel,
    LinkObserver* observer)
    : m_transport(transport)
    , m_clock(clock)
    , m_timing(timing)
    , m_cancel(cancel)
    , m_observer(observer)
{
}

void Link::check_cancel() const
{
    if (cancelled())
        throw SessionCancelled();
}

void Link::stop(const std::string& reason)
{
    log("stopped: " + reason);
    throw SessionStopped(reason);
}

void Link::send(std::string_view command)
{
    check_cancel();
    // With the port closed the write is never tried; `stop` throws, so the flag and the log below
    // are skipped.
    if (!m_transport.is_open() || !send_command(m_transport, command))
        stop("the serial port is closed");
    // A reply to this command is now on its way, so `pause` may no longer skip its quiet period.
    m_settled = false;
    log(std::string(command));
}

std::string Link::read_all()
{
    // Bytes held by `wait_seconds` come first, then whatever the port has by now.
    std::string out = std::move(m_pending);
    m_pending.clear();
    out += m_transport.read(m_clock.now());
    return out;
}

void Link::discard()
{
    m_pending.clear();
    m_transport.discard_input();
}

void Link::wait_seconds(double seconds)
{
    // The negated test also returns on NaN.
    if (!(seconds > 0))
        return;
    auto limit = std::chrono::duration<double>(m_timing.wait_limit).count();
    auto span = std::chrono::round<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(std::min(seconds, limit)));
    auto deadline = m_clock.now() + span;
    // Each read may block until the deadline; the loop ends early only when the port closes. Bytes
    // are kept in `m_pending`.
    while (m_clock.now() < deadline && m_transport.is_open()) {
        m_pending += m_transport.read(deadline);
        check_cancel();
    }
}

void Link::pause(Ms full)
{
    if (full <= Ms::zero()) {
        discard();
        return;
    }
    if (m_timing.cautious) {
        wait_seconds(std::chrono::duration<double>(full).count());
        discard();
        return;
    }
    if (m_settled) {
        // The last reply ended with its CR: no byte is on its way that a quiet period
        // could catch.
        discard();
        return;
    }
    // Example: full 500 ms and quiet period 100 ms: each read waits at most 100 ms, and the first
    // empty read ends the pause, so it lasts from about 100 ms to 500 ms.
    auto end = m_clock.now() + full;
    auto quiet = std::min(full, m_timing.quiet_period);
    // Bytes held from an earlier `wait_seconds` belong to a finished exchange.
    m_pending.clear();
    for (;;) {
        auto now = m_clock.now();
        if (now >= end)
            break;
        const bool quiet_line = m_transport.read(std::min(now + quiet, end)).empty();
        check_cancel();
        if (quiet_line)
            break;
    }
    m_transport.discard_input();
}

Reply Link::collect(std::string_view word, Ms first_limit, Ms after_first, bool may_come_late)
{
    std::string received;
    // The deadline starts at `first_limit` and moves once the first byte arrives: with a 2 s
    // watchdog and a 500 ms receive limit, a byte at 1.8 s gives a deadline of 2.3 s.
    auto deadline = m_clock.now() + first_limit;
    bool started = false;
    for (;;) {
        // Completion is tested before the deadline, so a reply that became complete with the last
        // chunk is still returned.
        if (auto line = complete_reply(received, word)) {
            m_settled = true;
            log("  " + *line);
            return { std::move(*line), true, false };
        }
        if (m_clock.now() >= deadline || !m_transport.is_open())
            break;
        std::string chunk = m_transport.read(deadline);
        check_cancel(); // a port woken by cancel returns at once: the wait ends here
        if (!chunk.empty() && !started) {
            started = true;
            if (after_first > Ms::zero())
                deadline = m_clock.now() + after_first;
        }
        received += chunk;
    }
    // Whatever is still to come of this reply must not be taken for the next one's.
    if (may_come_late)
        m_out_of_step = true;
    Reply reply;
    // Silent only when no byte came at all; an incomplete reply keeps its text, and in both cases
    // `complete` stays false.
    reply.silent = received.empty();
    for (char c : received)
        if (c != '\r' && c != '\n')
            reply.text += c;
    log(reply.silent ? "  (no reply)" : "  (incomplete) " + reply.text);
    return reply;
}

bool Link::resync()
{
    discard();
    // `send` throws a stop when the port is closed, so a resync can end the session.
    send("MDL");
    std::string received;
    const auto deadline = m_clock.now() + m_timing.resync_limit;
    bool answered = false;
    for (;;) {
        if (has_line_with(received, "MDL,")) {
            answered = true;
            break;
        }
        if (m_clock.now() >= deadline || !m_transport.is_open())
            break;
        received += m_transport.read(deadline);
        check_cancel();
    }
    discard();
    std::string shown;
    for (char c : received)
        shown += c == '\r' ? '|' : c;
    if (!answered) {
        log("out of step: \"MDL\" was not answered (" + shown + ")");
        return false;
    }
    log("back in step; thrown away: " + shown);
    m_out_of_step = false;
    m_settled = true;
    return true;
}

bool Link::send_in_step(std::string_view command)
{
    // `m_out_of_step` stays set after a failed resync, so every later wait tries "MDL" again
    // before its own command.
    if (m_out_of_step && !resync()) {
        log("not written while out of step: " + std::string(command));
        return false;
    }
    discard();
    send(command);
    return true;
}

Reply Link::fixed(std::string_view command, Ms limit)
{
    if (!send_in_step(command))
        return unanswered();
    // The end is taken before `collect`, so a cautious wait fills up to `limit` counted from the
    // send.
    auto end = m_clock.now() + limit;
    Reply reply = collect(command_word(command), limit, Ms::zero());
    if (m_timing.cautious) {
        // A scanner that needs its time: the next command waits as long as it always did.
        auto left = std::chrono::duration<double>(end - m_clock.now()).count();
        wait_seconds(left);
        // Bytes kept during that wait are dropped before the next command.
        m_pending.clear();
    }
    return reply;
}

Reply Link::polled(std::string_view command, std::string_view word, Ms limit)
{
    if (!send_in_step(command))
        return unanswered();
    Reply reply = collect(word, limit, Ms::zero());
    // Whatever follows the reply belongs to it too (the reply words are tested on it all).
    for (char c : m_transport.read(m_clock.now()))
        if (c != '\r' && c != '\n')
            reply.text += c;
    return reply;
}

Reply Link::query(std::string_view command, std::string_view word)
{
    if (!send_in_step(command))
        return unanswered();
    return collect(word, m_timing.watchdog, m_timing.receive_limit);
}

void Link::tell(std::string_view command, Ms limit)
{
    // No `send_in_step`: this is written even when out of step, and its own late reply leaves the
    // step flag alone.
    discard();
    send(command);
    // Its reply holds only its own word, which no other wait looks for: even late it is
    // never taken for another's.
    collect(command_word(command), limit, Ms::zero(), false);
}

bool Link::count_failure()
{
    ++m_failures;
    // Example: with a limit of 3 the fourth failure in a row shows the message and returns true,
    // and so does every failure after it until the count is cleared.
    if (m_failures > m_timing.failure_message_after) {
        message(std::string(kBaudRateMessage));
        return true;
    }
    return false;
}

ChainEnd Link::run_chain(
    ChainStep first, Ms interval, const std::function<ChainDecision(const Reply&)>& on_reply)
{
    ChainStep step = std::move(first);
    for (;;) {
        check_cancel();
        if (m_timing.cautious)
            pause(interval);
        else
            discard(); // the last reply was complete: nothing is left to settle
        Reply reply = query(step.command, step.word);
        if (reply.silent) {
            // The watchdog: the same query again, up to the limit of silent periods.
            ++m_failures;
            log("watchdog " + std::to_string(m_failures));
            if (m_failures >= m_timing.silent_limit)
                return ChainEnd::Silent;
            continue;
        }
        // An incomplete reply keeps Retry, so it counts as a failure.
        ChainDecision decision = ChainDecision::retry();
        if (reply.complete) {
            decision = on_reply(reply);
        } else {
            status(std::string(kLoopTimeout));
            log(std::string(kLoopTimeout));
        }
        switch (decision.action) {
        case ChainDecision::Action::Retry:
            if (count_failure())
                return ChainEnd::TooManyFailures;
            break;
        case ChainDecision::Action::Done:
            m_failures = 0;
            return ChainEnd::Done;
        case ChainDecision::Action::Next:
            m_failures = 0;
            step = std::move(decision.next);
            break;
        }
    }
}

Reply Link::enter_program_mode(Ms step)
{
    tell("KEY,H,P", step);
    // "PRG" goes through `fixed`, so unlike the told "KEY" it resyncs first when the link is out
    // of step.
    Reply reply = fixed("PRG", step);
    discard();
    return reply;
}

void Link::leave_program_mode(Ms step)
{
    tell("EPG", step);
}

void Link::progress(int done, int total, const std::string& text)
{
    if (m_observer)
        m_observer->progress(done, total, text);
}

void Link::status(const std::string& text)
{
    m_status = text;
    if (m_observer)
        m_observer->status(text);
}

void Link::message(const std::string& text)
{
    m_messages.push_back(text);
    log("message: " + text);
    if (m_observer)
        m_observer->message(text);
}

void Link::log(const std::string& line)
{
    m_log.push_back(line);
    if (m_observer)
        m_observer->log(line);
}

SessionEnd run_session(Link& link, const std::function<void()>& steps)
{
    // The order of the handlers matters: `SessionStopped` is a `std::runtime_error` and
    // `SessionCancelled` a `std::exception`, so each must be caught before the general handler.
    // The stop's reason was already logged by `stop`.
    try {
        steps();
        return SessionEnd::Done;
    } catch (const SessionCancelled&) {
        link.log("cancelled");
        return SessionEnd::Cancelled;
    } catch (const SessionStopped&) {
        return SessionEnd::Stopped;
    } catch (const std::exception& e) {
        // Never taken for success: the error's text reaches the user and the log.
        link.message(std::string(kSessionError) + e.what());
        return SessionEnd::Stopped;
    } catch (...) {
        link.message(std::string(kSessionError) + "unknown error");
        return SessionEnd::Stopped;
    }
}

} // namespace kyn::scanner
