#include "scanner/lockout_session.h"

#include "core/text.h"
#include "editor/code_tables.h"
#include "scanner/field_conversions.h"
#include "scanner/record_reply.h"

#include <algorithm>

namespace kyn::scanner {
namespace {

/// More replies than any scanner holds frequencies: the list read ends there, so a
/// scanner that never answers "-1" cannot keep it going.
constexpr int kMaxListReplies = 1000;

/// The list as the scanner holds it, after "GLF,START".
void read_list(Link& link, LockoutResult& result)
{
    const LinkTiming& timing = link.timing();
    link.fixed("GLF,START", timing.lockout_list_start);
    link.discard();
    int broken = 0;
    bool skipped = false; // a broken row: the list read on lacks it
    for (int replies = 0; replies < kMaxListReplies; ++replies) {
        link.pause(timing.lockout_interval);
        const Reply reply = link.fixed("GLF", timing.lockout_reply);
        if (!reply.complete) {
            link.log("the lockout list ends without its last reply");
            return;
        }
        const std::string value = reply.field(1);
        if (value == "-1") {
            result.complete = !skipped;
            return;
        }
        if (auto code = frequency_code(value)) {
            broken = 0;
            result.codes.push_back(*code);
        } else {
            skipped = true;
            if (++broken > timing.failure_message_after) {
                link.log("the lockout list ends after broken replies");
                return;
            }
        }
    }
}

/// "LOF" or "ULF" with each of `codes`. What the scanner refused or left unanswered
/// goes to `not_taken`, as the list shows the frequency.
void change(Link& link, const std::string& word, const std::vector<std::string>& codes,
    std::vector<std::string>& not_taken)
{
    for (const auto& code : codes) {
        const Reply reply = link.fixed(word + "," + code, link.timing().lockout_write);
        if (reply.complete && !is_refusal(reply) && reply.field(1) != "-1")
            continue;
        link.log(word + " not taken: " + code);
        not_taken.push_back(conv::freq_text(code) + (reply.complete ? "" : " (no answer)"));
    }
}

/// The codes of the rows ticked for removal (`ticked`) or not, each once, in list
/// order, without those in `except`.
std::vector<std::string> codes_of(
    const LockoutList& list, bool ticked, const std::vector<std::string>& except)
{
    std::vector<std::string> out;
    for (const auto& row : list.rows()) {
        const std::string code = row.code();
        if (row.remove == ticked && std::find(out.begin(), out.end(), code) == out.end()
            && std::find(except.begin(), except.end(), code) == except.end())
            out.push_back(code);
    }
    return out;
}

/// Locks the rows not ticked that the scanner's list does not hold yet (it is read
/// first) and that are not in `except`.
void lock_new(Link& link, const LockoutList& list, std::vector<std::string> except, LockoutResult& result)
{
    LockoutResult held;
    read_list(link, held);
    except.insert(except.end(), held.codes.begin(), held.codes.end());
    change(link, "LOF", codes_of(list, false, except), result.not_locked);
}

std::string joined(const std::vector<std::string>& items)
{
    std::string out;
    for (const auto& item : items)
        out += (out.empty() ? "" : ", ") + item;
    return out;
}

template <typename Steps>
LockoutResult exchange(Port& port, const SerialSettings& settings, Link& link, Steps steps)
{
    LockoutResult result;
    result.connect = connect_direct(port, settings, link);
    if (result.connect != DirectConnect::Connected)
        return result;
    result.end = run_session(link, [&] {
        steps(result);
        read_list(link, result);
        if (!result.not_unlocked.empty() || !result.not_locked.empty()) {
            std::string text(kLockoutChangesNotTaken);
            if (!result.not_unlocked.empty())
                text += "\nNot unlocked: " + joined(result.not_unlocked);
            if (!result.not_locked.empty())
                text += "\nNot locked: " + joined(result.not_locked);
            link.message(text);
        }
        if (!result.complete)
            link.message(std::string(kLockoutListIncomplete));
    });
    return result;
}

} // namespace

std::string LockoutRow::code() const
{
    return conv::freq_code(frequency);
}

bool LockoutList::add(std::string_view typed)
{
    const std::string freq = norm_freq(typed);
    if (freq.empty() || !(leading_value(freq) > 0))
        return false;
    append(format_freq(freq, 8, 5));
    return true;
}

void LockoutList::append(std::string frequency)
{
    LockoutRow row;
    row.frequency = std::move(frequency);
    row.key = row.code() + "#" + num(static_cast<long long>(m_rows.size()));
    m_rows.push_back(std::move(row));
}

void LockoutList::set_remove_all(bool on)
{
    for (auto& row : m_rows)
        row.remove = on;
}

void LockoutList::show_scanner_list(const std::vector<std::string>& codes)
{
    m_rows.clear();
    for (const auto& code : codes)
        append(conv::freq_text(code));
}

LockoutResult read_lockouts(Port& port, const SerialSettings& settings, Link& link)
{
    return exchange(port, settings, link, [](LockoutResult&) {});
}

LockoutResult add_lockouts(Port& port, const SerialSettings& settings, Link& link, const LockoutList& list)
{
    return exchange(port, settings, link, [&](LockoutResult& result) { lock_new(link, list, {}, result); });
}

LockoutResult send_lockouts(Port& port, const SerialSettings& settings, Link& link, const LockoutList& list)
{
    return exchange(port, settings, link, [&](LockoutResult& result) {
        // Only the ticked rows are unlocked: a frequency the scanner holds is never taken
        // out to be locked again, so a refused lock cannot lose it.
        const std::vector<std::string> removed = codes_of(list, true, {});
        change(link, "ULF", removed, result.not_unlocked);
        lock_new(link, list, removed, result);
    });
}

} // namespace kyn::scanner
