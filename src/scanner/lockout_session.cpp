#include "scanner/lockout_session.h"

#include "core/text.h"
#include "editor/code_tables.h"
#include "scanner/field_conversions.h"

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
    for (int replies = 0; replies < kMaxListReplies; ++replies) {
        link.pause(timing.lockout_interval);
        const Reply reply = link.fixed("GLF", timing.lockout_reply);
        if (!reply.complete) {
            link.log("the lockout list ends without its last reply");
            return;
        }
        const std::string value = reply.field(1);
        if (value == "-1") {
            result.complete = true;
            return;
        }
        if (value.size() == 8) {
            broken = 0;
            result.codes.push_back(value);
        } else if (++broken > timing.failure_message_after) {
            link.log("the lockout list ends after broken replies");
            return;
        }
    }
}

void lock(Link& link, const std::string& word, const std::string& code)
{
    link.fixed(word + "," + code, link.timing().lockout_write);
}

template <typename Steps>
LockoutResult exchange(Port& port, const SerialSettings& settings, Link& link, Steps steps)
{
    LockoutResult result;
    result.connect = connect_direct(port, settings, link);
    if (result.connect != DirectConnect::Connected)
        return result;
    result.end = run_session(link, [&] {
        steps();
        read_list(link, result);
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
    return exchange(port, settings, link, [] {});
}

LockoutResult add_lockouts(Port& port, const SerialSettings& settings, Link& link, const LockoutList& list)
{
    return exchange(port, settings, link, [&] {
        for (const auto& row : list.rows())
            if (!row.remove)
                lock(link, "LOF", row.code());
    });
}

LockoutResult send_lockouts(Port& port, const SerialSettings& settings, Link& link, const LockoutList& list)
{
    return exchange(port, settings, link, [&] {
        for (const auto& row : list.rows())
            lock(link, "ULF", row.code());
        for (const auto& row : list.rows())
            if (!row.remove)
                lock(link, "LOF", row.code());
    });
}

} // namespace kyn::scanner
