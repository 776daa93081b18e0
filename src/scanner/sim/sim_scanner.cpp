/*
 * Simulates a scanner's serial command set and its memory of systems, groups, channels, talk
 * groups and trunk frequencies. Each command goes through handle, which strips line endings,
 * splits it at commas and asks strike whether a configured fault hits this word, then lets execute
 * answer it. Records sit in a map keyed by index and are linked into chains: one chain of systems,
 * one chain of groups per system and one chain of members per group; freed indices are reused
 * first. Every change sets m_changed, leaving program mode calls m_on_left when it is set, and
 * save and load carry the whole memory as text.
 */
#include "scanner/sim/sim_scanner.h"

#include "core/text.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace kyn::scanner::sim {
namespace {

// load rejects any text whose first line, once trimmed, is not exactly this header; save writes it
// first.
constexpr std::string_view kMemoryHeader = "KYN230E simulated scanner memory 1";

// Codes accepted by CSY and by load; CNV and RACE make channel systems, and every other code makes
// a trunked one.
constexpr std::array<std::string_view, 14> kSystemTypes { "CNV", "M81S", "M81P", "M82S", "M82P", "M92", "MV2",
    "MU2", "EDN", "EDW", "EDS", "LTR", "RACE", "MP25" };

// Words that answer "NG" outside program mode. A word that is neither in this list nor MDL, VER,
// KEY, PRG, EPG or POF gets a bare "ERR".
constexpr std::array<std::string_view, 30> kMemoryCommands { "SCT", "SIH", "MEM", "SIN", "GIN", "CIN", "TIN",
    "TFQ", "CSY", "AGC", "AGT", "ACC", "ACT", "ATF", "DSY", "QSL", "QGL", "GLF", "LOF", "ULF", "BLT", "BSV",
    "KBP", "PRI", "OMS", "CNT", "CLC", "CSG", "SCO", "CSP" };

template <std::size_t N> bool listed(const std::array<std::string_view, N>& list, std::string_view word)
{
    return std::find(list.begin(), list.end(), word) != list.end();
}

// Always returns at least one field, so fields[0] exists even for an empty line: "" gives {""},
// and "A,,B" gives {"A", "", "B"}. Fields are not trimmed here.
std::vector<std::string> split(std::string_view line)
{
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == ',')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

// Reverses split: "SIH" with {"10"} gives "SIH,10", and with no values gives just "SIH".
std::string join(std::string_view word, const std::vector<std::string>& values)
{
    std::string out(word);
    for (const auto& v : values) {
        out += ',';
        out += v;
    }
    return out;
}

// Only ASCII digits count, so a sign, a space or a decimal point fails; both length bounds are
// inclusive.
bool digits(std::string_view text, std::size_t min_len, std::size_t max_len)
{
    return text.size() >= min_len && text.size() <= max_len
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The nine-digit cap keeps std::stoll within range. Leading zeros pass, so "007" reads as 7.
bool in_range(std::string_view text, long long low, long long high)
{
    if (!digits(text, 1, 9))
        return false;
    long long v = std::stoll(std::string(text));
    return v >= low && v <= high;
}

bool one_of(std::string_view text, std::initializer_list<std::string_view> choices)
{
    return std::find(choices.begin(), choices.end(), text) != choices.end();
}

/// An 8-digit frequency the scanner receives (25 .. 1300 MHz).
bool is_freq(std::string_view text)
{
    // The bounds are in units of 100 Hz, so 25 MHz is 250000 and has to be sent as "00250000" to
    // reach eight digits.
    return text.size() == 8 && in_range(text, 250000, 13000000);
}

bool is_step(std::string_view text)
{
    // Exact string match: "0500" fails although "500" passes.
    return one_of(
        text, { "0", "500", "625", "750", "833", "1000", "1250", "1500", "2000", "2500", "5000", "10000" });
}

bool is_tone(std::string_view text)
{
    // Accepts 0, 64 to 113 and 127 to 231; "100" passes, while "120" is in range but fails the
    // second test.
    if (!in_range(text, 0, 231))
        return false;
    int v = std::stoi(std::string(text));
    return v == 0 || (v >= 64 && v <= 113) || v >= 127;
}

bool is_text(std::string_view text)
{
    // Rejects only control bytes below 32. Commas never reach here because split has already cut
    // at them, and bytes from 128 up pass.
    return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
}

bool is_talkgroup_id(std::string_view text)
{
    // Checks only length (1 to 10) and the allowed characters, not their order, so "..--" passes.
    return !text.empty() && text.size() <= 10 && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'i' || c == 'I';
    });
}

bool is_status_block(std::string_view text)
{
    // Ten characters, each 0, 1 or 2: the shape QGL, QSL and the status line use.
    return text.size() == 10
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '2'; });
}

// Accepts "-1", the end-of-chain value, as well as 1 to 7 digits. "-2", "" and "12a" give nullopt;
// "0" is returned, and whether a record has that index is decided by the caller.
std::optional<int> parse_index(std::string_view field)
{
    std::string t = trimmed(field);
    if (t == "-1")
        return -1;
    if (!digits(t, 1, 7))
        return std::nullopt;
    return std::stoi(t);
}

/// A write command's field: where it lands among the record's values and what it may hold.
struct FieldRule {
    // Position in Record::values that this field overwrites. Rules appear in the order the fields
    // follow the index in a write command.
    int value;
    // Called only for non-empty fields, because an empty field keeps the stored value.
    bool (*valid)(std::string_view);
    std::size_t max_length = 0; ///< texts longer than this are cut (0: no cut)
};

// Adapters with the plain bool(string_view) signature that FieldRule's function pointer needs.
bool any_text(std::string_view t)
{
    return is_text(t);
}
bool system_key(std::string_view t)
{
    // The quick key may also be a bare "."; group_key below allows 0 to 9 instead of 0 to 99.
    return t == "." || in_range(t, 0, 99);
}
bool group_key(std::string_view t)
{
    return t == "." || in_range(t, 0, 9);
}
bool zero_one(std::string_view t)
{
    return t == "0" || t == "1";
}
bool hold_time(std::string_view t)
{
    return in_range(t, 0, 255);
}
bool delay(std::string_view t)
{
    return in_range(t, 0, 5);
}
bool alert_tone(std::string_view t)
{
    return in_range(t, 0, 9);
}
bool mode(std::string_view t)
{
    return one_of(t, { "AUTO", "AM", "FM", "NFM", "WFM" });
}
bool lcn(std::string_view t)
{
    return digits(t, 1, 4);
}

// Static tables built on first use. The number of rules is the number of fields a write must carry
// after its index: ten for CIN and two for TFQ. No rule touches the system or group type, so a
// write can never change what kind a record is.
const std::vector<FieldRule>& write_rules(RecordKind kind)
{
    static const std::vector<FieldRule> system { { sys_value::name, any_text, 16 },
        { sys_value::quick_key, system_key }, { sys_value::hold, hold_time },
        { sys_value::lockout, zero_one }, { sys_value::att, zero_one }, { sys_value::delay, delay },
        { sys_value::data_skip, zero_one }, { sys_value::alert, zero_one } };
    static const std::vector<FieldRule> group { { group_value::name, any_text, 16 },
        { group_value::quick_key, group_key }, { group_value::lockout, zero_one } };
    static const std::vector<FieldRule> channel { { channel_value::name, any_text, 16 },
        { channel_value::freq, is_freq }, { channel_value::step, is_step }, { channel_value::mode, mode },
        { channel_value::tone, is_tone }, { channel_value::tone_lockout, zero_one },
        { channel_value::lockout, zero_one }, { channel_value::priority, zero_one },
        { channel_value::att, zero_one }, { channel_value::alert, alert_tone } };
    static const std::vector<FieldRule> talkgroup { { talkgroup_value::name, any_text, 16 },
        { talkgroup_value::id, is_talkgroup_id }, { talkgroup_value::lockout, zero_one },
        { talkgroup_value::alert, alert_tone } };
    static const std::vector<FieldRule> tfq { { tfq_value::freq, is_freq }, { tfq_value::lcn, lcn } };
    switch (kind) {
    case RecordKind::System:
        return system;
    case RecordKind::Group:
        return group;
    case RecordKind::Channel:
        return channel;
    case RecordKind::TalkGroup:
        return talkgroup;
    case RecordKind::TrunkFrequency:
        // TrunkFrequency falls out of the switch to the trailing return, as does any other value
        // of the enum.
        break;
    }
    return tfq;
}

// load compares a record line's value count with this, so save and load agree on each record's
// width.
std::size_t value_count(RecordKind kind)
{
    switch (kind) {
    case RecordKind::System:
        return sys_value::count;
    case RecordKind::Group:
        return group_value::count;
    case RecordKind::Channel:
        return channel_value::count;
    case RecordKind::TalkGroup:
        return talkgroup_value::count;
    case RecordKind::TrunkFrequency:
        break;
    }
    return tfq_value::count;
}

// Tag that save writes at the start of each record line; load's kinds map reads the same tags
// back.
std::string_view kind_tag(RecordKind kind)
{
    switch (kind) {
    case RecordKind::System:
        return "system";
    case RecordKind::Group:
        return "group";
    case RecordKind::Channel:
        return "channel";
    case RecordKind::TalkGroup:
        return "talkgroup";
    case RecordKind::TrunkFrequency:
        break;
    }
    return "tfq";
}

// Channel systems hold "C" groups of channels; every other system type is trunked and holds
// talk-group groups plus one "F" group.
bool is_channel_system(std::string_view type)
{
    return type == "CNV" || type == "RACE";
}

/// The group type a system holds: "C" channel groups, "T" talk-group groups.
std::string_view member_group_type(std::string_view system_type)
{
    return is_channel_system(system_type) ? "C" : "T";
}

std::string garbled(const std::string& reply, std::size_t keep)
{
    std::string out = reply;
    for (std::size_t i = keep; i < out.size(); ++i)
        if (out[i] != ',')
            out[i] = '?';
    return out;
}

/// The field of a reply that a garbled-number fault breaks: the index or frequency it
/// carries (for the chains, the one the walk goes on with).
int number_field(std::string_view word)
{
    // Positions are split fields, where 0 is the word itself. Words not listed give -1, and their
    // replies are left as they are.
    static const std::map<std::string_view, int> fields { { "SIH", 1 }, { "SCT", 1 }, { "MEM", 1 },
        { "SIN", 11 }, { "GIN", 6 }, { "CIN", 2 }, { "TIN", 8 }, { "TFQ", 1 }, { "GLF", 1 }, { "CSY", 1 },
        { "AGC", 1 }, { "AGT", 1 }, { "ACC", 1 }, { "ACT", 1 }, { "ATF", 1 }, { "QGL", 1 }, { "QSL", 1 } };
    auto it = fields.find(word);
    return it == fields.end() ? -1 : it->second;
}

/// `reply` with a junk byte before the last character of its number field ("SIH,10"
/// becomes "SIH,1\xf20", "SIN,...,5,..." "\xf25"); a reply without that field (a write's
/// "OK") as it is.
std::string garbled_number(const std::string& reply, std::string_view word)
{
    auto fields = split(reply);
    const int n = number_field(word);
    // A reply that is too short, or whose number field is empty, OK or ERR, is returned unchanged.
    if (n < 1 || static_cast<std::size_t>(n) >= fields.size() || fields[static_cast<std::size_t>(n)].empty()
        || fields[static_cast<std::size_t>(n)] == "OK" || fields[static_cast<std::size_t>(n)] == "ERR")
        return reply;
    std::string& number = fields[static_cast<std::size_t>(n)];
    number.insert(number.size() - 1, 1, '\xf2');
    // The first field is the word, so the remaining fields are rebuilt behind it.
    std::vector<std::string> values(fields.begin() + 1, fields.end());
    return join(fields[0], values);
}

} // namespace

// m_status holds one hundred '0' characters, which QSL reads and writes as ten blocks of ten.
SimScanner::SimScanner(int capacity)
    : m_capacity(capacity)
    , m_status(100, '0')
{
    default_settings();
}

void SimScanner::default_settings()
{
    // These defaults also fix the key set and the value count per key that load accepts: a setting
    // line with any other key or count is refused.
    m_settings = {
        { "BLT", { "IF" } },
        { "BSV", { "1" } },
        { "KBP", { "1" } },
        { "PRI", { "0" } },
        { "OMS", { "Uniden", "USC230E" } },
        { "CNT", { "8" } },
        { "CLC", { "0", "0", "A", "11111" } },
        { "CSG", { "0000000000" } },
        { "SCO", { "0", "AUTO", "0", "2", "0", "0", "0", "0", "256" } },
    };
    // Search ranges are kept under keys "CSP0" to "CSP9" with eight values each, the eight a CSP
    // write carries after its range number.
    for (int range = 0; range <= 9; ++range)
        m_settings["CSP" + std::to_string(range)]
            = { "Search " + std::to_string(range), "00250000", "13000000", "0", "AUTO", "0", "2", "0" };
}

// Rounds up: 1 record used of a capacity of 3 gives (100 + 2) / 3 = 34. A capacity of zero or less
// reports 100, and std::min keeps the answer at 100 when used() goes past the capacity.
int SimScanner::memory_percent() const
{
    if (m_capacity <= 0)
        return 100;
    return std::min(100, (used() * 100 + m_capacity - 1) / m_capacity);
}

// -- Records and chains ---------------------------------------------------------------------------

const Record* SimScanner::record(int index) const
{
    // The pointer points into m_records; std::map keeps it valid across inserts, but not past an
    // erase of that index.
    auto it = m_records.find(index);
    return it == m_records.end() ? nullptr : &it->second;
}

// Takes the first index in m_free before growing m_high, so freed slots are reused. It only stores
// the record; the caller must call append_child to link it into a chain.
int SimScanner::allocate(Record record)
{
    int index;
    if (!m_free.empty()) {
        index = *m_free.begin();
        m_free.erase(m_free.begin());
    } else {
        index = ++m_high;
    }
    m_records[index] = std::move(record);
    m_changed = true;
    return index;
}

// A negative parent means the system chain. Both parent and index must already be in m_records,
// since at() throws otherwise. Appending 7 to the chain 3<->5 sets 5.next = 7, 7.prev = 5 and the
// tail to 7.
void SimScanner::append_child(int parent, int index)
{
    Record& r = m_records.at(index);
    int& head = parent < 0 ? m_system_head : m_records.at(parent).head;
    int& tail = parent < 0 ? m_system_tail : m_records.at(parent).tail;
    r.parent = parent;
    r.prev = tail;
    r.next = -1;
    if (tail >= 0)
        m_records.at(tail).next = index;
    else
        head = index;
    tail = index;
}

// Mends the neighbours and the head or tail, but leaves the record's own prev, next and parent as
// they were; delete_system frees the record right after.
void SimScanner::unlink(int index)
{
    Record& r = m_records.at(index);
    int& head = r.parent < 0 ? m_system_head : m_records.at(r.parent).head;
    int& tail = r.parent < 0 ? m_system_tail : m_records.at(r.parent).tail;
    if (r.prev >= 0)
        m_records.at(r.prev).next = r.next;
    else
        head = r.next;
    if (r.next >= 0)
        m_records.at(r.next).prev = r.prev;
    else
        tail = r.prev;
}

// Depth first, so members go before their group and groups before their system. children() is
// collected before each erase, so the walk never reads a record that is already gone.
void SimScanner::free_tree(int index)
{
    for (int child : children(index))
        free_tree(child);
    m_records.erase(index);
    m_free.insert(index);
}

std::vector<int> SimScanner::systems() const
{
    std::vector<int> out;
    // Follows next from m_system_head, so the order is chain order: the order of creation, or of
    // the lines in a loaded file.
    for (int i = m_system_head; i >= 0; i = m_records.at(i).next)
        out.push_back(i);
    return out;
}

std::vector<int> SimScanner::children(int index) const
{
    std::vector<int> out;
    // An unknown index gives an empty list instead of throwing.
    const Record* r = record(index);
    for (int i = r ? r->head : -1; i >= 0; i = m_records.at(i).next)
        out.push_back(i);
    return out;
}

int SimScanner::create_system(std::string_view type_code)
{
    if (!listed(kSystemTypes, type_code))
        return -1;
    bool trunked = !is_channel_system(type_code);
    // A trunked system takes two slots, because its "F" group is created with it; the whole create
    // is refused if both do not fit.
    if (m_memory_full || used() + (trunked ? 2 : 1) > m_capacity)
        return -1;
    // The links start at -1, and append_child fills in parent, prev and next. The last value is
    // the ten-digit group quick-key block that QGL reads.
    Record r { RecordKind::System, -1, -1, -1, -1, -1,
        { std::string(type_code), "", ".", "0", "0", "0", "2", "0", "0", "0000000000" } };
    int index = allocate(std::move(r));
    append_child(-1, index);
    if (trunked) {
        // Every trunked system gets its "F" group first; create_member fills such a group with
        // trunk frequencies.
        int f = allocate({ RecordKind::Group, -1, -1, -1, -1, -1, { "F", "", ".", "0" } });
        append_child(index, f);
    }
    return index;
}

int SimScanner::create_group(int system)
{
    const Record* s = record(system);
    if (!s || s->kind != RecordKind::System || m_memory_full || used() >= m_capacity)
        return -1;
    // The new group is "C" or "T" to match the system; create_group never makes a second "F"
    // group.
    std::string type(member_group_type(s->values[sys_value::type]));
    int index = allocate({ RecordKind::Group, -1, -1, -1, -1, -1, { type, "", ".", "0" } });
    append_child(system, index);
    return index;
}

int SimScanner::create_member(int group)
{
    const Record* g = record(group);
    if (!g || g->kind != RecordKind::Group || m_memory_full || used() >= m_capacity)
        return -1;
    Record r;
    const std::string& type = g->values[group_value::type];
    // The member's kind follows the group type, and any type other than C or T gives a trunk
    // frequency.
    if (type == "C") {
        r.kind = RecordKind::Channel;
        r.values = { "", "00000000", "0", "AUTO", "0", "0", "0", "0", "0", "0" };
    } else if (type == "T") {
        r.kind = RecordKind::TalkGroup;
        r.values = { "", "0", "0", "0", "0", "0" };
    } else {
        r.kind = RecordKind::TrunkFrequency;
        r.values = { "00000000", "0" };
    }
    int index = allocate(std::move(r));
    append_child(group, index);
    return index;
}

bool SimScanner::delete_system(int system)
{
    const Record* s = record(system);
    if (!s || s->kind != RecordKind::System)
        return false;
    // The system is unlinked before free_tree, so the system chain never points at a freed index.
    unlink(system);
    free_tree(system);
    m_changed = true;
    return true;
}

bool SimScanner::write_values(int index, const std::vector<std::string>& fields)
{
    auto it = m_records.find(index);
    if (it == m_records.end())
        return false;
    const auto& rules = write_rules(it->second.kind);
    if (fields.size() != rules.size())
        return false;
    // All fields are checked before any is stored, so one bad field leaves the whole record as it
    // was.
    for (std::size_t i = 0; i < rules.size(); ++i)
        if (!fields[i].empty() && !rules[i].valid(fields[i]))
            return false;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (fields[i].empty())
            continue; // an empty field leaves the value as it is
        std::string value = fields[i];
        // Names are cut, not refused: an 18-character name is stored as its first 16 characters.
        if (rules[i].max_length && value.size() > rules[i].max_length)
            value.resize(rules[i].max_length);
        it->second.values[static_cast<std::size_t>(rules[i].value)] = value;
    }
    // Set even when every field was empty and nothing changed.
    m_changed = true;
    return true;
}

// -- Commands -----------------------------------------------------------------------------------

std::optional<FaultKind> SimScanner::strike(std::string_view word, std::chrono::milliseconds& delay)
{
    // Faults are tried in list order, and an empty word matches every command. A fault counts only
    // the commands that reach it, so once one fires, later faults do not see this command. With
    // skip 2 and times 1, the third matching command fails and the rest pass; times below zero
    // means without end.
    for (auto& active : m_faults) {
        if (!active.fault.word.empty() && active.fault.word != word)
            continue;
        ++active.seen;
        int nth = active.seen - active.fault.skip;
        if (nth >= 1 && (active.fault.times < 0 || nth <= active.fault.times)) {
            delay = active.fault.delay;
            return active.fault.kind;
        }
    }
    return std::nullopt;
}

Response SimScanner::handle(std::string_view command)
{
    std::string line;
    // CR and LF are dropped wherever they occur, not only at the end.
    for (char c : command)
        if (c != '\r' && c != '\n')
            line += c;
    auto fields = split(line);
    std::string word = trimmed(fields[0]);

    std::chrono::milliseconds delay {};
    auto fault = strike(word, delay);
    // NoReply, Err, Ng and Full answer before execute runs, so the memory does not change; Full
    // applies only to the creation words in program mode and otherwise lets the command run
    // normally.
    if (fault == FaultKind::NoReply)
        return {};
    if (fault == FaultKind::Err)
        return { word + ",ERR\r", {} };
    if (fault == FaultKind::Ng)
        return { "NG\r", {} };
    if (fault == FaultKind::Full && m_program_mode
        && (word == "CSY" || word == "AGC" || word == "AGT" || word == "ACC" || word == "ACT"
            || word == "ATF"))
        return { word + ",-1\r", {} };
    // Halves the first value after the index, which for each of these words is the name in
    // write_rules. A read has too few fields to be touched.
    if (fault == FaultKind::Altered && fields.size() > 2
        && (word == "SIN" || word == "GIN" || word == "CIN" || word == "TIN"))
        fields[2].resize(fields[2].size() / 2);

    // Cut, Garbled, GarbledNumber and Late run the command first, so a write takes effect even
    // though its answer is broken.
    std::string reply = execute(word, fields);
    // Half the reply with no CR, so the reader never sees a line end.
    if (fault == FaultKind::Cut)
        return { reply.substr(0, reply.size() / 2), {} };
    if (fault == FaultKind::Garbled)
        return { garbled(reply, word.size() + 1) + "\r", {} };
    if (fault == FaultKind::GarbledNumber)
        return { garbled_number(reply, word) + "\r", {} };
    return { reply + "\r", fault == FaultKind::Late ? delay : std::chrono::milliseconds {} };
}

// Identity and mode words are answered before the program-mode check, so they work in any mode.
std::string SimScanner::execute(std::string_view word, const std::vector<std::string>& fields)
{
    const std::string w(word);
    if (w == "MDL")
        return "MDL," + m_model;
    if (w == "VER")
        return "VER," + m_firmware;
    if (w == "KEY")
        return "KEY,OK";
    if (w == "PRG") {
        m_program_mode = true;
        return "PRG,OK";
    }
    if (w == "EPG" || w == "POF") {
        m_program_mode = false;
        // m_changed is not cleared here, so each later EPG or POF calls m_on_left again.
        if (m_changed && m_on_left)
            m_on_left();
        return w + ",OK";
    }
    if (!listed(kMemoryCommands, w))
        return "ERR";
    if (!m_program_mode)
        return "NG";
    // Any other memory command restarts the GLF walk, so a walk that is interrupted starts over
    // from the first lockout.
    if (w != "GLF")
        m_lockout_cursor = 0;

    const std::string err = w + ",ERR";
    // Never wraps below zero, because split always returns at least one field.
    const std::size_t args = fields.size() - 1;
    const std::optional<int> index = args >= 1 ? parse_index(fields[1]) : std::nullopt;
    // Null when the index is missing, malformed or unknown, or when the record has another kind;
    // this guards every later use of *index.
    auto record_of = [&](RecordKind kind) -> const Record* {
        const Record* r = index ? record(*index) : nullptr;
        return r && r->kind == kind ? r : nullptr;
    };

    // These reads take no arguments; with arguments they fall through to settings_command, which
    // finds no such key and answers ERR.
    if (w == "SCT" && args == 0)
        return "SCT," + std::to_string(systems().size());
    if (w == "SIH" && args == 0)
        return "SIH," + std::to_string(m_system_head);
    if (w == "MEM" && args == 0)
        return "MEM," + std::to_string(memory_percent());

    if (w == "SIN" || w == "GIN" || w == "CIN" || w == "TIN" || w == "TFQ") {
        static const std::map<std::string, RecordKind> kinds { { "SIN", RecordKind::System },
            { "GIN", RecordKind::Group }, { "CIN", RecordKind::Channel }, { "TIN", RecordKind::TalkGroup },
            { "TFQ", RecordKind::TrunkFrequency } };
        // A TFQ read may name a record that trunk_frequency_record resolves; the reply describes
        // the resolved record, not the one named.
        if (w == "TFQ" && args == 1 && index) {
            const int answered = trunk_frequency_record(*index);
            return answered > 0 ? read_reply(w, answered) : err;
        }
        if (!record_of(kinds.at(w)))
            return err;
        if (args == 1)
            return read_reply(w, *index);
        // Everything after the index goes to write_values, which needs exactly one field per rule.
        return write_values(*index, { fields.begin() + 2, fields.end() }) ? w + ",OK" : err;
    }

    if (w == "CSY" || w == "AGC" || w == "AGT" || w == "ACC" || w == "ACT" || w == "ATF") {
        if (args != 1)
            return err;
        int created = -1;
        // A full memory answers "<word>,-1", while a wrong type or parent answers ERR, and the
        // type checks below come first.
        bool full = m_memory_full || used() >= m_capacity;
        if (w == "CSY") {
            std::string type = trimmed(fields[1]);
            if (!listed(kSystemTypes, type))
                return err;
            created = full ? -1 : create_system(type);
        } else if (w == "AGC" || w == "AGT") {
            const Record* s = record_of(RecordKind::System);
            // AGC is allowed only on channel systems and AGT only on trunked ones.
            if (!s || is_channel_system(s->values[sys_value::type]) != (w == "AGC"))
                return err;
            created = full ? -1 : create_group(*index);
        } else {
            const Record* g = record_of(RecordKind::Group);
            std::string_view wanted = w == "ACC" ? "C" : w == "ACT" ? "T" : "F";
            if (!g || g->values[group_value::type] != wanted)
                return err;
            created = full ? -1 : create_member(*index);
        }
        return w + "," + std::to_string(created);
    }

    // Deletes the system with all its groups and members.
    if (w == "DSY")
        return args == 1 && index && delete_system(*index) ? "DSY,OK" : err;

    if (w == "QGL") {
        const Record* s = record_of(RecordKind::System);
        if (!s)
            return err;
        if (args == 1)
            return "QGL," + s->values[sys_value::group_keys];
        if (args != 2 || !is_status_block(fields[2]))
            return err;
        // m_records.at is used because record_of handed back a pointer to a const record.
        m_records.at(*index).values[sys_value::group_keys] = fields[2];
        m_changed = true;
        return "QGL,OK";
    }

    if (w == "QSL") {
        if (args == 0) {
            std::string out = "QSL";
            // The 100 characters of m_status go out as ten blocks of ten.
            for (std::size_t i = 0; i < 10; ++i)
                out += "," + m_status.substr(i * 10, 10);
            return out;
        }
        // A write needs all ten blocks, and each must pass is_status_block.
        if (args != 10 || !std::all_of(fields.begin() + 1, fields.end(), is_status_block))
            return err;
        m_status.clear();
        for (std::size_t i = 1; i <= 10; ++i)
            m_status += fields[i];
        m_changed = true;
        return "QSL,OK";
    }

    if (w == "GLF") {
        // "GLF,START" only rewinds; a plain GLF returns the next lockout, or "GLF,-1" at the end,
        // and rewinds after that.
        if (args == 1 && trimmed(fields[1]) == "START") {
            m_lockout_cursor = 0;
            return "GLF,OK";
        }
        if (args != 0)
            return err;
        if (m_lockout_cursor < m_lockouts.size())
            return "GLF," + m_lockouts[m_lockout_cursor++];
        m_lockout_cursor = 0;
        return "GLF,-1";
    }
    if (w == "LOF" || w == "ULF") {
        if (args != 1 || !is_freq(trimmed(fields[1])))
            return err;
        std::string freq = trimmed(fields[1]);
        auto found = std::find(m_lockouts.begin(), m_lockouts.end(), freq);
        // Locking out a frequency already in the list answers OK without adding it again.
        // Unlocking an absent one also answers OK, and both paths set m_changed.
        if (w == "LOF" && found == m_lockouts.end()) {
            if (m_lockouts.size() >= kLockoutLimit)
                return err;
            m_lockouts.push_back(freq);
        } else if (w == "ULF") {
            m_lockouts.erase(std::remove(m_lockouts.begin(), m_lockouts.end(), freq), m_lockouts.end());
        }
        m_changed = true;
        return w + ",OK";
    }

    // Any remaining memory word is a setting, or ERR if no setting has that key.
    return settings_command(w, fields);
}

int SimScanner::trunk_group(int system) const
{
    const Record* s = record(system);
    if (!s || s->kind != RecordKind::System || is_channel_system(s->values[sys_value::type]))
        return -1;
    // The first "F" group among the system's children, or -1 for a channel system.
    for (int g : children(system))
        if (m_records.at(g).values[group_value::type] == "F")
            return g;
    return -1;
}

int SimScanner::first_talk_group_group(int system) const
{
    for (int g : children(system))
        if (m_records.at(g).values[group_value::type] == "T")
            return g;
    return -1;
}

// Under FirstGroupIndex, a TFQ read may name the first talk group of a system's first "T" group
// and get that system's first trunk frequency instead. Any other non-trunk-frequency index gives
// -1.
int SimScanner::trunk_frequency_record(int index) const
{
    const Record* r = record(index);
    if (r && r->kind == RecordKind::TrunkFrequency)
        return index;
    if (m_trunk_form != TrunkForm::FirstGroupIndex || !r || r->kind != RecordKind::TalkGroup)
        return -1;
    const Record& group = m_records.at(r->parent);
    if (group.head != index || first_talk_group_group(group.parent) != r->parent)
        return -1;
    const int trunk = trunk_group(group.parent);
    // A trunk group without members has head -1, which the caller turns into ERR.
    return trunk > 0 ? m_records.at(trunk).head : -1;
}

std::string SimScanner::read_reply(std::string_view word, int index) const
{
    const Record& r = m_records.at(index);
    std::vector<std::string> out(r.values.begin(), r.values.end());
    if (r.kind == RecordKind::System)
        out.pop_back(); // the group quick keys are read with "QGL"
    // Unless the form is OwnGroup, an "F" group reports itself as "T".
    if (r.kind == RecordKind::Group && out[group_value::type] == "F" && m_trunk_form != TrunkForm::OwnGroup)
        out[group_value::type] = "T";
    int prev = r.prev;
    int head = r.head;
    int tail = r.tail;
    // Under FirstGroupIndex, the system's head skips to the first "T" group, a tail that is the F
    // group reads -1, and a group right after the F group shows prev -1. Heads and tails of groups
    // themselves are unchanged.
    if (m_trunk_form == TrunkForm::FirstGroupIndex) {
        // The trunk frequency group is out of the group chain.
        if (r.kind == RecordKind::System && trunk_group(index) > 0) {
            head = first_talk_group_group(index);
            if (tail == trunk_group(index))
                tail = -1;
        } else if (r.kind == RecordKind::Group && r.prev > 0 && r.prev == trunk_group(r.parent)) {
            prev = -1;
        }
    }
    // Links follow the values: prev and next for every kind, then head and tail for systems;
    // parent, head and tail for groups; and parent for members.
    out.push_back(std::to_string(prev));
    out.push_back(std::to_string(r.next));
    if (r.kind == RecordKind::System) {
        out.push_back(std::to_string(head));
        out.push_back(std::to_string(tail));
    } else if (r.kind == RecordKind::Group) {
        out.push_back(std::to_string(r.parent));
        out.push_back(std::to_string(r.head));
        out.push_back(std::to_string(r.tail));
    } else {
        out.push_back(std::to_string(r.parent));
    }
    return join(word, out);
}

// A read takes only the word ("BLT"), and a write adds the values. For CSP, the range number comes
// first and selects the key, so "CSP,3" reads "CSP3".
std::string SimScanner::settings_command(std::string_view word, const std::vector<std::string>& fields)
{
    const std::string w(word);
    const std::string err = w + ",ERR";
    std::vector<std::string> args(fields.begin() + 1, fields.end());
    std::string key = w;
    if (w == "CSP") {
        // The range number comes first, in a read and in a write.
        if (args.empty() || !in_range(trimmed(args[0]), 0, 9))
            return err;
        key += trimmed(args[0]);
        args.erase(args.begin());
    }
    auto stored = m_settings.find(key);
    if (stored == m_settings.end())
        return err;
    if (args.empty())
        return join(w, stored->second);

    // Steps here may also be "AUTO", and the search mode list leaves out WFM.
    auto step = [](std::string_view t) { return t == "AUTO" || is_step(t); };
    auto search_mode = [](std::string_view t) { return one_of(t, { "AUTO", "AM", "FM", "NFM" }); };
    bool ok = false;
    if (w == "BLT")
        ok = args.size() == 1 && one_of(args[0], { "IF", "10", "30", "KY", "SQ" });
    else if (w == "BSV" || w == "KBP")
        ok = args.size() == 1 && zero_one(args[0]);
    else if (w == "PRI")
        ok = args.size() == 1 && in_range(args[0], 0, 2);
    else if (w == "CNT")
        ok = args.size() == 1 && in_range(args[0], 1, 15);
    else if (w == "OMS")
        ok = args.size() == 2 && args[0].size() <= 16 && args[1].size() <= 16 && is_text(args[0])
            && is_text(args[1]);
    else if (w == "CLC")
        ok = args.size() == 4 && in_range(args[0], 0, 2) && zero_one(args[1])
            && one_of(args[2], { "N", "B", "L", "A" }) && args[3].size() >= 5 && args[3].size() <= 7
            && std::all_of(args[3].begin(), args[3].end(), [](char c) { return c == '0' || c == '1'; });
    else if (w == "CSG")
        ok = args.size() == 1 && args[0].size() == 10
            && std::all_of(args[0].begin(), args[0].end(), [](char c) { return c == '0' || c == '1'; });
    else if (w == "SCO")
        ok = args.size() == 9 && step(args[0]) && mode(args[1]) && zero_one(args[2]) && delay(args[3])
            && zero_one(args[4]) && zero_one(args[5]) && zero_one(args[6]) && zero_one(args[7])
            && in_range(args[8], 1, 256);
    else if (w == "CSP")
        ok = args.size() == 8 && args[0].size() <= 16 && is_text(args[0]) && is_freq(args[1])
            && is_freq(args[2]) && step(args[3]) && search_mode(args[4]) && zero_one(args[5])
            && delay(args[6]) && zero_one(args[7]);
    if (!ok)
        return err;
    // The scanner keeps an automatic step as "0", whichever way it was given.
    if (w == "SCO" && args[0] == "AUTO")
        args[0] = "0";
    if (w == "CSP" && args[3] == "AUTO")
        args[3] = "0";
    // "SCO" is written with pager screen mode sixth and sub tone search seventh, and read
    // back the other way round: it is kept as a read answers it.
    if (w == "SCO")
        std::swap(args[5], args[6]);
    // The stored list is replaced as a whole; each branch above has checked its exact count.
    stored->second = args;
    m_changed = true;
    return w + ",OK";
}

std::vector<std::string> SimScanner::setting(const std::string& key) const
{
    // Returns a copy, or an empty list for an unknown key.
    auto it = m_settings.find(key);
    return it == m_settings.end() ? std::vector<std::string> {} : it->second;
}

// -- Persistence -------------------------------------------------------------------------------------

std::string SimScanner::save() const
{
    // Settings come out in map key order, then the status, the lockouts and every record depth
    // first: each system, then its groups, then each group's members. That order is what load
    // needs to find each record's parent.
    std::string out(kMemoryHeader);
    out += '\n';
    for (const auto& [key, values] : m_settings)
        out += join("setting," + key, values) + '\n';
    out += "status," + m_status + '\n';
    for (const auto& freq : m_lockouts)
        out += "lockout," + freq + '\n';
    auto write = [&](int index) {
        const Record& r = m_records.at(index);
        // The index is written too, so load restores the same indices.
        out += join(std::string(kind_tag(r.kind)) + "," + std::to_string(index), r.values) + '\n';
    };
    for (int s : systems()) {
        write(s);
        for (int g : children(s)) {
            write(g);
            for (int m : children(g))
                write(m);
        }
    }
    return out;
}

bool SimScanner::load(std::string_view text, std::string* error)
{
    // Everything is built in a separate scanner and moved in only at the end, so a failing file
    // leaves this one unchanged. Capacity, model, firmware, callback, faults and the full flag
    // carry over.
    SimScanner fresh(m_capacity);
    fresh.m_model = m_model;
    fresh.m_firmware = m_firmware;
    fresh.m_on_left = m_on_left;
    fresh.m_faults = m_faults;
    fresh.m_memory_full = m_memory_full;
    auto lines = split_lines(text);
    auto fail = [&](std::size_t line, const std::string& why) {
        if (error)
            *error = "line " + std::to_string(line + 1) + ": " + why;
        return false;
    };
    if (lines.empty() || trimmed(lines[0]) != kMemoryHeader)
        return fail(0, "not a simulated scanner memory file");

    int system = -1;
    int group = -1;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        if (trimmed(lines[n]).empty())
            continue;
        auto f = split(lines[n]);
        const std::string& tag = f[0];
        if (tag == "setting" && f.size() >= 3) {
            // Only keys the defaults create are accepted, each with its default count of values.
            if (!fresh.m_settings.count(f[1]) || f.size() - 2 != fresh.m_settings[f[1]].size())
                return fail(n, "unknown setting");
            fresh.m_settings[f[1]] = { f.begin() + 2, f.end() };
            continue;
        }
        // Only the length of the status is checked here, not the characters in it.
        if (tag == "status" && f.size() == 2 && f[1].size() == 100) {
            fresh.m_status = f[1];
            continue;
        }
        if (tag == "lockout" && f.size() == 2 && is_freq(f[1])) {
            // Lockouts are taken as they are, with no limit or duplicate check.
            fresh.m_lockouts.push_back(f[1]);
            continue;
        }
        static const std::map<std::string, RecordKind> kinds { { "system", RecordKind::System },
            { "group", RecordKind::Group }, { "channel", RecordKind::Channel },
            { "talkgroup", RecordKind::TalkGroup }, { "tfq", RecordKind::TrunkFrequency } };
        auto kind = kinds.find(tag);
        if (kind == kinds.end() || f.size() < 2)
            return fail(n, "unknown line");
        auto index = parse_index(f[1]);
        // Indices must be 1 or more and unique in the file.
        if (!index || *index < 1 || fresh.m_records.count(*index))
            return fail(n, "bad or repeated index");
        Record r;
        r.kind = kind->second;
        r.values.assign(f.begin() + 2, f.end());
        if (r.values.size() != value_count(r.kind))
            return fail(n, "wrong number of values");
        int parent = -1;
        // A group belongs to the last system line before it, and a member to the last group line;
        // that is why save writes depth first.
        if (r.kind == RecordKind::Group) {
            const std::string& type = r.values[group_value::type];
            if (system < 0)
                return fail(n, "group outside a system");
            const std::string& system_type = fresh.m_records.at(system).values[sys_value::type];
            // An "F" group is allowed only in a trunked system.
            bool fits
                = type == member_group_type(system_type) || (type == "F" && !is_channel_system(system_type));
            if (!fits)
                return fail(n, "group type does not fit its system");
            parent = system;
        } else if (r.kind != RecordKind::System) {
            static const std::map<RecordKind, std::string> wanted { { RecordKind::Channel, "C" },
                { RecordKind::TalkGroup, "T" }, { RecordKind::TrunkFrequency, "F" } };
            if (group < 0 || fresh.m_records.at(group).values[group_value::type] != wanted.at(r.kind))
                return fail(n, "record outside a fitting group");
            parent = group;
        } else if (!listed(kSystemTypes, r.values[sys_value::type])) {
            return fail(n, "unknown system type");
        }
        fresh.m_records[*index] = std::move(r);
        // Records are appended in file order, so each chain keeps the order of the lines.
        fresh.append_child(parent, *index);
        fresh.m_high = std::max(fresh.m_high, *index);
        if (kind->second == RecordKind::System) {
            system = *index;
            // A new system clears the current group, so members cannot attach to the previous
            // system's group.
            group = -1;
        } else if (kind->second == RecordKind::Group) {
            group = *index;
        }
    }
    // Gaps become free indices: indices 1, 2 and 5 leave 3 and 4 free, with m_high at 5.
    for (int i = 1; i <= fresh.m_high; ++i)
        if (!fresh.m_records.count(i))
            fresh.m_free.insert(i);
    // Freshly loaded memory counts as unchanged, so leaving program mode does not call m_on_left
    // until something is edited.
    fresh.m_changed = false;
    *this = std::move(fresh);
    return true;
}

} // namespace kyn::scanner::sim
