#include "scanner/read_session.h"

#include "core/text.h"
#include "core/work_file.h"
#include "editor/code_tables.h"
#include "editor/data_check.h"
#include "scanner/field_conversions.h"
#include "scanner/record_reply.h"
#include "settings_editor/quick_keys.h"

#include <algorithm>
#include <set>
#include <unordered_set>

namespace kyn::scanner {

ReadMode read_mode(bool read_all, bool add_to_browser)
{
    if (read_all)
        return add_to_browser ? ReadMode::AddAll : ReadMode::ReplaceAll;
    return add_to_browser ? ReadMode::AddSelected : ReadMode::ReplaceSelected;
}

bool replaces_open_systems(ReadMode mode)
{
    return mode == ReadMode::ReplaceAll || mode == ReadMode::ReplaceSelected;
}

ReadRequest make_read_request(const Workspace& ws, ReadMode mode, const std::vector<ScannerSystem>& systems,
    const std::vector<int>& ticked)
{
    ReadRequest request;
    request.systems = systems;
    const bool all = mode == ReadMode::ReplaceAll || mode == ReadMode::AddAll;
    for (const auto& s : systems)
        if (all || std::find(ticked.begin(), ticked.end(), s.position) != ticked.end())
            request.positions.push_back(s.position);
    request.free_indexes = kSystemLimit;
    if (!replaces_open_systems(mode))
        request.free_indexes -= static_cast<int>(ws.tree().systems().size());
    return request;
}

SystemKind ReadSystem::kind() const
{
    if (source.type_code == "CNV")
        return SystemKind::Conventional;
    if (source.type_code == "RACE")
        return SystemKind::Race;
    return SystemKind::Trunked;
}

namespace {

std::string in_quotes(std::string_view name)
{
    return "\"" + trimmed(name) + "\"";
}

/// The walk over one system's chains: for a trunked system first the trunk frequencies
/// ("GIN" of the system's trunk group index, then "TFQ" from that group's first record
/// index, whatever type the group answers with), then each group with its channels or
/// talk groups. What does not fit the tables is counted, not kept.
///
/// Where the trunk frequencies are is the scanner's affair: the trunk group index may be a
/// group of its own or the first talk-group group. So a "TFQ" refused at the first index
/// means the system has none, and a group is a talk-group group only when its records
/// answer "TIN" (asked once more before that is believed: a refusal may be a fault).
class SystemWalk {
public:
    SystemWalk(Link& link, const ScannerSystem& entry)
        : m_link(link)
    {
        m_out.source = entry;
        for (auto& f : m_out.source.fields)
            f = stored_value(f);
        m_out.source.name = stored_value(entry.name);
        if (trimmed(m_out.source.name).empty()) {
            // A system is open only with a name: one the scanner holds without gets its place.
            m_out.source.name = "System " + num(entry.position);
            m_out.source.fields.resize(std::max<std::size_t>(m_out.source.fields.size(), 3));
            m_out.source.fields[2] = m_out.source.name;
        }
    }

    /// True when the system was read to the end of its chains.
    bool run()
    {
        const int head = m_out.source.head_group;
        if (head <= 0)
            return true; // a system without groups
        m_trunked = m_out.kind() == SystemKind::Trunked;
        m_groups_kept = group_count(m_out.kind());
        ChainDecision first = ask(m_trunked ? State::TrunkGroup : State::Group, head);
        ChainEnd end = m_link.run_chain(first.next, m_link.timing().chain_interval,
            [this](const Reply& reply) { return on_reply(reply); });
        return end == ChainEnd::Done;
    }

    ReadSystem& system() { return m_out; }
    const std::vector<std::string>& names() const { return m_names; }

private:
    enum class State { TrunkGroup, Trunk, Group, Channel, TalkGroup };

    static std::string word_of(State state)
    {
        switch (state) {
        case State::TrunkGroup:
        case State::Group:
            return "GIN";
        case State::Trunk:
            return "TFQ";
        case State::Channel:
            return "CIN";
        case State::TalkGroup:
            break;
        }
        return "TIN";
    }

    /// Refusals in a row before a refusal is taken for the scanner's answer.
    static constexpr int kRefusalsBelieved = 2;

    /// The query for record `index`. An index this walk asked before with the same command
    /// would make the chain go round for ever: the chain ends there instead.
    ChainDecision ask(State state, int index)
    {
        const std::string word = word_of(state);
        if (!m_asked.insert({ word, index }).second) {
            m_link.log("the chain comes back to record " + num(index) + " and ends there");
            if (state == State::Trunk)
                return to_groups();
            return state == State::Group ? ChainDecision::done() : to_group(m_next_group);
        }
        m_state = state;
        m_refusals = 0;
        return ChainDecision::ask({ word + ", " + num(index), word });
    }

    /// After the trunk frequencies: the groups from the system's first group, whose reply
    /// is the trunk group reply already read.
    ChainDecision to_groups()
    {
        m_state = State::Group;
        return on_group(m_head_fields);
    }

    ChainDecision to_group(int index) { return index > 0 ? ask(State::Group, index) : ChainDecision::done(); }

    ChainDecision on_reply(const Reply& reply)
    {
        if (is_refusal(reply)) {
            // At the first trunk frequency, and at the first record of a group whose index
            // is also that of the first trunk frequency, a refusal the scanner repeats is
            // its answer: no trunk frequencies; no talk groups in that group.
            const bool answer = (m_state == State::Trunk && !m_trunk_found) || m_probing;
            if (!answer || ++m_refusals < kRefusalsBelieved)
                return ChainDecision::retry();
            if (m_state == State::Trunk) {
                m_link.log("no trunk frequencies");
                return to_groups();
            }
            m_probing = false;
            m_link.log("the group at record " + num(m_trunk_index) + " holds no talk groups");
            return to_group(m_next_group);
        }
        const auto f = reply_fields(reply.text);
        switch (m_state) {
        case State::TrunkGroup:
            return on_trunk_group(f);
        case State::Trunk:
            return on_trunk_frequency(f);
        case State::Group:
            return on_group(f);
        case State::Channel:
        case State::TalkGroup:
            break;
        }
        return on_member(f, reply);
    }

    ChainDecision on_trunk_group(const std::vector<std::string>& f)
    {
        auto g = group_reply(f);
        if (!g)
            return ChainDecision::retry();
        m_head_fields = f;
        m_trunk_index = g->head;
        return g->head > 0 ? ask(State::Trunk, g->head) : to_groups();
    }

    ChainDecision on_trunk_frequency(const std::vector<std::string>& f)
    {
        auto next = f.size() >= 5 ? chain_index(f[4]) : std::nullopt;
        auto freq = f.size() >= 5 ? frequency_code(f[1]) : std::nullopt;
        if (!next || !freq)
            return ChainDecision::retry();
        m_trunk_found = true;
        ++m_out.scanner_trunk_rows;
        if (static_cast<int>(m_out.trunk_rows.size()) < kMaxRecords)
            m_out.trunk_rows.push_back({ conv::freq_text(*freq), "", stored_value(f[2]) });
        return *next > 0 ? ask(State::Trunk, *next) : to_groups();
    }

    ChainDecision on_group(const std::vector<std::string>& f)
    {
        auto g = group_reply(f);
        if (!g)
            return ChainDecision::retry();
        m_next_group = g->next;
        if (g->type == "F")
            return to_group(m_next_group); // this simulation's mark of a trunk group
        ReadGroup group;
        group.name = stored_value(f[2]);
        group.quick_key = conv::group_quick_key_from_code(f[3]);
        group.lockout = num(leading_int(f[4]));
        if (m_trunked && m_trunk_found && g->head == m_trunk_index) {
            // Its first record answered as a trunk frequency: a group of talk groups only
            // when it answers as a talk group too.
            m_pending = std::move(group);
            m_probing = true;
            ChainDecision probe = ask(State::TalkGroup, g->head);
            m_probing = probe.action == ChainDecision::Action::Next && m_state == State::TalkGroup;
            return probe;
        }
        return keep_group(std::move(group), g->head);
    }

    /// A group of the system: counted, and kept with its records while there is room.
    ChainDecision keep_group(ReadGroup group, int head)
    {
        ++m_out.scanner_groups;
        if (static_cast<int>(m_out.groups.size()) >= m_groups_kept)
            return to_group(m_next_group); // no room: the group is counted, its records not read
        m_out.groups.push_back(std::move(group));
        if (head > 0)
            return ask(m_trunked ? State::TalkGroup : State::Channel, head);
        return to_group(m_next_group);
    }

    ChainDecision on_member(const std::vector<std::string>& f, const Reply& reply)
    {
        const bool channel = m_state == State::Channel;
        const std::size_t next_field = channel ? 12 : 8;
        auto next = f.size() > next_field ? chain_index(f[next_field]) : std::nullopt;
        if (!next || (channel && !frequency_code(f[2])))
            return ChainDecision::retry();
        if (m_probing) {
            // The group's records are talk groups: it is a group of its own after all.
            m_probing = false;
            ++m_out.scanner_groups;
            if (static_cast<int>(m_out.groups.size()) >= m_groups_kept)
                return to_group(m_next_group);
            m_out.groups.push_back(std::move(m_pending));
        }
        ReadGroup& group = m_out.groups.back();
        ++group.scanner_records;
        if (static_cast<int>(group.records.size()) < kMaxRecords) {
            auto values = channel ? conv::channel_values(reply.text) : conv::talkgroup_values(reply.text);
            for (auto& v : values)
                v = stored_value(v);
            if (channel)
                add_name(values[1]);
            group.records.push_back(std::move(values));
        }
        return *next > 0 ? ask(m_state, *next) : to_group(m_next_group);
    }

    void add_name(std::string_view name)
    {
        std::string t = trimmed(name);
        if (!t.empty())
            m_names.push_back(std::move(t));
    }

    Link& m_link;
    ReadSystem m_out;
    std::vector<std::string> m_names;
    std::set<std::pair<std::string, int>> m_asked; ///< command word and index
    State m_state = State::Group;
    bool m_trunked = false;
    int m_groups_kept = kLimits.groups;
    int m_next_group = -1;
    std::vector<std::string> m_head_fields; ///< that group's reply
    int m_trunk_index = -1; ///< the first trunk frequency index ("GIN" field 8)
    bool m_trunk_found = false; ///< "TFQ" answered at that index
    int m_refusals = 0; ///< refusals in a row of the query asked
    bool m_probing = false; ///< asking whether a group's first record is a talk group
    ReadGroup m_pending; ///< the group asked about meanwhile
};

/// What of a system read whole did not fit.
std::vector<std::string> overflow_texts(const ReadSystem& s)
{
    std::vector<std::string> out;
    const std::string system = "System " + in_quotes(s.source.name);
    const int kept_groups = static_cast<int>(s.groups.size());
    if (s.scanner_groups > kept_groups)
        out.push_back(system + ": " + num(s.scanner_groups) + " groups, only the first " + num(kept_groups)
            + " were read.");
    const std::string members = s.kind() == SystemKind::Trunked ? " talk groups" : " channels";
    for (const auto& g : s.groups)
        if (g.scanner_records > static_cast<int>(g.records.size()))
            out.push_back(system + ", group " + in_quotes(g.name) + ": " + num(g.scanner_records) + members
                + ", only the first " + num(static_cast<int>(g.records.size())) + " were read.");
    if (s.scanner_trunk_rows > static_cast<int>(s.trunk_rows.size()))
        out.push_back(system + ": " + num(s.scanner_trunk_rows) + " trunk frequencies, only the first "
            + num(static_cast<int>(s.trunk_rows.size())) + " were read.");
    return out;
}

} // namespace

std::string left_out_message(const std::vector<std::string>& left_out)
{
    std::string text = "Not everything in the scanner was read:";
    for (const auto& line : left_out)
        text += "\n" + line;
    return text;
}

ReadResult read_systems(Link& link, const ReadRequest& request)
{
    ReadResult result;
    std::unordered_set<std::string> known_names;
    auto leave_out = [&](std::string text) {
        link.status(text);
        link.log(text);
        result.left_out.push_back(std::move(text));
    };

    std::vector<const ScannerSystem*> wanted;
    for (const auto& s : request.systems)
        if (std::find(request.positions.begin(), request.positions.end(), s.position)
            != request.positions.end())
            wanted.push_back(&s);

    const ScannerSystem* reading = nullptr;
    result.end = run_session(link, [&] {
        const int total = static_cast<int>(wanted.size());
        for (int done = 0; done < total; ++done) {
            const ScannerSystem& entry = *wanted[static_cast<std::size_t>(done)];
            const std::string name = in_quotes(stored_value(entry.name));
            if (entry.position > kReadPositionLimit) {
                leave_out("System " + name + " was not read: only the first " + num(kReadPositionLimit)
                    + " systems of the scanner are read.");
                continue;
            }
            if (static_cast<int>(result.systems.size()) >= request.free_indexes) {
                leave_out("System " + name + " was not read: every system index is in use.");
                continue;
            }
            link.pause(link.timing().walk_interval);
            const std::string status = std::string(kWaitReading) + " - " + num(entry.position);
            link.status(status);
            link.progress(done, total, status);

            reading = &entry;
            SystemWalk walk(link, entry);
            if (!walk.run())
                link.stop("the read of system " + name + " did not end");
            reading = nullptr;
            for (auto& text : overflow_texts(walk.system()))
                leave_out(std::move(text));
            for (const auto& n : walk.names())
                if (known_names.insert(n).second)
                    result.channel_names.push_back(n);
            result.systems.push_back(std::move(walk.system()));
        }
        link.progress(total, total, {});
    });
    if (reading)
        leave_out("System " + in_quotes(stored_value(reading->name))
            + " was not read to its end and was left out.");
    if (!result.left_out.empty())
        link.message(left_out_message(result.left_out));
    return result;
}

std::vector<std::string> read_work_file_lines(const ReadSystem& system)
{
    const SystemKind kind = system.kind();
    const std::string letter(1, kind_letter(kind));
    const int groups = group_count(kind);
    std::vector<std::string> slots, counts, records;
    const std::vector<std::string> empty(static_cast<std::size_t>(record_fields(kind)));
    for (int g = 1; g <= groups; ++g) {
        if (g > static_cast<int>(system.groups.size())) {
            slots.push_back("10");
            counts.push_back("0");
            continue;
        }
        const ReadGroup& group = system.groups[static_cast<std::size_t>(g - 1)];
        for (const auto& values : group.records)
            records.push_back(record_line("CHN", values));
        if (group.records.empty())
            records.push_back(record_line("CHN", empty)); // a group read empty keeps one line
        const int n = std::max<int>(1, static_cast<int>(group.records.size()));
        slots.push_back(num(slots_for_records(n)));
        counts.push_back(num(n));
    }
    std::vector<std::string> lines { record_line(letter, slots), record_line(letter, counts) };
    lines.insert(lines.end(), records.begin(), records.end());
    return lines;
}

int type_number_of_code(std::string_view code)
{
    const int number = system_type_from_code(code);
    if (number >= 0)
        return number;
    if (code == "MOT1")
        return 1;
    if (code == "MOT2")
        return 3;
    if (code == "EDC")
        return 8;
    return 0;
}

void fill_system_record(SystemRecord& s, const ReadSystem& read)
{
    const auto& fields = read.source.fields;
    auto field = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string(); };

    auto& p = s.params;
    p[param::name] = field(2);
    p[param::quick_key] = conv::system_quick_key_from_code(field(3));
    p[param::lockout] = field(5);
    p[param::hold_time] = field(4);
    p[5] = field(7); // delay
    p[6] = field(6); // attenuator
    p[7] = field(8); // data skip
    p[8] = "";
    p[param::type] = num(type_number_of_code(field(1)));
    p[param::kind] = kind_number(read.kind());
    p[param::group_keys] = group_keys_or_default(read.source.group_keys);
    p[17] = "";

    // The trunk parameters this edition never reads from the scanner: their defaults.
    for (int f = 1; f <= 17; ++f)
        s.trunk[static_cast<std::size_t>(f)] = "0";
    s.trunk[7] = "1";
    for (int f : { 10, 13, 16 })
        s.trunk[static_cast<std::size_t>(f)] = "000.0";
    s.trunk[18] = s.trunk[19] = "";

    for (int r = 1; r < kTrunkRows; ++r) {
        const bool read_row = r <= static_cast<int>(read.trunk_rows.size());
        for (int c = 1; c <= 3; ++c)
            s.trunk_freqs[r][static_cast<std::size_t>(c)] = read_row
                ? read.trunk_rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)]
                : "";
    }

    for (int g = 1; g < kGroupSlots; ++g) {
        GroupRecord& row = s.groups[g];
        row = {};
        if (g > static_cast<int>(read.groups.size())) {
            row[group_field::in_use] = "0";
            continue;
        }
        const ReadGroup& group = read.groups[static_cast<std::size_t>(g - 1)];
        row[group_field::name] = group.name;
        row[group_field::read_count] = num(std::max<int>(1, static_cast<int>(group.records.size())));
        row[group_field::quick_key] = group.quick_key;
        row[group_field::lockout] = group.lockout;
        row[group_field::in_use] = "1";
    }
}

namespace {

/// Fills index n's tables and work file from one system as read. When the work file
/// cannot be written the index is emptied again: a system without its channels is not added.
WorkFileWrite store_read_system(Workspace& ws, int n, const ReadSystem& read)
{
    ws.delete_system(n); // whatever an earlier system left at this index
    fill_system_record(ws.system(n), read);
    // The channels go in as the data check would leave them ("0151.8125" as "151.8125"):
    // leaving a group of a system just read then changes nothing the user has to save.
    ReadSystem checked = read;
    for (ReadGroup& group : checked.groups)
        group.records = checked_records(std::move(group.records), read.kind(), ws.type_number(n));
    WorkFileWrite write { ws.work_file(n), write_work_file(ws.work_file(n), read_work_file_lines(checked)) };
    if (!write)
        ws.delete_system(n);
    return write;
}

} // namespace

ReadApplied apply_read_result(Workspace& ws, const ReadResult& result, ReadMode mode)
{
    ReadApplied applied;
    applied.channel_names = result.channel_names;
    if (result.systems.empty())
        return applied;

    // A read that broke off (a fault, a stop, a cancel) replaces nothing: the systems it
    // read whole are added beside the open ones, which may hold work of their own.
    const bool replacing = replaces_open_systems(mode) && result.end == SessionEnd::Done;
    if (replacing) {
        for (int n : ws.tree().systems_in_tree_order())
            ws.delete_system(n);
        const bool config = ws.tree().has_config_node();
        ws.tree().clear();
        ws.tree().set_config_node(config);
    }
    // The loaded system's edits reach its work file first; when they cannot, the systems
    // read are still added but the loaded system stays.
    const WorkFileWrite stored = replacing ? WorkFileWrite {} : ws.store_loaded();
    if (!stored)
        applied.problems.push_back(work_file_failure_message(stored));

    std::vector<int> free;
    for (int n = 1; n <= kSystemLimit; ++n)
        if (!ws.tree().contains(n))
            free.push_back(n);
    std::size_t next_free = 0;
    for (const ReadSystem& read : result.systems) {
        if (next_free >= free.size())
            break;
        const int n = free[next_free];
        const WorkFileWrite written = store_read_system(ws, n, read);
        if (!written) {
            applied.problems.push_back("The work file " + written.path.string()
                + " could not be written: " + written.result.message + ".\nThe system " + read.source.name
                + " read from the scanner was not added.");
            continue;
        }
        applied.indexes.push_back(n);
        for (const ReadGroup& group : read.groups)
            applied.records += static_cast<int>(group.records.size());
        ++next_free;
    }
    // What was read is what the scanner holds: nothing of it is unsaved work.
    for (int n : applied.indexes) { // ascending: the free indexes were taken in order
        ws.build_system_nodes(n);
        ws.mark_unchanged(n);
    }
    if (!applied.indexes.empty() && stored)
        ws.make_current(applied.indexes.front(), AfterSwitch::RedrawGroup);
    return applied;
}

} // namespace kyn::scanner
