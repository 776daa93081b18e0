// One battery of faults against every scanner session: each fault the simulated scanner
// has, at the first and at the last time each command of the session is written. Whatever
// happens, a session ends (in simulated time), and a session that ends as done holds
// exactly what a session without the fault holds, and the scanner holds what it was sent.
// A session that cannot do so ends otherwise and says why.
#include "scanner/lockout_session.h"
#include "scanner/quick_key_session.h"

#include "session_rig.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

namespace kyn::scanner {
namespace {

using namespace std::chrono_literals;
using test::ConnectedSim;
using test::kSimSettings;

// One fault the battery switches on: a label for the report, the simulated fault kind, and a delay
// that only the Late rows set (zero for the others).
struct FaultRow {
    const char* name;
    sim::FaultKind kind;
    std::chrono::milliseconds delay {};
};

// Shared, default-built timing: run_row builds every rig with it, and the "late past the watchdog"
// row is timed from it so its reply comes one second after the watchdog.
const LinkTiming kTiming;
// Every row is tried at every command word a clean session writes, except Full, which is only
// tried where creates() accepts the word. Its trailing note matches the strike giving Full a count
// of -1 rather than 1.
const FaultRow kFaults[] = {
    { "silence", sim::FaultKind::NoReply }, { "late", sim::FaultKind::Late, 100ms },
    { "late past the watchdog", sim::FaultKind::Late, kTiming.watchdog + 1s }, { "cut", sim::FaultKind::Cut },
    { "garbled", sim::FaultKind::Garbled }, { "garbled number", sim::FaultKind::GarbledNumber },
    { "ERR", sim::FaultKind::Err }, { "NG", sim::FaultKind::Ng },
    { "full", sim::FaultKind::Full }, // from that create on
};

// True for exactly five command words; the battery uses it only to limit the Full fault to these
// words.
bool creates(std::string_view word)
{
    return word == "CSY" || word == "AGC" || word == "AGT" || word == "ACC" || word == "ACT";
}

/// The command words written, each with how often.
std::map<std::string, int> words_written(std::string_view written)
{
    // Cuts the written bytes at each carriage return and counts the text before each line's first
    // comma; for example "CIN,1\rEPG\rCIN,3\r" gives CIN 2 and EPG 1. Bytes after the last
    // carriage return are not counted.
    std::map<std::string, int> out;
    std::size_t start = 0;
    for (auto cr = written.find('\r'); cr != std::string_view::npos; cr = written.find('\r', start)) {
        const std::string_view line = written.substr(start, cr - start);
        ++out[std::string(line.substr(0, line.find(',')))];
        start = cr + 1;
    }
    return out;
}

/// The scanner's memory without its indexes: every record's values in chain order, its
/// lockouts and its quick-key status.
std::vector<std::string> memory_of(const sim::SimScanner& scanner)
{
    // Each record becomes its tag and values joined by commas, walked system, then its children,
    // then their children, so order shows the chain and the index numbers never appear. Records
    // the scanner placed at other indexes still compare equal. record() is dereferenced without a
    // check, so every listed index must exist.
    std::vector<std::string> out;
    auto line = [&](char tag, int index) {
        std::string text(1, tag);
        for (const auto& v : scanner.record(index)->values)
            text += "," + v;
        out.push_back(text);
    };
    for (int s : scanner.systems()) {
        line('S', s);
        for (int g : scanner.children(s)) {
            line('G', g);
            for (int m : scanner.children(g))
                line('M', m);
        }
    }
    for (const auto& f : scanner.lockouts())
        out.push_back("L," + f);
    out.push_back("Q," + scanner.quick_key_status());
    return out;
}

/// What a session did, in terms the battery compares.
struct Outcome {
    bool done = false; ///< it ended as done: everything asked for is there
    std::vector<std::string> data; ///< what it brought back or left in the scanner
    // The link's messages after the run; a session that is not done must leave at least one unless
    // shows_the_scanner is set.
    std::vector<std::string> messages;
    /// Not done, but what the window then shows is the scanner as it is (a deletion that
    /// stopped shows the list as the scanner now holds it).
    bool shows_the_scanner = false;
};

/// One session on a prepared rig; returns its outcome.
using SessionRun = std::function<Outcome(ConnectedSim&)>;

// One session the battery runs: prepare fills the fresh scanner, connect_first decides whether the
// fault comes after the connect or also hits it, and run returns the outcome to compare.
struct SessionRow {
    const char* name;
    std::function<void(sim::SimScanner&)> prepare; ///< the scanner's memory before
    bool connect_first; ///< the session runs on a connected link (the fault comes after)
    SessionRun run;
};

// One line per listed system (index, name, type code, next, head group and group keys), so a clean
// and a faulted list compare as plain strings.
std::vector<std::string> list_data(const ConnectResult& result)
{
    std::vector<std::string> out;
    for (const auto& s : result.systems)
        out.push_back(std::to_string(s.index) + " " + s.name + " " + s.type_code + " "
            + std::to_string(s.next) + " " + std::to_string(s.head_group) + " " + s.group_keys);
    return out;
}

// Per read system: its source fields, group keys, work-file lines and the first and third column
// of each trunk row, all in one flat list.
std::vector<std::string> read_data(const ReadResult& result)
{
    std::vector<std::string> out;
    for (const auto& s : result.systems) {
        for (const auto& f : s.source.fields)
            out.push_back("field " + f);
        out.push_back("keys " + s.source.group_keys);
        for (const auto& l : read_work_file_lines(s))
            out.push_back(l);
        for (const auto& r : s.trunk_rows)
            out.push_back("trunk " + r[0] + " " + r[2]);
    }
    return out;
}

// Adds to the sample memory through the simulator's own handler: a group-key setting on the police
// system and three lockout codes, between PRG and EPG.
void sample_with_keys(sim::SimScanner& scanner)
{
    const test::SampleMemory m = test::fill_sample(scanner);
    scanner.handle("PRG");
    scanner.handle("QGL," + std::to_string(m.police) + ",1200000000");
    for (const char* code : { "01621000", "04605500", "08560125" })
        scanner.handle(std::string("LOF,") + code);
    scanner.handle("EPG");
}

/// The systems a send sends: the sample as read from a scanner.
const SendSnapshot& sample_snapshot()
{
    // Built once, on the first call, from a separate connected sim read into a temp workspace;
    // space is static too, so it outlives this lambda. Every send case sends this same snapshot,
    // so the clean and faulted runs compare like with like.
    static const SendSnapshot snapshot = [] {
        static test::WorkspaceInTemp space;
        ConnectedSim source;
        sample_with_keys(source.rig.scanner);
        test::read_into(space.ws, source, ReadMode::ReplaceAll);
        return make_send_snapshot(space.ws, space.ws.tree().systems_in_tree_order());
    }();
    return snapshot;
}

std::vector<SessionRow> sessions()
{
    std::vector<SessionRow> rows;
    // connect_first is false, so the fault is on before connecting and the connect's own commands
    // are faulted too.
    rows.push_back(
        { "connect", sample_with_keys, false, [](ConnectedSim& sim) {
             ConnectResult r = connect_scanner(sim.rig.transport, kSimSettings, sim.rig.link);
             return Outcome { r.outcome == ConnectOutcome::Connected, list_data(r), sim.rig.link.messages() };
         } });
    rows.push_back({ "list", sample_with_keys, true, [](ConnectedSim& sim) {
                        ConnectResult r;
                        // Starts as ListStopped so that, if run_session ends before the lambda
                        // assigns, the case counts as not done. It reads three systems from the
                        // first one.
                        ConnectOutcome outcome = ConnectOutcome::ListStopped;
                        const int first = sim.rig.scanner.systems().front();
                        const SessionEnd end = run_session(
                            sim.rig.link, [&] { outcome = read_system_list(sim.rig.link, first, 3, r); });
                        return Outcome { end == SessionEnd::Done && outcome == ConnectOutcome::Connected,
                            list_data(r), sim.rig.link.messages() };
                    } });
    // Done needs the session to end as Done and leave no system out.
    rows.push_back({ "read", sample_with_keys, true, [](ConnectedSim& sim) {
                        test::WorkspaceInTemp space;
                        ReadResult r = read_systems(sim.rig.link,
                            make_read_request(space.ws, ReadMode::ReplaceAll, sim.list.systems, {}));
                        return Outcome { r.end == SessionEnd::Done && r.left_out.empty(), read_data(r),
                            sim.rig.link.messages() };
                    } });
    // The scanner starts empty and the send writes the snapshot plus a 100-character status
    // ("1202" and 96 ones). The data is then the whole scanner memory, so it shows what the
    // scanner holds.
    rows.push_back({ "send", [](sim::SimScanner&) {}, true,
        [](ConnectedSim& sim) {
            SendOptions options;
            options.send_status = true;
            options.status = "1202" + std::string(96, '1');
            SendResult r = send_systems(sim.rig.link, sample_snapshot(), options);
            return Outcome { r.end == SessionEnd::Done && r.not_sent.empty(), memory_of(sim.rig.scanner),
                sim.rig.link.messages() };
        } });
    // Deletes the second listed system. The data is the memory plus the names the result lists.
    // listed_right, true when that list equals the names the scanner now holds, is passed as
    // shows_the_scanner, so a stopped deletion that shows the true list is not counted as silent.
    rows.push_back({ "delete", sample_with_keys, true, [](ConnectedSim& sim) {
                        DeleteResult r = delete_systems(sim.rig.link, { sim.list.systems.at(1) });
                        std::vector<std::string> data = memory_of(sim.rig.scanner);
                        std::vector<std::string> listed, held;
                        for (const auto& s : r.systems)
                            listed.push_back(s.name);
                        for (int s : sim.rig.scanner.systems())
                            held.push_back(sim.rig.scanner.record(s)->values[sim::sys_value::name]);
                        data.insert(data.end(), listed.begin(), listed.end());
                        const bool listed_right
                            = r.list_outcome == ConnectOutcome::Connected && listed == held;
                        return Outcome { r.end == SessionEnd::Done && r.complete && listed_right, data,
                            sim.rig.link.messages(), listed_right };
                    } });
    rows.push_back({ "lockouts read", sample_with_keys, false, [](ConnectedSim& sim) {
                        LockoutResult r = read_lockouts(sim.rig.transport, kSimSettings, sim.rig.link);
                        return Outcome { r.connect == DirectConnect::Connected && r.end == SessionEnd::Done
                                && r.complete,
                            r.codes, sim.rig.link.messages() };
                    } });
    // Shows the three sample codes, marks the one at index 1 for removal and adds "155.1". Done
    // also needs nothing left not locked or not unlocked, and the data adds every code the result
    // shows.
    rows.push_back({ "lockouts send", sample_with_keys, false, [](ConnectedSim& sim) {
                        LockoutList list;
                        list.show_scanner_list({ "01621000", "04605500", "08560125" });
                        list.set_remove(1, true);
                        list.add("155.1");
                        LockoutResult r = send_lockouts(sim.rig.transport, kSimSettings, sim.rig.link, list);
                        std::vector<std::string> data = memory_of(sim.rig.scanner);
                        for (const auto& c : r.codes)
                            data.push_back("shown " + c);
                        return Outcome { r.connect == DirectConnect::Connected && r.end == SessionEnd::Done
                                && r.complete && r.not_locked.empty() && r.not_unlocked.empty(),
                            data, sim.rig.link.messages() };
                    } });
    rows.push_back({ "quick-key status read", sample_with_keys, false, [](ConnectedSim& sim) {
                        QuickKeyStatusResult r
                            = read_quick_key_status(sim.rig.transport, kSimSettings, sim.rig.link);
                        // With no status read back, the data is "none", so a done run without a
                        // status differs from the clean run.
                        return Outcome { r.connect == DirectConnect::Connected && r.end == SessionEnd::Done,
                            { r.status ? r.status->text() : "none" }, sim.rig.link.messages() };
                    } });
    rows.push_back({ "quick-key status send", sample_with_keys, false, [](ConnectedSim& sim) {
                        // The status from from_reply is dereferenced without a check, so this
                        // reply text must parse.
                        auto status = SystemQuickKeyStatus::from_reply(
                            "QSL,1202000000,1111111111,1111111111,1111111111,1111111111,1111111111,"
                            "1111111111,1111111111,1111111111,2222222222");
                        QuickKeyStatusResult r
                            = send_quick_key_status(sim.rig.transport, kSimSettings, sim.rig.link, *status);
                        return Outcome { r.connect == DirectConnect::Connected && r.end == SessionEnd::Done,
                            { sim.rig.scanner.quick_key_status() }, sim.rig.link.messages() };
                    } });
    return rows;
}

/// Runs `row` on a fresh scanner, with `fault` (if any) switched on after the connect the
/// session needs.
Outcome run_row(const SessionRow& row, const std::function<void(sim::SimScanner&)>& fault,
    std::chrono::milliseconds& took, std::string* written = nullptr)
{
    ConnectedSim sim(kTiming, 57600); // bytes take their time: replies arrive one by one
    row.prepare(sim.rig.scanner);
    if (row.connect_first)
        sim.connect();
    // Taken after the connect, so written keeps only the session's own bytes; for a connect_first
    // row the clean run's word counts leave out the connect.
    const std::size_t before = sim.rig.transport.written().size();
    if (fault)
        fault(sim.rig.scanner);
    const auto start = sim.rig.clock.now();
    Outcome outcome = row.run(sim);
    // Measured on the rig's simulated clock, so a long stall costs no real time.
    took = sim.rig.since(start);
    if (written)
        *written = sim.rig.transport.written().substr(before);
    return outcome;
}

TEST(ScannerFaultBattery, EverySessionWithEveryFaultAtEveryCommand)
{
    std::vector<std::string> wrong;
    int cases = 0;
    for (const SessionRow& row : sessions()) {
        std::chrono::milliseconds took {};
        std::string written;
        // The clean run gives the data to compare against and the bytes whose words are faulted;
        // it must end done and silent, or no later case means anything.
        const Outcome clean = run_row(row, {}, took, &written);
        ASSERT_TRUE(clean.done) << row.name << " without a fault";
        ASSERT_TRUE(clean.messages.empty()) << row.name << ": " << clean.messages.front();

        for (const auto& [word, count] : words_written(written)) {
            for (const FaultRow& fault : kFaults) {
                const bool full = fault.kind == sim::FaultKind::Full;
                if (full && !creates(word))
                    continue;
                // Skip 0 faults the first time the word is written and count - 1 the last; a word
                // written once gives only skip 0. For example a word written 5 times is faulted at
                // #1 and #5.
                std::vector<int> skips { 0 };
                if (count > 1)
                    skips.push_back(count - 1);
                for (int skip : skips) {
                    ++cases;
                    // word is copied into the capture by name, because a structured binding cannot
                    // be captured by [&] before C++20. Faults other than Full are given a count of
                    // 1.
                    auto strike = [&, word = word](sim::SimScanner& scanner) {
                        scanner.add_fault({ fault.kind, word, skip, full ? -1 : 1, fault.delay });
                    };
                    const Outcome got = run_row(row, strike, took);
                    std::ostringstream where;
                    where << row.name << ", " << fault.name << " at " << word << " #" << skip + 1 << ": ";
                    // Three checks per case: the session ends within 30 simulated minutes, done
                    // means the same data as the clean run, and not done means a message or a
                    // window showing the scanner.
                    if (took > 30min)
                        wrong.push_back(
                            where.str() + "ran for " + std::to_string(took.count() / 1000) + " s");
                    if (got.done && got.data != clean.data)
                        wrong.push_back(where.str() + "done, with other data than the scanner holds");
                    if (!got.done && got.messages.empty() && !got.shows_the_scanner)
                        wrong.push_back(where.str() + "not done, and nothing said");
                }
            }
        }
    }
    // A floor on the case count, so the battery cannot quietly shrink when clean runs write fewer
    // words.
    EXPECT_GT(cases, 500);
    std::string report;
    for (const auto& w : wrong)
        report += "\n  " + w;
    // Failures are gathered and reported together, not stopped at the first, so one run lists
    // every failing case.
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << cases << " cases:" << report;
}

} // namespace
} // namespace kyn::scanner
