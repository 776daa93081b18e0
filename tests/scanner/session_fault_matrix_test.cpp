// The fault matrix: every scanner session against every fault the simulated scanner has,
// and the user's cancel, at the first and at the last time each command of the session
// is written. Whatever happens:
// - the session ends (in simulated time);
// - a session that ends as done holds exactly what a session without the fault holds,
//   and the scanner holds what it was sent;
// - a session that does not end as done says why (a cancel needs no word), and leaves
//   the open systems and their work files as they were;
// - program mode, once entered, is left ("EPG") when the session and its window end.
#include "core/text.h"
#include "scanner/lockout_session.h"
#include "scanner/quick_key_session.h"
#include "scanner/scanner_settings_session.h"
#include "scanner/verify_send.h"

#include "session_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

namespace kyn::scanner {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::ConnectedSim;
using test::kSimSettings;

/// A fault of the scanner, or (without a kind) the user's cancel as the command goes out.
struct FaultRow {
    const char* name;
    std::optional<sim::FaultKind> kind;
    std::chrono::milliseconds delay {};
};

const LinkTiming kTiming;
const FaultRow kFaults[] = {
    { "silence", sim::FaultKind::NoReply },
    { "late", sim::FaultKind::Late, 100ms },
    { "late past the watchdog", sim::FaultKind::Late, kTiming.watchdog + 1s },
    { "cut", sim::FaultKind::Cut },
    { "garbled", sim::FaultKind::Garbled },
    { "garbled number", sim::FaultKind::GarbledNumber },
    { "ERR", sim::FaultKind::Err },
    { "NG", sim::FaultKind::Ng },
    { "full", sim::FaultKind::Full }, // from that create on
    { "altered", sim::FaultKind::Altered }, // only where the session reads back what it wrote
    { "cancel", std::nullopt },
};

bool creates(std::string_view word)
{
    return word == "CSY" || word == "AGC" || word == "AGT" || word == "ACC" || word == "ACT";
}

bool writes_record(std::string_view word)
{
    return word == "SIN" || word == "GIN" || word == "CIN" || word == "TIN";
}

/// The command lines written, in order.
std::vector<std::string> lines_written(std::string_view written)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (auto cr = written.find('\r'); cr != std::string_view::npos; cr = written.find('\r', start)) {
        out.emplace_back(written.substr(start, cr - start));
        start = cr + 1;
    }
    return out;
}

/// The command words written, each with how often.
std::map<std::string, int> words_written(std::string_view written)
{
    std::map<std::string, int> out;
    for (const auto& line : lines_written(written))
        ++out[std::string(command_word(line))];
    return out;
}

/// Whether every "PRG" written is followed by an "EPG".
bool left_program_mode(std::string_view written)
{
    bool in = false;
    for (const auto& line : lines_written(written)) {
        if (line == "PRG")
            in = true;
        else if (line == "EPG" || line == "POF")
            in = false;
    }
    return !in;
}

/// The scanner's memory without its indexes: every record's values in chain order, its
/// lockouts and its quick-key status.
std::vector<std::string> memory_of(const sim::SimScanner& scanner)
{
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

/// The scanner's global settings as it holds them.
std::vector<std::string> settings_of(const sim::SimScanner& scanner)
{
    std::vector<std::string> out;
    std::vector<std::string> keys { "BLT", "BSV", "KBP", "PRI", "OMS", "CNT", "CLC", "CSG", "SCO" };
    for (int range = 0; range <= 9; ++range)
        keys.push_back("CSP" + std::to_string(range));
    for (const auto& key : keys) {
        std::string text = key;
        for (const auto& v : scanner.setting(key))
            text += "," + v;
        out.push_back(text);
    }
    return out;
}

/// The files of a folder by name, each with its lines.
std::vector<std::string> files_in(const fs::path& folder)
{
    std::vector<std::string> out;
    if (!fs::is_directory(folder))
        return out;
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(folder))
        paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        out.push_back("file " + path.filename().string());
        // The folder is a fresh one in every run: the profile's lines name it.
        for (const auto& line : read_lines(path).value_or(std::vector<std::string> { "(unreadable)" }))
            out.push_back(replace_all(line, folder.string(), "BACKUP"));
    }
    return out;
}

/// What a session did, in terms the matrix compares.
struct Outcome {
    bool done = false; ///< it ended as done: everything asked for is there
    std::vector<std::string> data; ///< what it brought back or left in the scanner
    std::vector<std::string> messages;
    /// Not done, but what the window then shows is the scanner as it is (a deletion that
    /// stopped shows the list as the scanner now holds it).
    bool shows_the_scanner = false;
    /// The open systems and their work files are as before the session.
    bool kept = true;
};

/// How program mode is left at the end.
enum class Leaves {
    OnWindowClose, ///< the scanner link window closes the link after the session, on a task of its own
    BySession, ///< the session leaves it and closes the port itself
    OnLockoutWindowClose, ///< the lockout window leaves it when it closes, on a task of its own
};

struct SessionRow {
    const char* name;
    std::function<void(sim::SimScanner&)> prepare; ///< the scanner's memory before
    bool connect_first; ///< the session runs on a connected link (the fault comes after)
    Leaves leaves;
    bool reads_back; ///< it reads back what it wrote: a scanner that stores otherwise is caught
    std::function<Outcome(ConnectedSim&)> run;
    /// A reply of nothing but free text: garbled, it cannot be told from a text the user
    /// typed ("OMS,????,????" is an opening message the scanner may hold).
    std::string text_only_word = {};
};

std::vector<std::string> list_data(const ConnectResult& result)
{
    std::vector<std::string> out;
    for (const auto& s : result.systems)
        out.push_back(std::to_string(s.index) + " " + s.name + " " + s.type_code + " "
            + std::to_string(s.next) + " " + std::to_string(s.head_group) + " " + s.group_keys);
    return out;
}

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

/// The open systems of a workspace: names in tree order, each with its work file.
std::vector<std::string> open_systems(const test::WorkspaceInTemp& space)
{
    std::vector<std::string> out;
    for (int n : space.ws.tree().systems_in_tree_order()) {
        out.push_back(std::to_string(n) + " " + space.ws.system(n).name());
        for (const auto& line : space.work_lines(n))
            out.push_back(line);
    }
    return out;
}

void sample_with_keys(sim::SimScanner& scanner)
{
    const test::SampleMemory m = test::fill_sample(scanner);
    scanner.handle("PRG");
    scanner.handle("QGL," + std::to_string(m.police) + ",1200000000");
    for (const char* code : { "01621000", "04605500", "08560125" })
        scanner.handle(std::string("LOF,") + code);
    for (const char* setting : { "BLT,KY", "PRI,2", "OMS,Good,Morning", "CLC,1,1,L,10110", "CSG,0100000000",
             "SCO,500,NFM,1,3,0,1,0,0,128", "CSP,1,Air,01080000,01370000,2500,AM,1,2,0" })
        scanner.handle(setting);
    scanner.handle("EPG");
}

/// The systems a send sends: the sample as read from a scanner.
const SendSnapshot& sample_snapshot()
{
    static const SendSnapshot snapshot = [] {
        static test::WorkspaceInTemp space;
        ConnectedSim source;
        sample_with_keys(source.rig.scanner);
        test::read_into(space.ws, source, ReadMode::ReplaceAll);
        return make_send_snapshot(space.ws, space.ws.tree().systems_in_tree_order());
    }();
    return snapshot;
}

SendOptions status_options()
{
    SendOptions options;
    options.send_status = true;
    options.status = "1202" + std::string(96, '1');
    return options;
}

/// Settings other than the scanner's own in every command a settings send writes.
ScannerConfig sample_settings()
{
    ScannerConfig c;
    c.close_call_mode = 2;
    c.alert_mode = 1;
    c.bands = { true, true, false, true, false, false, false };
    c.ranges[0] = { true, "118.0", "136.0", "Tower", 1, 4, 3, true, false };
    c.ranges[9] = { false, "406.0", "420.0", "Fed", 3, 6, 5, false, true };
    c.contrast = 11;
    c.backlight = 4;
    c.priority = 1;
    c.battery_saver = false;
    c.key_beep = false;
    c.opening_message = { "Hello", "There" };
    c.max_auto_store = "64";
    c.search_mode = 2;
    c.search_delay = 4;
    c.sub_tone_search = true;
    return c;
}

DeleteResult delete_second(ConnectedSim& sim, const fs::path& backup)
{
    return delete_systems(sim.rig.link, { sim.list.systems.at(1) }, backup);
}

Outcome delete_outcome(
    ConnectedSim& sim, const DeleteResult& r, std::vector<std::string> backup_files, bool backed_up)
{
    std::vector<std::string> data = memory_of(sim.rig.scanner);
    std::vector<std::string> listed, held;
    for (const auto& s : r.systems)
        listed.push_back(s.name);
    for (int s : sim.rig.scanner.systems())
        held.push_back(sim.rig.scanner.record(s)->values[sim::sys_value::name]);
    data.insert(data.end(), listed.begin(), listed.end());
    data.insert(data.end(), backup_files.begin(), backup_files.end());
    const bool listed_right = r.list_outcome == ConnectOutcome::Connected && listed == held;
    return Outcome { r.end == SessionEnd::Done && r.complete && listed_right && backed_up, data,
        sim.rig.link.messages(), listed_right };
}

std::vector<SessionRow> sessions()
{
    std::vector<SessionRow> rows;
    rows.push_back(
        { "connect", sample_with_keys, false, Leaves::OnWindowClose, false, [](ConnectedSim& sim) {
             ConnectResult r = connect_scanner(sim.rig.transport, kSimSettings, sim.rig.link);
             return Outcome { r.outcome == ConnectOutcome::Connected, list_data(r), sim.rig.link.messages() };
         } });
    rows.push_back({ "list", sample_with_keys, true, Leaves::OnWindowClose, false, [](ConnectedSim& sim) {
                        ConnectResult r;
                        ConnectOutcome outcome = ConnectOutcome::ListStopped;
                        const int first = sim.rig.scanner.systems().front();
                        const SessionEnd end = run_session(
                            sim.rig.link, [&] { outcome = read_system_list(sim.rig.link, first, 3, r); });
                        return Outcome { end == SessionEnd::Done && outcome == ConnectOutcome::Connected,
                            list_data(r), sim.rig.link.messages() };
                    } });
    rows.push_back(
        { "read", sample_with_keys, true, Leaves::OnWindowClose, false, [](ConnectedSim& sim) {
             // Into a workspace that holds a system of the user's own, which a
             // read of all systems replaces: only a read that ended whole may.
             test::WorkspaceInTemp space;
             const std::vector<std::string> before = open_systems(space);
             const ReadMode mode = ReadMode::ReplaceAll;
             ReadResult r
                 = read_systems(sim.rig.link, make_read_request(space.ws, mode, sim.list.systems, {}));
             const ReadApplied applied = apply_read_result(space.ws, r, mode);
             std::vector<std::string> messages = sim.rig.link.messages();
             messages.insert(messages.end(), applied.problems.begin(), applied.problems.end());
             const std::vector<std::string> after = open_systems(space);
             const bool kept
                 = std::search(after.begin(), after.end(), before.begin(), before.end()) == after.begin();
             return Outcome { r.end == SessionEnd::Done && r.left_out.empty(), read_data(r), messages, false,
                 kept };
         } });
    rows.push_back({ "send", [](sim::SimScanner&) {}, true, Leaves::OnWindowClose, false,
        [](ConnectedSim& sim) {
            SendResult r = send_systems(sim.rig.link, sample_snapshot(), status_options());
            return Outcome { r.end == SessionEnd::Done && r.not_sent.empty(), memory_of(sim.rig.scanner),
                sim.rig.link.messages() };
        } });
    rows.push_back({ "send after clearing, backup first", sample_with_keys, true, Leaves::OnWindowClose,
        false, [](ConnectedSim& sim) {
            test::TempDir dir;
            SendOptions options = status_options();
            options.delete_first = sim.list.systems;
            options.backup_folder = dir / "backup";
            SendResult r = send_systems(sim.rig.link, sample_snapshot(), options);
            std::vector<std::string> data = memory_of(sim.rig.scanner);
            for (const auto& line : files_in(options.backup_folder))
                data.push_back(line);
            return Outcome { r.end == SessionEnd::Done && r.not_sent.empty() && r.backup.done, data,
                sim.rig.link.messages() };
        } });
    rows.push_back({ "checked send", [](sim::SimScanner&) {}, true, Leaves::OnWindowClose, true,
        [](ConnectedSim& sim) {
            CheckedSend r = send_checked(sim.rig.link, sample_snapshot(), status_options(), true);
            return Outcome { r.send.end == SessionEnd::Done && r.send.not_sent.empty() && r.verify.checked
                    && r.verify.end == SessionEnd::Done && r.verify.differences.empty(),
                memory_of(sim.rig.scanner), sim.rig.link.messages() };
        } });
    rows.push_back({ "delete", sample_with_keys, true, Leaves::OnWindowClose, false,
        [](ConnectedSim& sim) { return delete_outcome(sim, delete_second(sim, {}), {}, true); } });
    rows.push_back({ "delete, backup first", sample_with_keys, true, Leaves::OnWindowClose, false,
        [](ConnectedSim& sim) {
            test::TempDir dir;
            const DeleteResult r = delete_second(sim, dir / "backup");
            return delete_outcome(sim, r, files_in(dir / "backup"), r.backup.done);
        } });
    rows.push_back({ "lockouts read", sample_with_keys, false, Leaves::OnLockoutWindowClose, false,
        [](ConnectedSim& sim) {
            LockoutResult r = read_lockouts(sim.rig.transport, kSimSettings, sim.rig.link);
            return Outcome { r.connect == DirectConnect::Connected && r.end == SessionEnd::Done && r.complete,
                r.codes, sim.rig.link.messages() };
        } });
    auto lockout_change = [](bool send) {
        return [send](ConnectedSim& sim) {
            LockoutList list;
            list.show_scanner_list({ "01621000", "04605500", "08560125" });
            list.set_remove(1, true);
            list.add("155.1");
            LockoutResult r = send ? send_lockouts(sim.rig.transport, kSimSettings, sim.rig.link, list)
                                   : add_lockouts(sim.rig.transport, kSimSettings, sim.rig.link, list);
            std::vector<std::string> data = memory_of(sim.rig.scanner);
            for (const auto& c : r.codes)
                data.push_back("shown " + c);
            return Outcome { r.connect == DirectConnect::Connected && r.end == SessionEnd::Done && r.complete
                    && r.not_locked.empty() && r.not_unlocked.empty(),
                data, sim.rig.link.messages() };
        };
    };
    rows.push_back({ "lockouts send", sample_with_keys, false, Leaves::OnLockoutWindowClose, false,
        lockout_change(true) });
    rows.push_back({ "lockouts add", sample_with_keys, false, Leaves::OnLockoutWindowClose, false,
        lockout_change(false) });
    rows.push_back(
        { "quick-key status read", sample_with_keys, false, Leaves::BySession, false, [](ConnectedSim& sim) {
             QuickKeyStatusResult r = read_quick_key_status(sim.rig.transport, kSimSettings, sim.rig.link);
             return Outcome { r.connect == DirectConnect::Connected && r.end == SessionEnd::Done,
                 { r.status ? r.status->text() : "none" }, sim.rig.link.messages() };
         } });
    rows.push_back(
        { "quick-key status send", sample_with_keys, false, Leaves::BySession, false, [](ConnectedSim& sim) {
             auto status = SystemQuickKeyStatus::from_reply(
                 "QSL,1202000000,1111111111,1111111111,1111111111,1111111111,1111111111,"
                 "1111111111,1111111111,1111111111,2222222222");
             QuickKeyStatusResult r
                 = send_quick_key_status(sim.rig.transport, kSimSettings, sim.rig.link, *status);
             return Outcome { r.connect == DirectConnect::Connected && r.end == SessionEnd::Done,
                 { sim.rig.scanner.quick_key_status() }, sim.rig.link.messages() };
         } });
    rows.push_back({ "scanner settings read", sample_with_keys, false, Leaves::BySession, false,
        [](ConnectedSim& sim) {
            ScannerSettingsResult r = read_scanner_settings(sim.rig.transport, kSimSettings, sim.rig.link);
            std::vector<std::string> data = settings_file_lines(r.config);
            data.push_back("model " + r.model);
            data.push_back("firmware " + r.firmware);
            return Outcome { r.ok(), data, sim.rig.link.messages() };
        },
        "OMS" });
    rows.push_back(
        { "scanner settings send", sample_with_keys, false, Leaves::BySession, false, [](ConnectedSim& sim) {
             ScannerSettingsResult r
                 = send_scanner_settings(sim.rig.transport, kSimSettings, sim.rig.link, sample_settings());
             return Outcome { r.ok(), settings_of(sim.rig.scanner), sim.rig.link.messages() };
         } });
    return rows;
}

/// One run of a row on a fresh scanner: `arm` (if any) switches the fault on after the
/// connect the session needs; then the session, then what its window does as it closes.
struct RowRun {
    Outcome outcome;
    std::chrono::milliseconds took {};
    std::string written; ///< after the fault was armed
    bool left_program_mode = true;
};

RowRun run_row(const SessionRow& row, const std::function<void(ConnectedSim&)>& arm)
{
    ConnectedSim sim(kTiming, 57600); // bytes take their time: replies arrive one by one
    row.prepare(sim.rig.scanner);
    if (row.connect_first)
        sim.connect();
    const std::size_t before = sim.rig.transport.written().size();
    if (arm)
        arm(sim);
    const auto start = sim.rig.clock.now();
    RowRun run;
    run.outcome = row.run(sim);
    run.took = sim.rig.since(start);
    sim.rig.observer.on_log = nullptr;
    // The window closes the link on a task of its own, whose link no earlier cancel ends.
    Link closing(sim.rig.transport, sim.rig.clock, kTiming);
    if (sim.rig.link.out_of_step())
        closing.assume_out_of_step();
    if (row.leaves == Leaves::OnWindowClose && sim.rig.transport.is_open())
        close_link(closing, false);
    if (row.leaves == Leaves::OnLockoutWindowClose)
        disconnect_direct(sim.rig.transport, closing);
    run.written = sim.rig.transport.written().substr(before);
    run.left_program_mode = left_program_mode(sim.rig.transport.written());
    return run;
}

/// Switches on `fault` at occurrence `skip` + 1 of `word`.
std::function<void(ConnectedSim&)> strike(const FaultRow& fault, const std::string& word, int skip)
{
    if (!fault.kind) {
        return [word, skip](ConnectedSim& sim) {
            sim.rig.observer.on_log = [&sim, word, seen = 0, skip](const std::string& line) mutable {
                if (!line.empty() && line.front() != ' ' && command_word(line) == word && seen++ == skip)
                    sim.rig.cancel = true;
            };
        };
    }
    const bool full = *fault.kind == sim::FaultKind::Full;
    return [fault, word, skip, full](ConnectedSim& sim) {
        sim.rig.scanner.add_fault({ *fault.kind, word, skip, full ? -1 : 1, fault.delay });
    };
}

void PrintTo(const SessionRow& row, std::ostream* out)
{
    *out << row.name;
}

class SessionFaultMatrix : public testing::TestWithParam<SessionRow> { };

TEST_P(SessionFaultMatrix, EveryFaultAtTheFirstAndLastOfEveryCommand)
{
    const SessionRow& row = GetParam();
    const RowRun clean = run_row(row, {});
    ASSERT_TRUE(clean.outcome.done) << row.name << " without a fault";
    ASSERT_TRUE(clean.outcome.messages.empty()) << row.name << ": " << clean.outcome.messages.front();
    ASSERT_TRUE(clean.left_program_mode);

    std::vector<std::string> wrong;
    int cases = 0;
    for (const auto& [word, count] : words_written(clean.written)) {
        for (const FaultRow& fault : kFaults) {
            if (fault.kind == sim::FaultKind::Full && !creates(word))
                continue;
            if (fault.kind == sim::FaultKind::Altered && !(row.reads_back && writes_record(word)))
                continue;
            if (fault.kind == sim::FaultKind::Garbled && word == row.text_only_word)
                continue;
            std::vector<int> skips { 0 };
            if (count > 1)
                skips.push_back(count - 1);
            for (int skip : skips) {
                ++cases;
                const RowRun got = run_row(row, strike(fault, word, skip));
                std::ostringstream where;
                where << fault.name << " at " << word << " #" << skip + 1 << ": ";
                const Outcome& o = got.outcome;
                if (got.took > 30min)
                    wrong.push_back(
                        where.str() + "ran for " + std::to_string(got.took.count() / 1000) + " s");
                if (o.done && o.data != clean.outcome.data)
                    wrong.push_back(where.str() + "done, with other data than the scanner holds");
                if (!o.done && o.messages.empty() && !o.shows_the_scanner && fault.kind)
                    wrong.push_back(where.str() + "not done, and nothing said");
                if (!o.done && !o.kept)
                    wrong.push_back(where.str() + "not done, and the open systems changed");
                if (!got.left_program_mode)
                    wrong.push_back(where.str() + "the scanner was left in program mode");
            }
        }
    }
    EXPECT_GT(cases, 10);
    std::string report;
    for (const auto& w : wrong)
        report += "\n  " + w;
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << cases << " cases:" << report;
}

std::string row_name(const testing::TestParamInfo<SessionRow>& info)
{
    std::string out;
    bool upper = true;
    for (char c : std::string_view(info.param.name)) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        } else {
            upper = true;
        }
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Sessions, SessionFaultMatrix, testing::ValuesIn(sessions()), row_name);

} // namespace
} // namespace kyn::scanner
