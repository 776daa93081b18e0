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

std::string in_quotes(std::string_view name)
{
    return "\"" + trimmed(name) + "\"";
}

std::string joined(const std::vector<std::string>& fields)
{
    std::string out;
    for (const auto& f : fields)
        out += "," + f;
    return out;
}

bool less_nocase(const std::string& a, const std::string& b)
{
    return to_lower(a) < to_lower(b);
}

} // namespace

// -- Upload list ------------------------------------------------------------------------------

UploadList::UploadList(const Workspace& ws)
{
    const auto order = ws.tree().systems_in_tree_order();
    for (std::size_t place = 0; place < order.size(); ++place) {
        const int n = order[place];
        if (!SystemTables::valid_index(n) || ws.system(n).name().empty())
            continue;
        const auto& s = ws.system(n);
        UploadRow row;
        row.index = n;
        row.place = static_cast<int>(place);
        row.name = s.name();
        const SystemType* type = find_system_type(leading_int(s.params[param::type]));
        row.type = type ? std::string(type->short_name) : std::string();
        const int stored = leading_int(s.params[param::quick_key]);
        if (stored <= 0) {
            row.qkey = "None";
            row.qkey2 = "9999";
        } else {
            const int key = stored - 1;
            row.qkey = num(key);
            std::string sort = num(key % 10 == 0 ? key + 10 : key);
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
    auto by = [this](std::string UploadRow::*field, bool ascending) {
        std::stable_sort(m_rows.begin(), m_rows.end(), [&](const UploadRow& a, const UploadRow& b) {
            return ascending ? less_nocase(a.*field, b.*field) : less_nocase(b.*field, a.*field);
        });
    };
    switch (column) {
    case UploadColumn::Name:
        m_name_ascending = !m_name_ascending;
        by(&UploadRow::name, m_name_ascending);
        break;
    case UploadColumn::Type:
        m_type_ascending = !m_type_ascending;
        by(&UploadRow::type, m_type_ascending);
        break;
    case UploadColumn::Qkey:
        by(&UploadRow::name, true);
        by(&UploadRow::qkey2, true);
        break;
    }
}

std::vector<int> UploadList::ticked_indexes() const
{
    std::vector<int> out;
    for (const auto& row : m_rows)
        if (row.ticked)
            out.push_back(row.index);
    return out;
}

// -- Snapshot ------------------------------------------------------------------------------------

namespace {

SendSystem snapshot_of(const Workspace& ws, int n)
{
    const SystemRecord& s = ws.system(n);
    SendSystem out;
    out.index = n;
    out.name = s.name();
    out.type_code = conv::system_type_code(s.params[param::type]);
    out.channels = out.type_code == "CNV" || out.type_code == "RACE";
    out.fields = conv::system_fields(s);
    out.group_keys = conv::group_keys_code(group_keys_or_default(s.params[param::group_keys]));

    // The work file: the record counts of every group on line 2, then the records of one
    // group after the other.
    const auto lines = system_work_lines(ws, n);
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

    const int groups = out.type_code == "RACE" ? 99 : 20;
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
                if (at >= lines.size())
                    break;
                auto items = split_items(lines[at]);
                if (items.empty())
                    continue;
                std::vector<std::string> values(items.begin() + 1, items.end());
                auto fields = out.channels ? conv::channel_fields(values) : conv::talkgroup_fields(values);
                if (fields)
                    group.records.push_back({ trimmed(values[0]), std::move(*fields) });
            }
        }
        out.groups.push_back(std::move(group));
    }

    if (!out.channels)
        for (int r = 1; r < kTrunkRows; ++r) {
            std::string freq = conv::freq_code(s.trunk_freqs[r][1]);
            if (!freq.empty())
                out.trunk_frequencies.push_back({ freq, trimmed(s.trunk_freqs[r][3]) });
        }
    return out;
}

} // namespace

SendSnapshot make_send_snapshot(const Workspace& ws, const std::vector<int>& indexes)
{
    SendSnapshot snapshot;
    for (int n : indexes)
        if (SystemTables::valid_index(n) && !ws.system(n).name().empty())
            snapshot.systems.push_back(snapshot_of(ws, n));
    return snapshot;
}

Deletions deletions_before_send(
    ReplaceChoice choice, const std::vector<ScannerSystem>& scanner, const SendSnapshot& snapshot)
{
    Deletions out;
    if (choice == ReplaceChoice::ClearAll) {
        out.systems = scanner;
        return out;
    }
    if (choice != ReplaceChoice::OverwriteSameName)
        return out;
    out.overwrite_log.push_back("systems in the scanner: " + num(static_cast<long long>(scanner.size())));
    out.overwrite_log.push_back("systems to send: " + num(static_cast<long long>(snapshot.systems.size())));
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

// -- The sessions -----------------------------------------------------------------------------

namespace {

int memory_figure(Link& link)
{
    return std::clamp(leading_int(link.fixed("MEM", link.timing().short_query).value()), 0, 100);
}

/// Deletes `systems` from the last position to the first; false when a reply is not
/// "DSY,OK" (the deletion stops there).
bool erase(Link& link, std::vector<ScannerSystem> systems, std::vector<int>& deleted, int& memory)
{
    const LinkTiming& timing = link.timing();
    std::sort(systems.begin(), systems.end(),
        [](const ScannerSystem& a, const ScannerSystem& b) { return a.position > b.position; });
    link.status(std::string(kErasingSystems));
    for (std::size_t i = 0; i < systems.size(); ++i) {
        const ScannerSystem& s = systems[i];
        link.pause(timing.delete_interval);
        memory = memory_figure(link);
        link.status(std::string(kErasingSystem) + num(s.position));
        link.progress(static_cast<int>(i), static_cast<int>(systems.size()), link.last_status());
        link.discard();
        link.fixed("PRG", timing.program_step);
        link.discard();
        Reply reply = link.polled("DSY," + num(s.index), "DSY", timing.write_limit);
        if (!reply.contains("DSY,OK")) {
            link.log("not deleted: " + s.name);
            return false;
        }
        deleted.push_back(s.index);
    }
    return true;
}

/// The send of one system after the other; `send` returns false when the whole send
/// must end.
class Sender {
public:
    Sender(Link& link, SendResult& result)
        : m_link(link)
        , m_timing(link.timing())
        , m_result(result)
    {
    }

    bool send(const SendSystem& system, int row)
    {
        m_link.fixed("PRG", m_timing.program_step);
        m_result.memory_percent = memory_figure(m_link);

        Reply created = m_link.polled("CSY," + system.type_code, "CSY", m_timing.create_system_limit);
        if (created.contains("ERR"))
            return fail(kSystemError);
        if (created.contains("NG"))
            return fail(kSystemNotInProgramMode);
        if (created.contains("-1")) {
            m_result.aborted = true;
            return fail(kSystemNoResources);
        }
        auto index = created.complete ? chain_index(created.field(1)) : std::nullopt;
        if (!index || *index < 0) {
            // No index to fill: the scanner may or may not hold a new empty system.
            m_link.log("timeout create system");
            return fail(kSystemError);
        }
        const int s = *index;
        m_result.sent.push_back({ system.index, s });
        m_link.status(num(row) + ":" + num(s));
        m_system = in_quotes(system.name);

        write("SIN," + num(s) + joined(system.fields), "SIN", "timeout send systempars");
        if (!system.trunk_frequencies.empty() && !send_trunk_frequencies(system, s))
            return false;
        for (const SendGroup& group : system.groups)
            if (!send_group(system, group, s))
                return false;
        write("QGL," + num(s) + "," + system.group_keys, "QGL", "timeout send groupkeys");
        return true;
    }

private:
    enum class Created { Yes, No, End };

    bool fail(std::string_view message)
    {
        m_link.message(std::string(message));
        return false;
    }

    /// A write command whose reply is not examined; a timeout is logged only.
    void write(const std::string& command, std::string_view word, const std::string& timeout_mark)
    {
        if (!m_link.polled(command, word, m_timing.write_limit).complete)
            m_link.log(timeout_mark);
    }

    /// Creates a record under `parent` ("ACC", "ACT", "ATF"): a refusal is asked again,
    /// five times in all; full memory ends the send.
    Created create(const std::string& word, int parent, std::string_view no_resources, int& index)
    {
        for (int attempt = 1; attempt <= 5; ++attempt) {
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
            break;
        }
        return Created::No;
    }

    bool send_trunk_frequencies(const SendSystem& system, int s)
    {
        // The trunk group is made with the system: its index is the system's first group.
        Reply sin = m_link.polled("SIN, " + num(s), "SIN", m_timing.write_limit);
        auto head = sin.complete && !is_refusal(sin) ? chain_index(sin.field(12)) : std::nullopt;
        if (!head || *head < 0) {
            m_result.not_sent.push_back("System " + m_system + ": the trunk frequencies were not stored.");
            return true;
        }
        for (const auto& row : system.trunk_frequencies) {
            int t = 0;
            Created c = create("ATF", *head, kTrunkFrequencyNoResources, t);
            if (c == Created::End)
                return false;
            if (c == Created::No) {
                m_result.not_sent.push_back("System " + m_system + ": trunk frequency "
                    + conv::freq_text(row[0]) + " was not stored.");
                continue;
            }
            write("TFQ," + num(t) + "," + row[0] + "," + row[1], "TFQ", "ToutTFQ");
        }
        return true;
    }

    bool send_group(const SendSystem& system, const SendGroup& group, int s)
    {
        const std::string where = "System " + m_system + ", group " + in_quotes(group.name);
        const std::string create_word = system.channels ? "AGC" : "AGT";
        m_link.pause(m_timing.group_create_pause);
        Reply created = m_link.polled(create_word + "," + num(s), create_word, m_timing.create_group_limit);
        if (created.contains("ERR")) {
            m_link.message(std::string(kGroupError));
            m_result.not_sent.push_back(where + ": the group was not created.");
            return true;
        }
        if (created.contains("NG"))
            return fail(kGroupNotInProgramMode);
        if (created.contains("-1")) {
            m_result.aborted = true;
            return fail(created.text + std::string(kGroupNoResources));
        }
        auto index = created.complete ? chain_index(created.field(1)) : std::nullopt;
        if (!index || *index < 0) {
            m_link.log("timeout create group");
            m_result.not_sent.push_back(where + ": the group was not created.");
            return true;
        }
        const int gi = *index;
        m_link.log("group " + num(group.number) + " created: " + num(gi));
        write("GIN," + num(gi) + joined(group.fields), "GIN", "timeout send grouppars");

        const std::string record_word = system.channels ? "ACC" : "ACT";
        const std::string fill_word = system.channels ? "CIN" : "TIN";
        const std::string_view no_resources = system.channels ? kChannelNoResources : kTalkGroupNoResources;
        for (const SendRecord& record : group.records) {
            int ci = 0;
            Created c = create(record_word, gi, no_resources, ci);
            if (c == Created::End)
                return false;
            if (c == Created::No) {
                m_result.not_sent.push_back(where + ": " + record.label + " was not stored.");
                continue;
            }
            write(fill_word + "," + num(ci) + joined(record.fields), fill_word,
                system.channels ? "ToutCIN" : "ToutTIN");
        }
        return true;
    }

    Link& m_link;
    const LinkTiming& m_timing;
    SendResult& m_result;
    std::string m_system;
};

} // namespace

SendResult send_systems(Link& link, const SendSnapshot& snapshot, const SendOptions& options)
{
    SendResult result;
    if (snapshot.systems.empty()) {
        link.message(std::string(kNoSystemsSelected));
        result.end = SessionEnd::Stopped;
        return result;
    }
    result.end = run_session(link, [&] {
        const LinkTiming& timing = link.timing();
        if (!link.fixed("MDL", timing.model_query).contains("230")) {
            link.message(std::string(kWrongScannerModel));
            link.stop("wrong scanner model");
        }
        if (!options.delete_first.empty()
            && !erase(link, options.delete_first, result.deleted, result.memory_percent)) {
            link.message(std::string(kEraseFailed));
            link.stop("a system to replace was not erased");
        }
        Sender sender(link, result);
        const int total = static_cast<int>(snapshot.systems.size());
        for (int i = 0; i < total; ++i) {
            const SendSystem& system = snapshot.systems[static_cast<std::size_t>(i)];
            link.progress(i, total, system.name);
            if (!sender.send(system, i + 1))
                link.stop(result.aborted ? "the scanner's memory is full" : "a system could not be created");
        }
        if (options.send_status
            && !link.polled("QSL," + conv::system_status_blocks(options.status), "QSL", timing.write_limit)
                    .complete)
            link.log("timeout send syskeys");
        link.progress(total, total, {});
    });
    return result;
}

DeleteResult delete_systems(Link& link, const std::vector<ScannerSystem>& systems)
{
    DeleteResult result;
    result.end = run_session(link, [&] {
        result.complete = erase(link, systems, result.deleted, result.memory_percent);
        // The list as the scanner now holds it.
        const LinkTiming& timing = link.timing();
        ConnectResult list;
        link.fixed("PRG", timing.program_step);
        list.system_count = link.fixed("SCT", timing.short_query).value();
        list.first_index = link.fixed("SIH", timing.short_query).value();
        result.memory_percent = memory_figure(link);
        const int first = leading_int(list.first_index);
        if (first == 0) {
            result.list_outcome = ConnectOutcome::NoCommunication;
            return;
        }
        result.list_outcome = read_system_list(link, first, leading_int(list.system_count), list);
        result.systems = std::move(list.systems);
    });
    return result;
}

} // namespace kyn::scanner
