/*
 * Compares the systems a send wrote with the same systems read back from the scanner.
 * `verify_send` runs one link session: it enters program mode, reads the scanner's system list,
 * and matches each sent system to its list entry by scanner index. It then reads those entries
 * back by position, converts each one into the send's own form, and hands both sides to
 * `compare_sent_system`. That function walks the type, the system values, the group quick keys,
 * and then the groups and their records by order. Each mismatch becomes a SendDifference.
 * `send_checked` runs the check only after a send that ended Done and was not cancelled.
 */
#include "scanner/verify_send.h"

#include "core/text.h"
#include "scanner/read_session.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

namespace kyn::scanner {
namespace {

constexpr std::array<std::string_view, 8> kSystemFields { "name", "quick key", "hold time", "lockout",
    "attenuator", "delay", "data skip", "alert" };
constexpr std::array<std::string_view, 3> kGroupFields { "name", "quick key", "lockout" };
constexpr std::array<std::string_view, 10> kChannelFields { "name", "frequency", "step", "mode", "tone",
    "tone lockout", "lockout", "priority", "attenuator", "alert" };
constexpr std::array<std::string_view, 4> kTalkGroupFields { "name", "talk-group ID", "lockout", "alert" };

// The name is trimmed before it is quoted, so padding in a stored name does not show in the
// message.
std::string in_quotes(std::string_view text)
{
    return "\"" + trimmed(text) + "\"";
}

template <std::size_t N>
void compare_fields(const std::vector<std::string>& sent, const std::vector<std::string>& read,
    const std::array<std::string_view, N>& names, const SendDifference& where,
    std::vector<SendDifference>& out)
{
    // The shorter side is padded with empty strings, so a missing trailing field counts as equal
    // to an empty one. For example, sent {"Fire","2"} against read {"Fire"} gives one difference,
    // at index 1, with sent "2" and read "".
    const std::size_t n = std::max(sent.size(), read.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::string a = i < sent.size() ? sent[i] : std::string();
        const std::string b = i < read.size() ? read[i] : std::string();
        if (a == b)
            continue;
        SendDifference d = where;
        // Positions past the name table fall back to a 1-based number. Index 10 of a channel
        // therefore reads "field 11".
        d.what = i < N ? std::string(names[i]) : "field " + num(static_cast<long long>(i + 1));
        d.sent = a;
        d.read = b;
        out.push_back(std::move(d));
    }
}

// Builds a record-level finding, such as a missing record, whose `what` stands alone. Clearing
// `has_values` makes `text` print no sent and read values for it.
SendDifference statement(SendDifference where, std::string what)
{
    where.what = std::move(what);
    where.has_values = false;
    return where;
}

} // namespace

std::string SendDifference::text() const
{
    std::string out = "System " + in_quotes(system);
    // Group and line are omitted when 0, and the label is printed only together with a line
    // number.
    if (group > 0)
        out += ", group " + num(group) + " " + in_quotes(group_name);
    if (line > 0)
        out += ", line " + num(line) + (label.empty() ? std::string() : ", " + label);
    if (!has_values)
        return out + ": " + what;
    return out + ": " + what + " sent \"" + sent + "\", read \"" + read + "\"";
}

std::vector<SendDifference> compare_sent_system(const SendSystem& sent, const SendSystem& read)
{
    std::vector<SendDifference> out;
    SendDifference where;
    where.system = sent.name;
    // The single-value type and group-key strings go through the same comparison as one-element
    // lists, so they report under their own names.
    compare_fields(
        { sent.type_code }, { read.type_code }, std::array<std::string_view, 1> { "type" }, where, out);
    compare_fields(sent.fields, read.fields, kSystemFields, where, out);
    compare_fields({ sent.group_keys }, { read.group_keys },
        std::array<std::string_view, 1> { "group quick keys" }, where, out);
    // Groups are paired by position, not by name or number. A group left over on the read side is
    // numbered by its position, g + 1, because no sent group gives it a number.
    const std::size_t groups = std::max(sent.groups.size(), read.groups.size());
    for (std::size_t g = 0; g < groups; ++g) {
        if (g >= sent.groups.size()) {
            SendDifference d = where;
            d.group = static_cast<int>(g + 1);
            d.group_name = read.groups[g].name;
            out.push_back(statement(d, "in the scanner, not sent"));
            continue;
        }
        const SendGroup& a = sent.groups[g];
        SendDifference at_group = where;
        at_group.group = a.number;
        at_group.group_name = a.name;
        if (g >= read.groups.size()) {
            out.push_back(statement(at_group, "not in the scanner"));
            continue;
        }
        const SendGroup& b = read.groups[g];
        compare_fields(a.fields, b.fields, kGroupFields, at_group, out);
        const std::size_t records = std::max(a.records.size(), b.records.size());
        for (std::size_t r = 0; r < records; ++r) {
            SendDifference at_record = at_group;
            if (r >= a.records.size()) {
                at_record.label = b.records[r].label;
                out.push_back(statement(at_record, "in the scanner, not sent"));
                continue;
            }
            at_record.line = a.records[r].line;
            at_record.label = a.records[r].label;
            if (r >= b.records.size()) {
                out.push_back(statement(at_record, "not in the scanner"));
                continue;
            }
            // Whether the sent system is a channel system picks the field names for all its
            // records. The read side is assumed to have the same form.
            if (sent.channels)
                compare_fields(a.records[r].fields, b.records[r].fields, kChannelFields, at_record, out);
            else
                compare_fields(a.records[r].fields, b.records[r].fields, kTalkGroupFields, at_record, out);
        }
    }
    return out;
}

std::string VerifyResult::message() const
{
    if (differences.empty())
        return {};
    const std::size_t n = differences.size();
    std::string out = "The scanner holds " + num(static_cast<long long>(n))
        + (n == 1 ? " difference" : " differences") + " from what was sent:";
    // At most `kEndMessageItems` differences are listed in the message, and the rest are only
    // counted. With a limit of 10 and 13 differences, the message lists 10 and ends with "... and
    // 3 more".
    for (std::size_t i = 0; i < n && i < kEndMessageItems; ++i)
        out += "\n" + differences[i].text();
    if (n > kEndMessageItems)
        out += "\n... and " + num(static_cast<long long>(n - kEndMessageItems))
            + " more, listed in senddata.txt";
    return out;
}

VerifyResult verify_send(Link& link, const SendSnapshot& snapshot, const SendResult& sent)
{
    VerifyResult result;
    result.end = run_session(link, [&] {
        const LinkTiming& timing = link.timing();
        link.status("Checking what the scanner stored");
        // The read-back commands need program mode, so "PRG" is sent first even though the send's
        // link may already be in it.
        link.fixed("PRG", timing.program_step);
        ConnectResult list;
        // The SCT reply's leading number is taken as the system count that `read_system_list`
        // walks from the first index.
        list.system_count = link.fixed("SCT", timing.short_query).value();
        const std::optional<int> first = first_system_index(link, list.first_index);
        if (!first) {
            link.message(no_communication_message());
            link.stop("no system list to check against");
        }
        if (read_system_list(link, *first, leading_int(list.system_count), list) != ConnectOutcome::Connected)
            link.stop("the scanner's system list could not be read for the check");

        ReadRequest request;
        request.systems = list.systems;
        std::vector<std::pair<const SendSystem*, int>> checked; // what was sent, and its position
        for (const SentSystem& s : sent.sent) {
            const auto system = std::find_if(snapshot.systems.begin(), snapshot.systems.end(),
                [&](const SendSystem& x) { return x.index == s.index; });
            // A sent system that is absent from the snapshot is skipped silently and is not
            // reported as a difference.
            if (system == snapshot.systems.end())
                continue;
            const auto entry = std::find_if(list.systems.begin(), list.systems.end(),
                [&](const ScannerSystem& x) { return x.index == s.scanner_index; });
            if (entry == list.systems.end()) {
                SendDifference d;
                d.system = system->name;
                result.differences.push_back(statement(d, "not in the scanner"));
                continue;
            }
            // The systems are read back by their list position, so `checked` keeps that same
            // position to pair each reply with what was sent.
            request.positions.push_back(entry->position);
            checked.emplace_back(&*system, entry->position);
        }
        const ReadResult read = read_systems(link, request);
        // A cancel during the read-back is passed on as SessionCancelled. Any other end short of
        // Done stops the check.
        if (read.end == SessionEnd::Cancelled)
            throw SessionCancelled();
        if (read.end != SessionEnd::Done)
            link.stop("the systems sent could not be read back");
        for (const auto& [system, position] : checked) {
            const auto back = std::find_if(read.systems.begin(), read.systems.end(),
                [position = position](const ReadSystem& r) { return r.source.position == position; });
            if (back == read.systems.end()) {
                SendDifference d;
                d.system = system->name;
                result.differences.push_back(statement(d, "could not be read back"));
                continue;
            }
            auto record = std::make_unique<SystemRecord>();
            fill_system_record(*record, *back);
            // Converting the read system into a SendSystem through a SystemRecord puts converted
            // values, such as tones and steps, into the same form the send wrote.
            const SendSystem as_read = send_system_of(*record, read_work_file_lines(*back), system->index);
            for (auto& d : compare_sent_system(*system, as_read))
                result.differences.push_back(std::move(d));
        }
        result.checked = true;
    });
    // Every difference goes to the log. The status line and message are set only when the
    // comparison actually finished.
    for (const auto& d : result.differences)
        link.log("difference: " + d.text());
    if (result.checked) {
        const std::size_t n = result.differences.size();
        link.status(n == 0
                ? std::string("Checked: the scanner holds what was sent")
                : "Checked: " + num(static_cast<long long>(n)) + (n == 1 ? " difference" : " differences"));
        if (n > 0)
            link.message(result.message());
    }
    return result;
}

CheckedSend send_checked(Link& link, const SendSnapshot& snapshot, const SendOptions& options, bool verify)
{
    CheckedSend out;
    out.send = send_systems(link, snapshot, options);
    // A send that stopped early or was cancelled leaves `verifying` false and `verify` at its
    // defaults.
    out.verifying = verify && out.send.end == SessionEnd::Done && !link.cancelled();
    if (out.verifying)
        out.verify = verify_send(link, snapshot, out.send);
    return out;
}

} // namespace kyn::scanner
