/*
 * Tests read_systems and apply_read_result against a simulator filled with a sample memory of
 * three systems: Police, the Daytona race system and the City trunked system. make_read_request
 * combines a workspace, a mode, the systems listed by the connect and a selection. read_systems
 * walks each system over the link and returns ReadSystems with left-out notes, and
 * apply_read_result puts them into the tree, tables and work files. The cases cover replace and
 * add modes, table size limits, quotes in names, free index use, broken and late replies asked
 * again, records that never answer, trunk frequency layouts and cancel.
 */
#include "core/text.h"
#include "scanner/read_session.h"

#include "session_rig.h"

#include <gtest/gtest.h>

#include <optional>

namespace kyn::scanner {
namespace {

using test::ConnectedSim;
using test::count_of;

// Builds a record line headed by the letter, with the given first values padded or cut to groups
// fields using rest. For example, ('C', {"1","1"}, 20, "0") gives C, then 1, 1 and eighteen 0s.
std::string counts_line(
    char letter, std::vector<std::string> first, std::size_t groups, const std::string& rest)
{
    first.resize(groups, rest);
    return record_line(std::string(1, letter), first);
}

/// Adds `count` channels to a group of the simulated scanner.
void add_channels(sim::SimScanner& scanner, int group, int count)
{
    // Channel i gets the name Ch<i> and the code 01500000 + i (to_string with a leading 0
    // inserted), with FM and zeros for the other values.
    for (int i = 0; i < count; ++i)
        scanner.write_values(scanner.create_member(group),
            { "Ch" + std::to_string(i), std::to_string(1500000 + i).insert(0, "0"), "0", "FM", "0", "0", "0",
                "0", "0", "0" });
}

// ws must stay declared after space, because it binds to space.ws when the fixture is built.
struct ScannerRead : ::testing::Test {
    ScannerRead() { memory = test::fill_sample(sim.rig.scanner); }

    ConnectedSim sim;
    test::SampleMemory memory;
    test::WorkspaceInTemp space;
    Workspace& ws = space.ws;
};

TEST_F(ScannerRead, ReadAllMakesOpenSystemsWithTablesWorkFilesAndNodes)
{
    // Open system 1 is renamed and saved, so the test can show that ReplaceAll discards it and the
    // tree holds only the scanner's three systems, numbered 1 to 3.
    ws.system(1).params[param::name] = "Mine";
    ASSERT_TRUE(ws.write_editor_to_work_file(1));
    ReadResult result = test::read_into(ws, sim, ReadMode::ReplaceAll);

    ASSERT_EQ(result.end, SessionEnd::Done);
    EXPECT_TRUE(result.left_out.empty());
    EXPECT_EQ(result.channel_names, std::vector<std::string> { "Chan" });
    EXPECT_TRUE(sim.rig.link.messages().empty());

    // The open system was replaced: indexes from 1 in scanner order.
    ASSERT_EQ(ws.tree().systems_in_tree_order(), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(ws.tree().systems()[0].text, "Police");
    ASSERT_EQ(ws.tree().systems()[0].groups.size(), 2u);
    EXPECT_EQ(ws.tree().systems()[0].groups[1].text, "Tactical");
    EXPECT_EQ(ws.current(), 1);
    EXPECT_EQ(ws.grids().group(2).cell(1, 1), "151.8125") << "the first system is loaded into the grids";

    struct Params {
        int n;
        const char *name, *quick_key, *hold, *delay, *type, *kind;
    };
    for (auto p :
        { Params { 1, "Police", "2", "2", "2", "0", "1" }, Params { 2, "Daytona", "0", "0", "2", "12", "3" },
            Params { 3, "City", "6", "0", "2", "3", "2" } }) {
        const auto& s = ws.system(p.n).params;
        EXPECT_EQ(s[param::name], p.name);
        EXPECT_EQ(s[param::quick_key], p.quick_key) << p.name;
        EXPECT_EQ(s[param::hold_time], p.hold) << p.name;
        EXPECT_EQ(s[5], p.delay) << p.name;
        EXPECT_EQ(s[param::type], p.type) << p.name;
        EXPECT_EQ(s[param::kind], p.kind) << p.name;
        EXPECT_EQ(s[8], "") << "alert is not taken from the scanner";
        EXPECT_EQ(s[param::group_keys], "0000000000");
    }
    EXPECT_EQ(ws.system(1).groups[1][group_field::quick_key], "1");
    EXPECT_EQ(ws.system(1).groups[2][group_field::in_use], "1");
    EXPECT_EQ(ws.system(1).groups[3][group_field::in_use], "0");
    EXPECT_EQ(ws.system(3).trunk[7], "1");
    EXPECT_EQ(ws.system(3).trunk[10], "000.0");

    // In the form the data check leaves.
    const std::vector<std::string> chan { "151.8125", "Chan", "Off", "67.0", "Off", "Off", "3", "Auto",
        "12.5", "NFM", "PRI", "" };
    // Police's work file holds two count lines of 20 values, first each group's slots and then its
    // line count, followed by its two channels.
    EXPECT_EQ(space.work_lines(1),
        (std::vector<std::string> { counts_line('C', {}, 20, "10"), counts_line('C', { "1", "1" }, 20, "0"),
            record_line("CHN", chan), record_line("CHN", chan) }));

    // A race system: 99 groups, its car read empty keeps one empty line.
    auto race = space.work_lines(2);
    ASSERT_EQ(race.size(), 3u);
    EXPECT_EQ(race[0], counts_line('R', {}, 99, "10"));
    EXPECT_EQ(race[1], counts_line('R', { "1" }, 99, "0"));
    // The empty car is kept as one CHN record of twelve empty fields.
    EXPECT_EQ(race[2], record_line("CHN", std::vector<std::string>(12)));
    EXPECT_EQ(ws.system(2).groups[1][group_field::name], "Car 3");
    EXPECT_EQ(ws.system(2).groups[1][group_field::read_count], "1");

    // A trunked system: its trunk group gives the trunk frequencies, not a group.
    EXPECT_EQ(ws.system(3).trunk_freqs[1][1], "0851.0125");
    EXPECT_EQ(ws.system(3).trunk_freqs[1][3], "1");
    EXPECT_EQ(ws.system(3).trunk_freqs[2][1], "");
    EXPECT_EQ(space.work_lines(3),
        (std::vector<std::string> { counts_line('T', {}, 20, "10"), counts_line('T', { "1" }, 20, "0"),
            record_line("CHN", { "16001", "Fire", "Off", "5", "Auto", "", "" }) }));
}

TEST_F(ScannerRead, SelectedSystemsAreAddedBesideTheOpenOnes)
{
    ws.new_system(SystemKind::Conventional); // systems 1 and 2 are open
    // AddSelected with selection {3} reads only City beside open systems 1 and 2. City takes the
    // free index 3 and becomes current.
    ReadResult result = test::read_into(ws, sim, ReadMode::AddSelected, { 3 });
    ASSERT_EQ(result.systems.size(), 1u);
    EXPECT_EQ(ws.tree().systems_in_tree_order(), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(ws.system(1).name(), "New System 1");
    EXPECT_EQ(ws.system(3).name(), "City");
    EXPECT_EQ(ws.current(), 3);
    EXPECT_EQ(count_of(sim.rig.transport.written(), "GIN"), 2) << "only the ticked system is walked";

    // A read that brings nothing replaces nothing, whatever the mode.
    test::read_into(ws, sim, ReadMode::ReplaceSelected, {});
    EXPECT_EQ(ws.tree().systems_in_tree_order(), (std::vector<int> { 1, 2, 3 }));
    // System 2's work file is still on disk after the empty read.
    EXPECT_TRUE(std::filesystem::exists(ws.work_file(2)));
}

TEST_F(ScannerRead, KeepsWhatFitsTheTablesAndReportsTheRest)
{
    sim::SimScanner& scanner = sim.rig.scanner;
    // Assigning a fresh SimScanner through the reference drops the fixture's sample memory. The
    // systems below are built to hit each table limit: 200 channels a group, 20 groups a system
    // and 200 trunk frequencies.
    scanner = sim::SimScanner();
    int sizes = scanner.create_system("CNV");
    scanner.write_values(sizes, { "Sizes", ".", "0", "0", "0", "2", "0", "0" });
    for (auto [name, channels] :
        { std::pair { "None", 0 }, { "Full", 150 }, { "More", 151 }, { "Big", 250 } }) {
        int g = scanner.create_group(sizes);
        scanner.write_values(g, { name, ".", "0" });
        add_channels(scanner, g, channels);
    }
    int bare = scanner.create_system("CNV");
    scanner.write_values(bare, { "Bare", ".", "0", "0", "0", "2", "0", "0" });
    int many = scanner.create_system("CNV");
    scanner.write_values(many, { "Many", ".", "0", "0", "0", "2", "0", "0" });
    for (int g = 1; g <= 23; ++g)
        scanner.write_values(scanner.create_group(many), { "G" + std::to_string(g), ".", "0" });
    int wide = scanner.create_system("EDW");
    scanner.write_values(wide, { "Wide", ".", "0", "0", "0", "2", "0", "0" });
    // Wide's first child is its trunk group, which takes the 230 frequencies.
    int trunk_group = scanner.children(wide).front();
    for (int r = 0; r < 230; ++r)
        scanner.write_values(
            scanner.create_member(trunk_group), { std::to_string(8510000 + r).insert(0, "0"), "1" });

    ReadResult result = test::read_into(ws, sim, ReadMode::ReplaceAll);
    ASSERT_EQ(result.end, SessionEnd::Done);
    const std::vector<std::string> left_out {
        "System \"Sizes\", group \"Big\": 250 channels, only the first 200 were read.",
        "System \"Many\": 23 groups, only the first 20 were read.",
        "System \"Wide\": 230 trunk frequencies, only the first 200 were read."
    };
    EXPECT_EQ(result.left_out, left_out);
    EXPECT_EQ(sim.rig.link.messages(), std::vector<std::string> { left_out_message(left_out) });
    EXPECT_EQ(sim.rig.link.last_status(), left_out.back());
    // 150 + 151 + 250 = 551 CIN commands: the 50 channels past the limit are still asked for.
    EXPECT_EQ(count_of(sim.rig.transport.written(), "CIN"), 551) << "channels past 200 are counted, not kept";
    // Four groups of Sizes, 23 of Many and Wide's trunk group.
    EXPECT_EQ(count_of(sim.rig.transport.written(), "GIN, "), 4 + 23 + 1);

    // Group sizes give the slot counts: an empty group keeps one line; 150 fit 150.
    auto lines = space.work_lines(1);
    EXPECT_EQ(lines[0], counts_line('C', { "10", "150", "200", "200" }, 20, "10"));
    EXPECT_EQ(lines[1], counts_line('C', { "1", "150", "151", "200" }, 20, "0"));
    // Two count lines, then one line for the empty group and 150, 151 and 200 channel lines.
    EXPECT_EQ(lines.size(), 2u + 1 + 150 + 151 + 200);

    // A system without groups: no group in use, 10 slots each.
    EXPECT_EQ(space.work_lines(2)[0], counts_line('C', {}, 20, "10"));
    EXPECT_EQ(space.work_lines(2)[1], counts_line('C', {}, 20, "0"));
    // A system without groups marks all 99 group rows not in use and has no group nodes in the
    // tree.
    for (int g = 1; g <= 99; ++g)
        EXPECT_EQ(ws.system(2).groups[g][group_field::in_use], "0");
    EXPECT_TRUE(ws.tree().find(2)->groups.empty());

    EXPECT_EQ(ws.tree().find(3)->groups.size(), 20u);
    EXPECT_EQ(ws.system(3).groups[20][group_field::name], "G20");
    // Wide is system 4: its 200th kept frequency is code 08510199, and the other 30 are dropped.
    EXPECT_EQ(ws.system(4).trunk_freqs[200][1], "0851.0199");
    EXPECT_EQ(ws.system(4).params[param::type], "9");
}

TEST_F(ScannerRead, ScannerValuesNeverBreakARecordLine)
{
    sim::SimScanner& scanner = sim.rig.scanner;
    // A double quote in a scanner name becomes an underscore in the system params, the tree text
    // and the work file items, so the record line still splits into the same items.
    scanner.write_values(memory.police, { "Say \"Hi\"", "", "", "", "", "", "", "" });
    scanner.write_values(scanner.children(scanner.children(memory.police).front()).front(),
        { "A\"B", "", "", "", "", "", "", "", "", "" });
    test::read_into(ws, sim, ReadMode::ReplaceAll);
    EXPECT_EQ(ws.system(1).name(), "Say _Hi_");
    EXPECT_EQ(ws.tree().systems()[0].text, "Say _Hi_");
    EXPECT_EQ(split_items(space.work_lines(1)[2]).at(2), "A_B");
}

TEST_F(ScannerRead, OnlyFreeIndexesAreFilled)
{
    // Index 1 is the open system and 2 to 199 are taken in the tree, so only 200 is free. Police
    // gets it, and the other two are reported and never walked.
    for (int n = 2; n <= 199; ++n)
        ws.tree().add_system(n, "S" + std::to_string(n), 0);
    ReadResult result = test::read_into(ws, sim, ReadMode::AddAll);
    ASSERT_EQ(result.systems.size(), 1u);
    EXPECT_EQ(ws.system(200).name(), "Police");
    EXPECT_EQ(result.left_out,
        (std::vector<std::string> { "System \"Daytona\" was not read: every system index is in use.",
            "System \"City\" was not read: every system index is in use." }));
    EXPECT_EQ(count_of(sim.rig.transport.written(), "GIN"), 2) << "systems without an index are not walked";
}

TEST_F(ScannerRead, BrokenRepliesAreAskedAgainAndChangeNothing)
{
    ConnectedSim clean;
    test::fill_sample(clean.rig.scanner);
    clean.connect();
    const std::size_t before = clean.rig.transport.written().size();
    ReadResult expected
        = read_systems(clean.rig.link, make_read_request(ws, ReadMode::ReplaceAll, clean.list.systems, {}));
    const int commands = count_of(clean.rig.transport.written().substr(before), "\r");
    // The clean read's commands after the connect are counted by their CRs, giving the nine that
    // each fault is placed on below.
    ASSERT_EQ(commands, 9); // 4 + 1 + 4: groups, channels, trunk group, trunk frequency, talk group

    // Every command of the read, in turn, meets each fault once.
    for (auto kind : { sim::FaultKind::Cut, sim::FaultKind::Garbled, sim::FaultKind::Err, sim::FaultKind::Ng,
             sim::FaultKind::NoReply }) {
        for (int skip = 0; skip < commands; ++skip) {
            ConnectedSim faulty;
            test::fill_sample(faulty.rig.scanner);
            faulty.connect();
            // skip lets that many commands pass and the count of 1 hits the next one only.
            // Whatever the fault, the read must end Done with work files and trunk rows equal to
            // the clean read.
            faulty.rig.scanner.add_fault({ kind, "", skip, 1, {} });
            ReadResult got = read_systems(
                faulty.rig.link, make_read_request(ws, ReadMode::ReplaceAll, faulty.list.systems, {}));
            SCOPED_TRACE(
                "fault " + std::to_string(static_cast<int>(kind)) + " at command " + std::to_string(skip));
            ASSERT_EQ(got.end, SessionEnd::Done);
            ASSERT_EQ(got.systems.size(), expected.systems.size());
            for (std::size_t i = 0; i < got.systems.size(); ++i)
                EXPECT_EQ(read_work_file_lines(got.systems[i]), read_work_file_lines(expected.systems[i]));
            EXPECT_EQ(got.systems[2].trunk_rows, expected.systems[2].trunk_rows);
        }
    }
}

TEST_F(ScannerRead, ARecordThatNeverAnswersRightStopsTheReadAndKeepsWholeSystems)
{
    struct Case {
        sim::FaultKind kind;
        bool baud_message;
    };
    for (auto c : { Case { sim::FaultKind::Garbled, true }, Case { sim::FaultKind::Err, true },
             Case { sim::FaultKind::NoReply, false } }) {
        ConnectedSim broken;
        test::fill_sample(broken.rig.scanner);
        broken.connect();
        // Every TIN reply fails, so the read stops inside City and drops it whole, keeping the two
        // systems read before it. Garbled and ERR replies count as failures that add the baud rate
        // message; silence does not.
        broken.rig.scanner.add_fault({ c.kind, "TIN", 0, -1, {} });
        ReadResult result = read_systems(
            broken.rig.link, make_read_request(ws, ReadMode::ReplaceAll, broken.list.systems, {}));
        EXPECT_EQ(result.end, SessionEnd::Stopped);
        ASSERT_EQ(result.systems.size(), 2u);
        EXPECT_EQ(result.systems[1].source.name, "Daytona");
        const std::vector<std::string> left_out {
            "System \"City\" was not read to its end and was left out."
        };
        EXPECT_EQ(result.left_out, left_out);
        std::vector<std::string> messages;
        if (c.baud_message)
            messages.emplace_back(kBaudRateMessage);
        messages.push_back(left_out_message(left_out));
        EXPECT_EQ(broken.rig.link.messages(), messages);
    }
}

/// "Metro" (trunked): two trunk frequencies when asked, talk-group groups "Police" (two
/// talk groups) and "Fire" (one).
void fill_metro(sim::SimScanner& scanner, bool trunk_frequencies)
{
    // The trunk frequencies go into the system's first child, and the groups made after it hold
    // the talk groups.
    const int metro = scanner.create_system("M82S");
    scanner.write_values(metro, { "Metro", ".", "0", "0", "0", "2", "0", "0" });
    const int police = scanner.create_group(metro);
    scanner.write_values(police, { "Police", ".", "0" });
    scanner.write_values(scanner.create_member(police), { "Dispatch", "121", "0", "0" });
    scanner.write_values(scanner.create_member(police), { "Tac", "122", "0", "0" });
    const int fire = scanner.create_group(metro);
    scanner.write_values(fire, { "Fire", ".", "0" });
    scanner.write_values(scanner.create_member(fire), { "Fire", "300", "0", "0" });
    if (trunk_frequencies)
        for (const char* freq : { "08510125", "08520125" })
            scanner.write_values(scanner.create_member(scanner.children(metro).front()), { freq, "1" });
}

TEST(ScannerReadTrunked, TrunkFrequenciesWhereverTheScannerKeepsThem)
{
    struct Case {
        sim::TrunkForm form;
        bool trunk_frequencies;
        std::optional<sim::Fault> fault; ///< strikes once: a refusal that is not the answer
    };
    const Case cases[] = {
        { sim::TrunkForm::OwnGroup, true, {} },
        { sim::TrunkForm::UnmarkedGroup, true, {} },
        { sim::TrunkForm::FirstGroupIndex, true, {} },
        { sim::TrunkForm::OwnGroup, false, {} },
        { sim::TrunkForm::FirstGroupIndex, false, {} },
        { sim::TrunkForm::UnmarkedGroup, true, sim::Fault { sim::FaultKind::Err, "TFQ", 0, 1, {} } },
        { sim::TrunkForm::FirstGroupIndex, true, sim::Fault { sim::FaultKind::Err, "TIN", 0, 1, {} } },
        { sim::TrunkForm::FirstGroupIndex, false, sim::Fault { sim::FaultKind::Err, "TIN", 0, 1, {} } },
    };
    // Each case puts Metro's trunk frequencies in one TrunkForm layout, with or without
    // frequencies, and some add one refused TFQ or TIN. The read must give the same trunk rows,
    // only the two talk-group groups, and no message.
    for (const Case& c : cases) {
        SCOPED_TRACE("form " + std::to_string(static_cast<int>(c.form))
            + (c.trunk_frequencies ? ", with" : ", without") + " trunk frequencies"
            + (c.fault ? ", a refusal" : ""));
        ConnectedSim sim;
        fill_metro(sim.rig.scanner, c.trunk_frequencies);
        sim.rig.scanner.set_trunk_form(c.form);
        sim.connect();
        if (c.fault)
            sim.rig.scanner.add_fault(*c.fault);
        test::WorkspaceInTemp space;
        ReadResult result = read_systems(
            sim.rig.link, make_read_request(space.ws, ReadMode::ReplaceAll, sim.list.systems, {}));
        ASSERT_EQ(result.end, SessionEnd::Done);
        EXPECT_TRUE(sim.rig.link.messages().empty());
        ASSERT_EQ(result.systems.size(), 1u);
        const ReadSystem& metro = result.systems[0];
        std::vector<TrunkRow> trunk;
        if (c.trunk_frequencies)
            trunk = { { "0851.0125", "", "1" }, { "0852.0125", "", "1" } };
        EXPECT_EQ(metro.trunk_rows, trunk);
        ASSERT_EQ(metro.groups.size(), 2u) << "only groups of talk groups are listed";
        EXPECT_EQ(metro.groups[0].name, "Police");
        ASSERT_EQ(metro.groups[0].records.size(), 2u);
        EXPECT_EQ(metro.groups[0].records[1][0], "122");
        EXPECT_EQ(metro.groups[1].name, "Fire");
        EXPECT_EQ(metro.groups[1].records.size(), 1u);
    }
}

TEST_F(ScannerRead, GarbledNumbersAreBrokenReplies)
{
    // The index or frequency each reply carries, with a junk byte in it, once at each
    // command word of the read and of the connect before it.
    for (const char* word : { "SIH", "SIN", "GIN", "CIN", "TIN", "TFQ" }) {
        SCOPED_TRACE(word);
        ConnectedSim faulty;
        test::fill_sample(faulty.rig.scanner);
        faulty.rig.scanner.add_fault({ sim::FaultKind::GarbledNumber, word, 0, 1, {} });
        test::WorkspaceInTemp into;
        // read_into runs the connect itself, so the SIH and SIN faults land in the connect before
        // the read.
        ReadResult got = test::read_into(into.ws, faulty, ReadMode::ReplaceAll);
        ASSERT_EQ(got.end, SessionEnd::Done);
        ASSERT_EQ(into.ws.tree().systems_in_tree_order(), (std::vector<int> { 1, 2, 3 }));
        ConnectedSim clean;
        test::fill_sample(clean.rig.scanner);
        test::WorkspaceInTemp expected;
        test::read_into(expected.ws, clean, ReadMode::ReplaceAll);
        for (int n = 1; n <= 3; ++n)
            test::expect_same_systems(expected, into, n, n);
        EXPECT_EQ(
            count_of(faulty.rig.transport.written(), word), count_of(clean.rig.transport.written(), word) + 1)
            << "the broken reply's query is asked once more";
    }
}

TEST_F(ScannerRead, ALateReplyIsNeverTakenForTheNextQuerysAnswer)
{
    // Each record reply, in turn, comes a second after its watchdog and receive limit: the
    // read holds exactly what the scanner does all the same. On a line whose bytes take
    // their time, the answer to the query asked again comes after the late one.
    ConnectedSim clean;
    test::fill_sample(clean.rig.scanner);
    test::WorkspaceInTemp expected;
    test::read_into(expected.ws, clean, ReadMode::ReplaceAll);
    const LinkTiming timing;
    // With default timing, the late reply arrives watchdog + receive_limit + 1 s after its query,
    // past every wait for it.
    const auto late = timing.watchdog + timing.receive_limit + std::chrono::seconds(1);
    for (const char* word : { "SIN", "GIN", "CIN", "TIN", "TFQ" }) {
        for (int skip : { 0, 1 }) {
            SCOPED_TRACE(std::string(word) + " " + std::to_string(skip));
            ConnectedSim faulty(timing, 57600);
            test::fill_sample(faulty.rig.scanner);
            // A skip of 0 or 1 makes the first or the second query of that word the late one.
            faulty.rig.scanner.add_fault({ sim::FaultKind::Late, word, skip, 1, late });
            test::WorkspaceInTemp into;
            ReadResult got = test::read_into(into.ws, faulty, ReadMode::ReplaceAll);
            ASSERT_EQ(got.end, SessionEnd::Done);
            ASSERT_EQ(into.ws.tree().systems_in_tree_order(), (std::vector<int> { 1, 2, 3 }));
            for (int n = 1; n <= 3; ++n)
                test::expect_same_systems(expected, into, n, n);
        }
    }
}

TEST_F(ScannerRead, CancelKeepsTheSystemsReadWholeBesideTheOpenOnes)
{
    sim.connect();
    // The cancel is set once the first system is done, so the read ends Cancelled with Police kept
    // and Daytona left out.
    sim.rig.observer.on_progress = [&](int done, int) {
        if (done == 1)
            sim.rig.cancel = true;
    };
    ReadResult result
        = read_systems(sim.rig.link, make_read_request(ws, ReadMode::ReplaceAll, sim.list.systems, {}));
    EXPECT_EQ(result.end, SessionEnd::Cancelled);
    ASSERT_EQ(result.systems.size(), 1u);
    EXPECT_EQ(result.left_out,
        std::vector<std::string> { "System \"Daytona\" was not read to its end and was left out." });

    // A read that broke off replaces nothing: the system read whole goes beside the open one.
    apply_read_result(ws, result, ReadMode::ReplaceAll);
    // ReplaceAll does not replace after a cancel: open system 1 stays, and Police takes index 2.
    EXPECT_EQ(ws.tree().systems_in_tree_order(), (std::vector<int> { 1, 2 }));
    EXPECT_EQ(ws.system(1).name(), "New System 1");
    EXPECT_EQ(ws.system(2).name(), "Police");
}

} // namespace
} // namespace kyn::scanner
