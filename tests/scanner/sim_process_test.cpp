// End to end: the real kyn230e-sim program, started as a process on a memory file, and
// the application's serial code over the pseudo-terminal it serves.
#include "core/text.h"
#include "scanner/fd_transport.h"
#include "scanner/read_session.h"
#include "scanner/send_session.h"
#include "scanner/sim/sim_process.h"

#include "session_rig.h"
#include "sim_memories.h"

#include <gtest/gtest.h>

#include <thread>

namespace kyn::scanner {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using sim::SimProcess;

/// One exchange over the pseudo-terminal, as the scanner link window runs it.
struct PtyExchange {
    // The simulator's link path becomes the port name of the serial settings, so the application's
    // own serial code opens the pseudo-terminal the simulator serves.
    explicit PtyExchange(const fs::path& path)
        : settings { 1, 115200, path.string(), false }
    {
    }

    // Connects with connect_scanner, keeps the result in `list` and returns a reference to it, so
    // callers can use the systems the scanner listed at connect time. On a failed connect the last
    // log line, if any, is printed with the failure, and the caller carries on with whatever
    // `list` holds.
    ConnectResult& connect()
    {
        list = connect_scanner(port, settings, link);
        EXPECT_EQ(list.outcome, ConnectOutcome::Connected)
            << (link.log_lines().empty() ? "" : link.log_lines().back());
        return list;
    }

    SerialSettings settings;
    // Members are built in declaration order: the transport and the link both take the clock, and
    // the link also takes the transport, so this order has to stay.
    SystemClock clock;
    FdTransport port { clock };
    Link link { port, clock };
    ConnectResult list;
};

struct SimProcessTest : ::testing::Test {
    /// A simulator on a memory file holding `memory` ("" for none: an empty scanner).
    std::unique_ptr<SimProcess> start(const std::string& name, const std::string& memory)
    {
        // The file name depends only on `name`, so a simulator started again under the same name
        // with no memory finds the file the earlier one wrote; the persistence check in the send
        // test relies on that.
        const fs::path file = space.dir / (name + ".txt");
        if (!memory.empty())
            test::write_bytes(file, memory);
        auto sim = std::make_unique<SimProcess>(sim::SimProcessOptions {
            fs::path(KYN_APP_DIR) / "kyn230e-sim", link(name), file, 0, space.dir / (name + ".out") });
        // A failed wait is recorded but the simulator is still returned, so the test goes on and
        // its later exchanges fail on their own.
        EXPECT_TRUE(sim->ready(std::chrono::seconds(30))) << "kyn230e-sim did not serve " << link(name);
        return sim;
    }

    fs::path link(const std::string& name) const { return space.dir / (name + ".link"); }

    /// Reads every system of the simulator `name` into `into`.
    ReadResult read_all(const std::string& name, Workspace& into)
    {
        // Each helper opens its own exchange and closes the link before returning, so every call
        // is one whole connect, work and close session.
        PtyExchange x(link(name));
        x.connect();
        // Reads the systems listed at connect time, and applies them to `into` only after the link
        // is closed and the session is checked to have ended Done with nothing left out.
        ReadResult result
            = read_systems(x.link, make_read_request(into, ReadMode::ReplaceAll, x.list.systems, {}));
        close_link(x.link, false);
        EXPECT_EQ(result.end, SessionEnd::Done);
        EXPECT_TRUE(result.left_out.empty());
        apply_read_result(into, result, ReadMode::ReplaceAll);
        return result;
    }

    /// Sends systems `indexes` of `space` to the simulator `name`, deleting first what
    /// `choice` asks for.
    SendResult send(const std::string& name, const std::vector<int>& indexes, ReplaceChoice choice)
    {
        PtyExchange x(link(name));
        // The snapshot comes from the fixture's workspace; the deletions follow from `choice`, the
        // systems listed at connect and that snapshot, and they travel in the same send session.
        auto snapshot = make_send_snapshot(space.ws, indexes);
        auto deletions = deletions_before_send(choice, x.connect().systems, snapshot);
        SendResult result = send_systems(x.link, snapshot, { deletions.systems, false, {} });
        close_link(x.link, false);
        EXPECT_EQ(result.end, SessionEnd::Done);
        EXPECT_TRUE(result.not_sent.empty());
        EXPECT_TRUE(x.link.messages().empty());
        return result;
    }

    std::vector<std::string> system_names(const std::string& name)
    {
        PtyExchange x(link(name));
        std::vector<std::string> out;
        // Names come in the order connect_scanner lists them, and the tests compare that order.
        for (const auto& s : x.connect().systems)
            out.push_back(s.name);
        close_link(x.link, false);
        return out;
    }

    test::WorkspaceInTemp space;
};

// Pads `first` with `rest` up to `groups` fields and writes them under the one-letter tag.
// Example: counts_line('C', {"2", "1"}, 20, "0") gives "2", "1" and eighteen "0"; with an empty
// `first` every field is `rest`.
std::string counts_line(
    char letter, std::vector<std::string> first, std::size_t groups, const std::string& rest)
{
    first.resize(groups, rest);
    return record_line(std::string(1, letter), first);
}

TEST_F(SimProcessTest, ReadGivesTheTablesAndWorkFilesOfEveryKindOfSystem)
{
    auto sim = start("source", kThreeSystems);
    Workspace& ws = space.ws;
    ReadResult result = read_all("source", ws);
    EXPECT_EQ(
        result.channel_names, (std::vector<std::string> { "Dispatch 1", "Tac 2", "Interop", "Gordon" }));

    // The read keeps the scanner's three systems at indexes 1 to 3, in their order.
    ASSERT_EQ(ws.tree().systems_in_tree_order(), (std::vector<int> { 1, 2, 3 }));
    struct Params {
        int n;
        const char *name, *quick_key, *hold, *lockout, *type, *kind, *group_keys;
    };
    for (auto p : { Params { 1, "County Fire", "1", "3", "0", "0", "1", "1211111112" },
             Params { 2, "Daytona", "0", "0", "0", "12", "3", "2111111111" },
             Params { 3, "Metro", "6", "0", "1", "3", "2", "1111111111" } }) {
        const auto& s = ws.system(p.n).params;
        SCOPED_TRACE(p.name);
        EXPECT_EQ(s[param::name], p.name);
        EXPECT_EQ(s[param::quick_key], p.quick_key);
        EXPECT_EQ(s[param::hold_time], p.hold);
        EXPECT_EQ(s[param::lockout], p.lockout);
        EXPECT_EQ(s[param::type], p.type);
        EXPECT_EQ(s[param::kind], p.kind);
        EXPECT_EQ(s[param::group_keys], p.group_keys);
    }

    // Group names, keys and lockouts; the trunk group is no group of the table.
    struct Group {
        int n, g;
        const char *name, *quick_key, *lockout;
    };
    for (auto g : { Group { 1, 1, "Dispatch", "1", "0" }, Group { 1, 2, "Mutual Aid", "0", "1" },
             Group { 2, 1, "Car 24", "10", "0" }, Group { 2, 2, "Car 88", "0", "0" },
             Group { 3, 1, "Police", "2", "0" }, Group { 3, 2, "Fire", "0", "0" } }) {
        const auto& row = ws.system(g.n).groups[g.g];
        SCOPED_TRACE(g.name);
        EXPECT_EQ(row[group_field::name], g.name);
        EXPECT_EQ(row[group_field::quick_key], g.quick_key);
        EXPECT_EQ(row[group_field::lockout], g.lockout);
        EXPECT_EQ(row[group_field::in_use], "1");
    }
    // Group 3 of each system is read as not in use, and the tree of system 3 lists only the two
    // groups checked above.
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(ws.system(n).groups[3][group_field::in_use], "0");
    ASSERT_EQ(ws.tree().find(3)->groups.size(), 2u);
    EXPECT_EQ(ws.tree().find(3)->groups[0].text, "Police");

    // Only the first two trunk frequency rows of Metro are filled; the third reads back empty.
    EXPECT_EQ(ws.system(3).trunk_freqs[1][1], "0851.0125");
    EXPECT_EQ(ws.system(3).trunk_freqs[1][3], "1");
    EXPECT_EQ(ws.system(3).trunk_freqs[2][1], "0851.2625");
    EXPECT_EQ(ws.system(3).trunk_freqs[2][3], "2");
    EXPECT_EQ(ws.system(3).trunk_freqs[3][1], "");

    // Each work file holds two count lines under the system's letter, then one CHN record per
    // entry in read order.
    EXPECT_EQ(space.work_lines(1),
        (std::vector<std::string> { counts_line('C', {}, 20, "10"), counts_line('C', { "2", "1" }, 20, "0"),
            record_line("CHN",
                { "154.3250", "Dispatch 1", "Off", "", "Off", "Off", "Off", "Auto", "7.5", "FM", "", "" }),
            record_line("CHN",
                { "154.0100", "Tac 2", "On", "67.0", "On", "On", "2", "Auto", "7.5", "NFM", "PRI", "" }),
            record_line("CHN",
                { "155.4750", "Interop", "Off", "", "Off", "Off", "Off", "Auto", "Auto", "Auto", "",
                    "" }) }));
    // A car read empty keeps one empty line.
    EXPECT_EQ(space.work_lines(2),
        (std::vector<std::string> { counts_line('R', {}, 99, "10"), counts_line('R', { "1", "1" }, 99, "0"),
            record_line("CHN",
                { "461.4125", "Gordon", "Off", "", "Off", "Off", "Off", "Auto", "Auto", "NFM", "", "" }),
            record_line("CHN", std::vector<std::string>(12)) }));
    EXPECT_EQ(space.work_lines(3),
        (std::vector<std::string> { counts_line('T', {}, 20, "10"), counts_line('T', { "2", "1" }, 20, "0"),
            record_line("CHN", { "16001", "Dispatch", "Off", "Off", "Auto", "", "" }),
            record_line("CHN", { "16033", "Tac", "On", "3", "Auto", "", "" }),
            record_line("CHN", { "2400", "Fire Ops", "Off", "Off", "Auto", "", "" }) }));
}

TEST_F(SimProcessTest, SystemsSentToAnEmptyScannerReadBackTheSame)
{
    auto source = start("source", kThreeSystems);
    read_all("source", space.ws);
    auto target = start("target", "");
    SendResult sent = send("target", { 1, 2, 3 }, ReplaceChoice::Keep);
    EXPECT_EQ(sent.sent.size(), 3u);

    test::WorkspaceInTemp back;
    read_all("target", back.ws);
    ASSERT_EQ(back.ws.tree().systems_in_tree_order(), (std::vector<int> { 1, 2, 3 }));
    // Systems keep their indexes on the way through: 1 to 1, 2 to 2 and 3 to 3.
    test::expect_same_systems(space, back, 1, 1);
    test::expect_same_systems(space, back, 2, 2);
    // "Metro" comes back without its trunk frequencies: a send does not write them.
    test::expect_same_systems(space, back, 3, 3, test::TrunkFrequencies::NotSent);

    // What was sent outlives the process: it is in the memory file written at the end.
    EXPECT_TRUE(target->stop());
    // Started again with no memory given, the simulator loads the file the stopped one wrote at
    // its end.
    auto again = start("target", "");
    EXPECT_EQ(system_names("target"), (std::vector<std::string> { "County Fire", "Daytona", "Metro" }));
}

TEST_F(SimProcessTest, ClearAllAndOverwriteReplaceWhatTheScannerHeld)
{
    // The system sent last is the one read back last, with the group renamed here.
    struct Case {
        const char* what;
        ReplaceChoice choice;
        std::vector<std::string> after;
    };
    for (const auto& c : { Case { "clear all first", ReplaceChoice::ClearAll, { "County Fire" } },
             Case { "overwrite same name", ReplaceChoice::OverwriteSameName,
                 { "Daytona", "Metro", "County Fire" } },
             Case { "keep", ReplaceChoice::Keep, { "County Fire", "Daytona", "Metro", "County Fire" } } }) {
        SCOPED_TRACE(c.what);
        // Each case starts a simulator from kThreeSystems and reads it with ReplaceAll into the
        // same workspace, so the rename made in an earlier case is gone before the next send.
        auto sim = start("scanner", kThreeSystems);
        read_all("scanner", space.ws);
        // Renaming a group of the sent system lets the read-back tell the sent copy apart from the
        // one the scanner already held.
        space.ws.system(1).groups[2][group_field::name] = "Mutual Aid 2";
        send("scanner", { 1 }, c.choice);
        EXPECT_EQ(system_names("scanner"), c.after);

        test::WorkspaceInTemp back;
        read_all("scanner", back.ws);
        // The sent system is listed last, so its index equals the number of names: 1 after clear
        // all, 3 after overwriting the old County Fire, and 4 when keeping it.
        const int sent = static_cast<int>(c.after.size());
        EXPECT_EQ(back.ws.system(sent).groups[2][group_field::name], "Mutual Aid 2");
        test::expect_same_systems(space, back, 1, sent);
    }
}

} // namespace
} // namespace kyn::scanner
