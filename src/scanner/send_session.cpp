/*
 * Builds everything a send needs and runs the send and the deletion over the link. On the window
 * thread, `UploadList` turns the workspace's systems into sortable, tickable rows.
 * `send_system_of` and `make_send_snapshot` convert the ticked systems into command fields.
 * `deletions_before_send` and `confirm_trunked_erase` then settle which scanner systems go first.
 * On the worker, `send_systems` checks the model, backs up, runs `erase`, then drives one `Sender`
 * through every system. `Sender` records each create or write the scanner did not store as a
 * `NotStored` in the shared `SendResult`, whose `text`, `status_text` and `end_message` word the
 * outcome.
 */
#include "scanner/send_session.h"

#include "core/system_file_commands.h"
#include "core/text.h"
#include "editor/code_tables.h"
#include "scanner/field_conversions.h"
#include "scanner/record_reply.h"
#include "settings_editor/quick_keys.h"

#include <algorithm>
#include <optional>

namespace kyn::scanner {
namespace {

// The name is trimmed before quoting; both the trunked-erase question and `NotStored::text` use
// this form.
std::string in_quotes(std::string_view name)
{
    return "\"" + trimmed(name) + "\"";
}

// Each field is preceded by a comma, so appending the result to "SIN,5" gives "SIN,5,a,b"; an
// empty list appends nothing.
std::string joined(const std::vector<std::string>& fields)
{
    std::string out;
    for (const auto& f : fields)
        out += "," + f;
    return out;
}

// Compares lowercased copies, so "abc" and "ABC" are equal and a stable sort keeps their current
// order.
bool less_nocase(const std::string& a, const std::string& b)
{
    return to_lower(a) < to_lower(b);
}

} // namespace

// -- Upload list ------------------------------------------------------------------------------

UploadList::UploadList(const Workspace& ws)
{
    // `place` counts every entry of the tree order, skipped ones included, so the "#" column can
    // have gaps.
    const auto order = ws.tree().systems_in_tree_order();
    for (std::size_t place = 0; place < order.size(); ++place) {
        const int n = order[place];
        // Indexes outside the tables and systems with no name get no row.
        if (!SystemTables::valid_index(n) || ws.system(n).name().empty())
            continue;
        const auto& s = ws.system(n);
        UploadRow row;
        row.index = n;
        row.place = static_cast<int>(place);
        row.name = s.name();
        // A type value with no matching system type leaves the type column empty, which sorts
        // first when ascending.
        const SystemType* type = find_system_type(leading_int(s.params[param::type]));
        row.type = type ? std::string(type->short_name) : std::string();
        // The stored value is one more than the scanner key; 0 or less means no key, and its sort
        // key "9999" puts it after every real key.
        const int stored = leading_int(s.params[param::quick_key]);
        if (stored <= 0) {
            row.qkey = "None";
            row.qkey2 = "9999";
        } else {
            const int key = stored - 1;
            row.qkey = num(key);
            // Keys ending in 0 get 10 added so they sort after the 9 of their decade: key 0 sorts
            // as 10, after 9; key 10 sorts as 20, after 19.
            std::string sort = num(key % 10 == 0 ? key + 10 : key);
            // Zero-padded to four characters so the string comparison matches numeric order, e.g.
            // key 3 gives "0003" and key 0 gives "0010".
            row.qkey2 = std::string(sort.size() < 4 ? 4 - sort.size() : 0, '0') + sort;
        }
        m_rows.push_back(std::move(row));
    }
}

void UploadList::tick_all(bool on)
{
    for (auto& row : m_rows)
        row.ticked = on;
}

void UploadList::sort_by(UploadColumn column)
{
    // Sorts stably on a string member named by pointer-to-member; descending swaps the arguments
    // rather than negating, so equal rows keep their order either way.
    auto by = [this](std::string UploadRow::*field, bool ascending) {
        std::stable_sort(m_rows.begin(), m_rows.end(), [&](const UploadRow& a, const UploadRow& b) {
            return ascending ? less_nocase(a.*field, b.*field) : less_nocase(b.*field, a.*field);
        });
    };
    switch (column) {
    case UploadColumn::Name:
        // The flag starts false and is flipped before sorting, so the first click on a column
        // sorts ascending and each later click reverses.
        m_name_ascending = !m_name_ascending;
        by(&UploadRow::name, m_name_ascending);
        break;
    case UploadColumn::Type:
        m_type_ascending = !m_type_ascending;
        by(&UploadRow::type, m_type_ascending);
        break;
    // Two stable passes: names first, then quick keys, so rows with the same key stay in name
    // order; this column always sorts ascending.
    case UploadColumn::Qkey:
        by(&UploadRow::name, true);
        by(&UploadRow::qkey2, true);
        break;
    }
}

// Follows the rows' current order, so the last sort decides the send order.
std::vector<int> UploadList::ticked_indexes() const
{
    std::vector<int> out;
    for (const auto& row : m_rows)
        if (row.ticked)
            out.push_back(row.index);
    return out;
}

// -- Snapshot ------------------------------------------------------------------------------------

SendSystem send_system_of(const SystemRecord& s, const std::vector<std::string>& lines, int n)
{
    SendSystem out;
    out.index = n;
    out.name = s.name();
    out.type_code = conv::system_type_code(s.params[param::type]);
    // Only "CNV" and "RACE" systems use the channel commands; every other type code uses the
    // talkgroup ones.
    out.channels = out.type_code == "CNV" || out.type_code == "RACE";
    out.fields = conv::system_fields(s);
    out.group_keys = conv::group_keys_code(group_keys_or_default(s.params[param::group_keys]));

    // The work file: the record counts of every group on line 2, then the records of one
    // group after the other.
    const int file_groups = group_count(s.kind());
    std::vector<int> counts;
    const auto count_items = lines.size() > 1 ? split_items(lines[1]) : std::vector<std::string> {};
    for (int g = 1; g <= file_groups; ++g)
        counts.push_back(static_cast<std::size_t>(g) < count_items.size()
                ? std::clamp(leading_int(count_items[static_cast<std::size_t>(g)]), 0, kMaxRecords)
                : 0);
    std::vector<std::size_t> first_line(static_cast<std::size_t>(file_groups) + 1, 2);
    for (int g = 1; g < file_groups; ++g)
        first_line[static_cast<std::size_t>(g)] = first_line[static_cast<std::size_t>(g - 1)]
            + static_cast<std::size_t>(counts[static_cast<std::size_t>(g - 1)]);

    // Groups beyond those the work file holds are still sent when in use, but carry no records.
    const int groups = groups_of(out.type_code == "RACE");
    for (int g = 1; g <= groups; ++g) {
        if (!s.group_in_use(g))
            continue;
        SendGroup group;
        group.number = g;
        group.name = s.groups[g][group_field::name];
        group.fields = conv::group_fields(s.groups[g]);
        if (g <= file_groups) {
            const std::size_t from = first_line[static_cast<std::size_t>(g - 1)];
            for (int r = 0; r < counts[static_cast<std::size_t>(g - 1)]; ++r) {
                const std::size_t at = from + static_cast<std::size_t>(r);
                // A file shorter than its counts claim ends that group's records early.
                if (at >= lines.size())
                    break;
                // The first item of a line is dropped; the next is the label. A line that is blank
                // or fails conversion is left out, but `r + 1` keeps each sent line numbered by
                // its place in the group.
                auto items = split_items(lines[at]);
                if (items.empty())
                    continue;
                std::vector<std::string> values(items.begin() + 1, items.end());
                auto fields = out.channels ? conv::channel_fields(values) : conv::talkgroup_fields(values);
                if (fields)
                    group.records.push_back({ r + 1, trimmed(values[0]), std::move(*fields) });
            }
        }
        out.groups.push_back(std::move(group));
    }
    return out;
}

SendSnapshot make_send_snapshot(const Workspace& ws, const std::vector<int>& indexes)
{
    SendSnapshot snapshot;
    // Indexes keep their given order; invalid or unnamed ones are skipped without notice.
    for (int n : indexes)
        if (SystemTables::valid_index(n) && !ws.system(n).name().empty())
            snapshot.systems.push_back(send_system_of(ws.system(n), system_work_lines(ws, n), n));
    return snapshot;
}

Deletions deletions_before_send(
    ReplaceChoice choice, const std::vector<ScannerSystem>& scanner, const SendSnapshot& snapshot)
{
    Deletions out;
    // Clear All takes every scanner system and writes no log; Keep returns nothing to delete.
    if (choice == ReplaceChoice::ClearAll) {
        out.systems = scanner;
        return out;
    }
    if (choice != ReplaceChoice::OverwriteSameName)
        return out;
    out.overwrite_log.push_back("systems in the scanner: " + num(static_cast<long long>(scanner.size())));
    out.overwrite_log.push_back("systems to send: " + num(static_cast<long long>(snapshot.systems.size())));
    // Each scanner system is added at most once, but every scanner system whose trimmed name
    // matches some system to send is added, duplicates included.
    for (const auto& s : scanner) {
        const std::string name = trimmed(s.name);
        for (const auto& sending : snapshot.systems) {
            if (trimmed(sending.name) != name)
                continue;
            out.systems.push_back(s);
            out.overwrite_log.push_back(
                "match: " + name + " (scanner position " + num(s.position) + ", index " + num(s.index) + ")");
            break;
        }
    }
    return out;
}

std::string trunked_erase_question(std::string_view name)
{
    return in_quotes(name) + std::string(kTrunkedEraseQuestion);
}

std::vector<std::string> confirm_trunked_erase(Deletions& deletions, SendSnapshot& snapshot,
    const std::function<Prompter::EachAnswer(const ScannerSystem&)>& ask)
{
    std::vector<std::string> kept;
    bool erase_all = false;
    std::vector<ScannerSystem> erased;
    for (const ScannerSystem& s : deletions.systems) {
        // Only systems of kind 1 are asked about; the rest, and every system after a Yes to All,
        // are erased without asking.
        if (s.kind != 1 || erase_all) {
            erased.push_back(s);
            continue;
        }
        switch (ask(s)) {
        case Prompter::EachAnswer::YesToAll:
            erase_all = true;
            [[fallthrough]];
        case Prompter::EachAnswer::Yes:
            erased.push_back(s);
            continue;
        case Prompter::EachAnswer::No:
            break;
        }
        // A No keeps this system and drops every system to send with the same trimmed name, so the
        // send does not add a second copy beside it.
        const std::string name = trimmed(s.name);
        kept.push_back(name);
        std::erase_if(
            snapshot.systems, [&](const SendSystem& sending) { return trimmed(sending.name) == name; });
        deletions.overwrite_log.push_back("kept, trunked: " + name);
    }
    deletions.systems = std::move(erased);
    return kept;
}

// -- The sessions -----------------------------------------------------------------------------

namespace {

// The leading number of the "MEM" reply, held to 0..100.
int memory_figure(Link& link)
{
    return std::clamp(leading_int(link.fixed("MEM", link.timing().short_query).value()), 0, 100);
}

/// Deletes `systems` from the last position to the first; false when a reply is not
/// "DSY,OK" (the deletion stops there).
bool erase(Link& link, std::vector<ScannerSystem> systems, std::vector<int>& deleted, int& memory)
{
    const LinkTiming& timing = link.timing();
    // `systems` is a copy, so sorting it by position from highest to lowest leaves the caller's
    // list as it was.
    std::sort(systems.begin(), systems.end(),
        [](const ScannerSystem& a, const ScannerSystem& b) { return a.position > b.position; });
    link.status(std::string(kErasingSystems));
    for (std::size_t i = 0; i < systems.size(); ++i) {
        const ScannerSystem& s = systems[i];
        // Each deletion waits the delete interval and reads "MEM" first, so `memory` holds the
        // figure taken before the last deletion.
        link.pause(timing.delete_interval);
        memory = memory_figure(link);
        link.status(std::string(kErasingSystem) + num(s.position));
        // Progress shows i of n before system i is deleted.
        link.progress(static_cast<int>(i), static_cast<int>(systems.size()), link.last_status());
        link.discard();
        link.fixed("PRG", timing.program_step);
        link.discard();
        // The system is deleted by its scanner index, not its position; deletions already done
        // stay in `deleted` when a later one fails.
        Reply reply = link.polled("DSY," + num(s.index), "DSY", timing.write_limit);
        if (!reply.contains("DSY,OK")) {
            link.log("not deleted: " + s.name);
            return false;
        }
        deleted.push_back(s.index);
    }
    return true;
}

/// A create or write is asked at most this often in all while the scanner refuses it.
constexpr int kAttempts = 5;

/// The send of one system after the other; `send` returns false when the whole send
/// must end. What the scanner did not store is noted in the result and the log.
class Sender {
public:
    // `m_result` is written directly as systems go, so a send that ends early still reports what
    // was created and what was not stored.
    Sender(Link& link, SendResult& result)
        : m_link(link)
        , m_timing(link.timing())
        , m_result(result)
    {
    }

    bool send(const SendSystem& system, int row)
    {
        // "PRG" is sent before every system, and the memory figure is read at each system's start.
        m_link.fixed("PRG", m_timing.program_step);
        m_result.memory_percent = memory_figure(m_link);

        // The reply is tested for "ERR", then "NG", then "-1". A failed system create is not noted
        // as `NotStored`; it only shows a message and ends the send.
        Reply created = m_link.polled("CSY," + system.type_code, "CSY", m_timing.create_system_limit);
        if (created.contains("ERR"))
            return fail(kSystemError);
        if (created.contains("NG"))
            return fail(kSystemNotInProgramMode);
        // `aborted` makes `send_systems` give the memory-full reason for stopping.
        if (created.contains("-1")) {
            m_result.aborted = true;
            return fail(kSystemNoResources);
        }
        // A system index is taken from field 1 of a complete reply and may be 0; a missing or
        // negative index ends the send.
        auto index = created.complete ? chain_index(created.field(1)) : std::nullopt;
        if (!index || *index < 0) {
            // No index to fill: the scanner may or may not hold a new empty system.
            m_link.log("timeout create system");
            return fail(kSystemError);
        }
        const int s = *index;
        // The system counts as sent once created, before its settings, groups or keys are written,
        // so a partly filled system is still listed.
        m_result.sent.push_back({ system.index, s });
        m_link.status(num(row) + ":" + num(s));
        // Every `NotStored` made from here through `about` carries this name.
        m_system = system.name;

        // A refused or unanswered "SIN" is noted and the groups still follow; only "NG" ends the
        // send.
        if (!write_noted("SIN," + num(s) + joined(system.fields), "SIN", "timeout send systempars",
                kSystemNotInProgramMode, about(NotStored::What::SystemSettings)))
            return false;
        for (const SendGroup& group : system.groups)
            if (!send_group(system, group, s))
                return false;
        return write_noted("QGL," + num(s) + "," + system.group_keys, "QGL", "timeout send groupkeys",
            kSystemNotInProgramMode, about(NotStored::What::GroupKeys));
    }

    /// The system quick-key status, after the last system.
    bool send_status(const std::string& status)
    {
        // The quick-key status belongs to no system, and its text names the status instead.
        m_system.clear();
        return write_noted("QSL," + conv::system_status_blocks(status), "QSL", "timeout send syskeys",
            kSystemNotInProgramMode, about(NotStored::What::QuickKeyStatus));
    }

private:
    // `End` means the whole send must stop; the other values let it go on.
    enum class Created { Yes, Refused, Unanswered, End };
    enum class Written { Yes, Refused, NoAnswer, End };

    // Returns false so callers can `return fail(...)` to end the send in one statement.
    bool fail(std::string_view message)
    {
        m_link.message(std::string(message));
        return false;
    }

    NotStored about(NotStored::What what) const
    {
        NotStored item;
        item.what = what;
        item.system = m_system;
        return item;
    }

    void note(NotStored item)
    {
        m_link.log("not stored: " + item.text());
        m_result.not_sent.push_back(std::move(item));
    }

    /// A write command: a refusal is asked again, five times in all; "NG" ends the send
    /// with `not_in_program_mode`; a reply that does not come is logged as `timeout_mark`.
    Written write(const std::string& command, std::string_view word, const std::string& timeout_mark,
        std::string_view not_in_program_mode)
    {
        // Refusals are polled again up to five times in all; e.g. ERR, ERR, OK takes three polls
        // and yields Yes. A missing answer is not asked again.
        for (int attempt = 1; attempt <= kAttempts; ++attempt) {
            switch (write_answer(m_link.polled(command, word, m_timing.write_limit))) {
            case WriteAnswer::Taken:
                return Written::Yes;
            case WriteAnswer::Refused:
                m_link.log("refused " + std::string(word) + ", attempt " + num(attempt));
                break;
            case WriteAnswer::NotInProgramMode:
                fail(not_in_program_mode);
                return Written::End;
            case WriteAnswer::NoAnswer:
                m_link.log(timeout_mark);
                return Written::NoAnswer;
            }
        }
        return Written::Refused;
    }

    /// `write`, noting `item` when the scanner did not store it; false when the send ends.
    bool write_noted(const std::string& command, std::string_view word, const std::string& timeout_mark,
        std::string_view not_in_program_mode, NotStored item)
    {
        // Refused and unanswered writes are noted and return true, so the send goes on; only `End`
        // returns false.
        switch (write(command, word, timeout_mark, not_in_program_mode)) {
        case Written::Yes:
            return true;
        case Written::End:
            return false;
        case Written::Refused:
            item.why = NotStored::Why::Refused;
            break;
        case Written::NoAnswer:
            item.why = NotStored::Why::NoAnswer;
            break;
        }
        note(std::move(item));
        return true;
    }

    /// Creates a record under `parent` ("ACC", "ACT"): a refusal is asked again, five
    /// times in all; full memory ends the send.
    Created create(const std::string& word, int parent, std::string_view no_resources, int& index)
    {
        // "ERR" is polled again silently, unlike `write`, which logs each refusal. A record's
        // index must be above 0, while system and group indexes may be 0.
        for (int attempt = 1; attempt <= kAttempts; ++attempt) {
            Reply reply = m_link.polled(word + "," + num(parent), word, m_timing.write_limit);
            if (reply.contains("ERR"))
                continue;
            if (reply.contains("NG")) {
                fail(kSystemNotInProgramMode);
                return Created::End;
            }
            if (reply.contains("-1")) {
                m_result.aborted = true;
                fail(no_resources);
                return Created::End;
            }
            auto created = reply.complete ? chain_index(reply.field(1)) : std::nullopt;
            if (created && *created > 0) {
                index = *created;
                return Created::Yes;
            }
            m_link.log("timeout create " + word);
            return Created::Unanswered;
        }
        return Created::Refused;
    }

    /// A group with no index to fill: its lines had nowhere to go.
    void group_not_created(NotStored item, NotStored::Why why, const SendGroup& group)
    {
        // The group's records all count as not stored, so `records()` gives 1 plus the number of
        // lines.
        item.why = why;
        item.lines_not_sent = static_cast<int>(group.records.size());
        note(std::move(item));
    }

    bool send_group(const SendSystem& system, const SendGroup& group, int s)
    {
        NotStored about_group = about(NotStored::What::Group);
        about_group.group = group.number;
        about_group.group_name = group.name;
        const std::string create_word = system.channels ? "AGC" : "AGT";
        m_link.pause(m_timing.group_create_pause);
        Reply created = m_link.polled(create_word + "," + num(s), create_word, m_timing.create_group_limit);
        // A refused group create is not asked again: a message shows, the group and its lines are
        // noted, and the next group follows.
        if (created.contains("ERR")) {
            m_link.message(std::string(kGroupError));
            group_not_created(about_group, NotStored::Why::NotCreated, group);
            return true;
        }
        if (created.contains("NG"))
            return fail(kGroupNotInProgramMode);
        if (created.contains("-1")) {
            m_result.aborted = true;
            // The message is the scanner's reply text followed by `kGroupNoResources`, which
            // begins with a space.
            return fail(created.text + std::string(kGroupNoResources));
        }
        auto index = created.complete ? chain_index(created.field(1)) : std::nullopt;
        if (!index || *index < 0) {
            m_link.log("timeout create group");
            group_not_created(about_group, NotStored::Why::CreateNotAnswered, group);
            return true;
        }
        const int gi = *index;
        m_link.log("group " + num(group.number) + " created: " + num(gi));
        // A refused or unanswered "GIN" is noted, yet the records still go into the created group.
        if (!write_noted("GIN," + num(gi) + joined(group.fields), "GIN", "timeout send grouppars",
                kGroupNotInProgramMode, about_group))
            return false;

        const std::string record_word = system.channels ? "ACC" : "ACT";
        const std::string fill_word = system.channels ? "CIN" : "TIN";
        const std::string_view no_resources = system.channels ? kChannelNoResources : kTalkGroupNoResources;
        for (const SendRecord& record : group.records) {
            // Each record's item copies the group's system, number and name, so its text places it
            // fully.
            NotStored about_record = about_group;
            about_record.what = NotStored::What::Record;
            about_record.line = record.line;
            about_record.label = record.label;
            int ci = 0;
            Created c = create(record_word, gi, no_resources, ci);
            if (c == Created::End)
                return false;
            if (c == Created::Refused || c == Created::Unanswered) {
                about_record.why
                    = c == Created::Refused ? NotStored::Why::NotCreated : NotStored::Why::CreateNotAnswered;
                note(std::move(about_record));
                continue;
            }
            // A record fill that meets "NG" shows the system's not-in-program-mode message.
            if (!write_noted(fill_word + "," + num(ci) + joined(record.fields), fill_word,
                    system.channels ? "ToutCIN" : "ToutTIN", kSystemNotInProgramMode,
                    std::move(about_record)))
                return false;
        }
        return true;
    }

    Link& m_link;
    const LinkTiming& m_timing;
    SendResult& m_result;
    std::string m_system; ///< the name of the system being sent
};

} // namespace

// An incomplete reply is NoAnswer. "NG" in the first or second field wins over "ERR" and "-1". Any
// other complete reply counts as taken: "SIN,ERR" is Refused, "SIN,OK" is Taken.
WriteAnswer write_answer(const Reply& reply)
{
    if (!reply.complete)
        return WriteAnswer::NoAnswer;
    const auto fields = reply_fields(reply.text);
    auto is = [&](std::size_t i, std::string_view word) {
        return i < fields.size() && trimmed(fields[i]) == word;
    };
    if (is(0, "NG") || is(1, "NG"))
        return WriteAnswer::NotInProgramMode;
    if (is(0, "ERR") || is(1, "ERR") || is(1, "-1"))
        return WriteAnswer::Refused;
    return WriteAnswer::Taken;
}

std::string NotStored::text() const
{
    std::string where = what == What::QuickKeyStatus ? std::string("System quick-key status")
                                                     : "System " + in_quotes(system);
    if (group > 0)
        where += ", group " + num(group) + " " + in_quotes(group_name);
    if (line > 0)
        where += ", line " + num(line) + ", " + label;

    std::string subject;
    switch (what) {
    case What::SystemSettings:
        subject = "system settings ";
        break;
    case What::Group:
        // A group whose create failed reads "group not created"; one whose "GIN" failed reads
        // "group settings refused" or "not answered".
        subject = why == Why::NotCreated || why == Why::CreateNotAnswered ? "group " : "group settings ";
        break;
    case What::GroupKeys:
        subject = "group quick keys ";
        break;
    case What::Record:
    case What::QuickKeyStatus:
        break;
    }
    std::string outcome;
    switch (why) {
    case Why::NotCreated:
    case Why::CreateNotAnswered:
        outcome = "not created";
        // A group create with no answer and 3 lines reads: group not created (no usable answer, an
        // empty group may be left in the scanner), 3 lines not sent.
        if (why == Why::CreateNotAnswered)
            outcome += std::string(" (no usable answer, an empty ")
                + (what == What::Group ? "group" : "record") + " may be left in the scanner)";
        if (lines_not_sent > 0)
            outcome += ", " + num(lines_not_sent) + (lines_not_sent == 1 ? " line" : " lines") + " not sent";
        break;
    case Why::Refused:
        outcome = what == What::Record ? "refused, left empty in the scanner" : "refused";
        break;
    case Why::NoAnswer:
        outcome = "not answered, may not be stored";
        break;
    }
    return where + ": " + subject + outcome;
}

// Every item counts at least one record, so a refused "SIN" or "QGL" adds one too.
int SendResult::records_not_stored() const
{
    int n = 0;
    for (const auto& item : not_sent)
        n += item.records();
    return n;
}

// A stopped send with 2 missing reads "Send stopped, 2 records not stored"; a cancelled send never
// shows the count.
std::string SendResult::status_text() const
{
    const int missing = records_not_stored();
    const std::string counted = num(missing) + (missing == 1 ? " record" : " records") + " not stored";
    switch (end) {
    case SessionEnd::Done:
        break;
    case SessionEnd::Stopped:
        return missing == 0 ? std::string("Send stopped") : "Send stopped, " + counted;
    case SessionEnd::Cancelled:
        return "Send cancelled";
    }
    return missing == 0 ? std::string(kSendDone) : counted;
}

// The heading counts records, while the list counts items: with 30 items, 25 lines are listed,
// then "... and 5 more".
std::string SendResult::end_message() const
{
    if (not_sent.empty())
        return {};
    const int missing = records_not_stored();
    std::string out = "The scanner did not store " + num(missing) + (missing == 1 ? " record:" : " records:");
    for (std::size_t i = 0; i < not_sent.size() && i < kEndMessageItems; ++i)
        out += "\n" + not_sent[i].text();
    if (not_sent.size() > kEndMessageItems)
        out += "\n... and " + num(static_cast<long long>(not_sent.size() - kEndMessageItems))
            + " more, listed in senddata.txt";
    return out;
}

SendResult send_systems(Link& link, const SendSnapshot& snapshot, const SendOptions& options)
{
    SendResult result;
    // An empty snapshot ends as Stopped without running a session or setting the status line.
    if (snapshot.systems.empty()) {
        link.message(std::string(kNoSystemsSelected));
        result.end = SessionEnd::Stopped;
        return result;
    }
    result.end = run_session(link, [&] {
        const LinkTiming& timing = link.timing();
        // The "MDL" reply must contain "230"; otherwise a message shows and `link.stop` is called
        // with the reason.
        if (!link.fixed("MDL", timing.model_query).contains("230")) {
            link.message(std::string(kWrongScannerModel));
            link.stop("wrong scanner model");
        }
        // A backup is made only when there are deletions and a folder is given; its result is kept
        // in `result.backup`.
        if (!options.delete_first.empty() && !options.backup_folder.empty())
            result.backup = back_up_systems(link, options.delete_first, options.backup_folder);
        // A deletion that fails stops before any system is sent, as `kEraseFailed` tells the user.
        if (!options.delete_first.empty()
            && !erase(link, options.delete_first, result.deleted, result.memory_percent)) {
            link.message(std::string(kEraseFailed));
            link.stop("a system to replace was not erased");
        }
        Sender sender(link, result);
        const int total = static_cast<int>(snapshot.systems.size());
        for (int i = 0; i < total; ++i) {
            const SendSystem& system = snapshot.systems[static_cast<std::size_t>(i)];
            // Progress moves once per system and carries its name; the row number passed to `send`
            // is 1-based.
            link.progress(i, total, system.name);
            if (!sender.send(system, i + 1))
                link.stop(result.aborted ? "the scanner's memory is full" : "the send could not go on");
        }
        // The quick-key status goes last, only when asked for and after every system.
        if (options.send_status && !sender.send_status(options.status))
            link.stop("the quick-key status could not be sent");
        link.progress(total, total, {});
    });
    // After a cancel neither the status line nor the end message is shown.
    if (result.end != SessionEnd::Cancelled) {
        link.status(result.status_text());
        if (const std::string text = result.end_message(); !text.empty())
            link.message(text);
    }
    return result;
}

DeleteResult delete_systems(
    Link& link, const std::vector<ScannerSystem>& systems, const std::filesystem::path& backup_folder)
{
    DeleteResult result;
    result.end = run_session(link, [&] {
        if (!systems.empty() && !backup_folder.empty())
            result.backup = back_up_systems(link, systems, backup_folder);
        // `complete` is false when any "DSY" reply was refused; the list is read again anyway, so
        // the caller sees what remains.
        result.complete = erase(link, systems, result.deleted, result.memory_percent);
        // The list as the scanner now holds it.
        const LinkTiming& timing = link.timing();
        ConnectResult list;
        link.fixed("PRG", timing.program_step);
        // "PRG" is sent again before reading the count, the first index and memory for the new
        // list.
        list.system_count = link.fixed("SCT", timing.short_query).value();
        const std::optional<int> first = first_system_index(link, list.first_index);
        result.memory_percent = memory_figure(link);
        // Without a first index the list stays empty and the outcome is NoCommunication.
        if (!first) {
            // As at connect: the list cannot be read, and the user is told what to check.
            link.message(no_communication_message());
            result.list_outcome = ConnectOutcome::NoCommunication;
            return;
        }
        result.list_outcome = read_system_list(link, *first, leading_int(list.system_count), list);
        result.systems = std::move(list.systems);
    });
    return result;
}

} // namespace kyn::scanner
