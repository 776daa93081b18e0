/*
 * Tests connect_scanner against a simulated scanner held in a SimRig, which supplies the
 * transport, link, clock and progress observer. The fixture fills the simulator with three sample
 * systems (police, race, city) and keeps their indexes for the expectations. Each test connects
 * with the same serial settings, sometimes after injecting faults or presetting memory through
 * direct simulator commands. It then checks the ConnectResult, the exact command text written, the
 * messages shown on the link and the elapsed time on the rig's clock. Cases that need a different
 * simulator build a fresh SimRig instead of the fixture's.
 */
#include "scanner/connect_session.h"

#include "sim_rig.h"

#include <gtest/gtest.h>

namespace kyn::scanner {
namespace {

using namespace std::chrono_literals;
using test::count_of;
using test::SimRig;

// The device path is the one the transport must be asked to open.
const SerialSettings kSettings { 1, 115200, "/dev/ttyUSB0", false };

struct ScannerConnect : ::testing::Test {
    // fill_sample returns the indexes of the sample systems, which the tests compare with the
    // indexes the connect reports.
    ScannerConnect() { memory = test::fill_sample(rig.scanner); }

    ConnectResult connect() { return connect_scanner(rig.transport, kSettings, rig.link); }

    SimRig rig;
    test::SampleMemory memory;
};

TEST_F(ScannerConnect, ReadsTheSystemListAndStoresTheFirmware)
{
    // Commands handled directly by the simulator preset the police group quick keys before
    // connecting, so the read can be checked against a known value.
    rig.scanner.handle("PRG");
    rig.scanner.handle("QGL," + std::to_string(memory.police) + ",1200000000");
    rig.scanner.handle("EPG");
    auto start = rig.clock.now();
    ConnectResult result = connect();

    ASSERT_EQ(result.outcome, ConnectOutcome::Connected);
    EXPECT_EQ(rig.transport.device(), "/dev/ttyUSB0");
    EXPECT_EQ(result.model, "MDL,USC230E");
    EXPECT_EQ(result.system_count, "3");
    EXPECT_EQ(result.first_index, std::to_string(memory.police));
    EXPECT_EQ(result.memory_percent, 1);
    EXPECT_EQ(result.firmware, "Version 1.02.01");
    EXPECT_EQ(result.quick_key_status.substr(0, 15), "QSL,0000000000,");
    EXPECT_EQ(rig.link.last_status(), "OK");
    EXPECT_TRUE(rig.link.messages().empty());
    // Elapsed time is measured on the rig clock; under 50 ms means no wait ran to its timeout.
    EXPECT_LT(rig.since(start), 50ms) << "every wait ends with its reply";

    ASSERT_EQ(result.systems.size(), 3u);
    const auto& police = result.systems[0];
    EXPECT_EQ(police.position, 1);
    EXPECT_EQ(police.index, memory.police);
    EXPECT_EQ(police.next, memory.race);
    EXPECT_EQ(police.name, "Police");
    EXPECT_EQ(police.type_text, "Conv.");
    EXPECT_EQ(police.kind, 0);
    EXPECT_FALSE(police.race);
    EXPECT_EQ(police.head_group, rig.scanner.children(memory.police).front());
    EXPECT_EQ(police.tail_group, rig.scanner.children(memory.police).back());
    EXPECT_EQ(police.group_keys, "1200000000");
    EXPECT_EQ(police.fields.at(3), "1"); // quick key, kept raw for the read

    const auto& race = result.systems[1];
    EXPECT_EQ(race.position, 2);
    EXPECT_EQ(race.type_text, "Race");
    EXPECT_EQ(race.kind, 0);
    EXPECT_TRUE(race.race);

    const auto& city = result.systems[2];
    EXPECT_EQ(city.index, memory.city);
    EXPECT_EQ(city.next, -1);
    EXPECT_EQ(city.type_text, "Mot. Type2 - 800");
    EXPECT_EQ(city.kind, 1);
    EXPECT_EQ(city.head_group, rig.scanner.children(memory.city).front()); // the trunk group

    // The commands in order, with the index queries' blank.
    const std::string& sent = rig.transport.written();
    // The whole command sequence up to the first system-list query is compared exactly.
    EXPECT_EQ(sent.substr(0, sent.find("SIN")), "MDL\rKEY,H,P\rPRG\rSCT\rPRG\rSIH\rPRG\rMEM\rVER\r");
    // Index queries carry a blank after the comma, as in "SIN, " followed by the index.
    EXPECT_NE(sent.find("SIN, " + std::to_string(memory.race) + "\r"), std::string::npos);
    EXPECT_NE(sent.find("QGL, " + std::to_string(memory.city) + "\r"), std::string::npos);
    EXPECT_EQ(sent.substr(sent.size() - 4), "QSL\r");

    MemorySettingsStore store;
    // store_connect_result stores the firmware text under the "firmwarescanner" setting.
    store_connect_result(store, result);
    EXPECT_EQ(read_setting(store, "firmwarescanner", ""), "Version 1.02.01");
}

TEST_F(ScannerConnect, PortThatDoesNotOpen)
{
    struct Case {
        OpenError error;
        int code;
        std::string message;
    };
    // Each open error maps to its own message on the link, and a failed open writes nothing to the
    // port.
    for (const auto& c : { Case { OpenError::Missing, kPortMissingCode, std::string(kPortUnavailable) },
             Case { OpenError::Busy, kPortBusyCode, std::string(kPortUnavailable) },
             Case { OpenError::Other, kPortFailedCode, "8010" } }) {
        SimRig fresh;
        fresh.transport.fail_open({ c.error, c.code, "test" });
        ConnectResult result = connect_scanner(fresh.transport, kSettings, fresh.link);
        EXPECT_EQ(result.outcome, ConnectOutcome::PortFailed);
        EXPECT_EQ(fresh.link.messages(), std::vector<std::string> { c.message });
        EXPECT_EQ(fresh.transport.written(), "");
    }
}

TEST_F(ScannerConnect, ModelCheck)
{
    struct Case {
        const char* model; ///< nullptr: a scanner that does not answer
        ConnectOutcome outcome;
    };
    for (auto c : { Case { "USC230E", ConnectOutcome::Connected },
             Case { "BC246T", ConnectOutcome::WrongModel }, Case { nullptr, ConnectOutcome::WrongModel } }) {
        SimRig fresh;
        if (c.model)
            fresh.scanner.set_model(c.model);
        else
            fresh.scanner.add_fault({ sim::FaultKind::NoReply, "", 0, -1, {} });
        fresh.scanner.create_system("CNV");
        auto start = fresh.clock.now();
        ConnectResult result = connect_scanner(fresh.transport, kSettings, fresh.link);
        EXPECT_EQ(result.outcome, c.outcome) << (c.model ? c.model : "silent");
        if (c.outcome == ConnectOutcome::WrongModel) {
            EXPECT_EQ(fresh.link.messages(), std::vector<std::string> { std::string(kNoScannerDetected) });
            // A failed model check stops after "MDL\r" with the no-scanner message.
            EXPECT_EQ(fresh.transport.written(), "MDL\r") << "nothing follows a failed model check";
        }
        if (!c.model) {
            // The silent model query costs exactly 1000 ms on the rig clock.
            EXPECT_EQ(fresh.since(start), 1000ms);
        }
    }
}

TEST_F(ScannerConnect, NoFirstSystemIndexMeansNoCommunication)
{
    // The first-system query is never answered, so the connect gives NoCommunication with the full
    // help text and no systems.
    rig.scanner.add_fault({ sim::FaultKind::NoReply, "SIH", 0, -1, {} });
    ConnectResult result = connect();
    EXPECT_EQ(result.outcome, ConnectOutcome::NoCommunication);
    EXPECT_TRUE(result.systems.empty());
    EXPECT_EQ(rig.link.messages(),
        std::vector<std::string> {
            "No communication:\n- check scanner is switched ON\n"
            "- check cable is properly connected\n"
            "- check a baudrate is selected in the scanner\n\n"
            "Select USC230E _ Rs232 setup to setup serial communication parameters." });
}

TEST_F(ScannerConnect, EmptyScannerConnectsWithAnEmptyList)
{
    SimRig empty;
    ConnectResult result = connect_scanner(empty.transport, kSettings, empty.link);
    EXPECT_EQ(result.outcome, ConnectOutcome::Connected);
    EXPECT_EQ(result.first_index, "-1");
    EXPECT_TRUE(result.systems.empty());
    // Even with first index "-1" the system query is still sent, as "SIN, -1".
    EXPECT_NE(empty.transport.written().find("SIN, -1\r"), std::string::npos);
}

TEST_F(ScannerConnect, UnansweredQueriesAreAskedAgain)
{
    // The second system's query goes unanswered twice, then the scanner answers.
    rig.scanner.add_fault({ sim::FaultKind::NoReply, "SIN", 1, 2, {} });
    auto start = rig.clock.now();
    ConnectResult result = connect();
    EXPECT_EQ(result.outcome, ConnectOutcome::Connected);
    EXPECT_EQ(result.systems.size(), 3u);
    // The race query is sent three times: once, then again after each of the two unanswered asks.
    EXPECT_EQ(count_of(rig.transport.written(), "SIN, " + std::to_string(memory.race) + "\r"), 3);
    // The two silent waits account for the elapsed 10000 to under 10100 ms on the rig clock.
    EXPECT_GE(rig.since(start), 10000ms);
    EXPECT_LT(rig.since(start), 10100ms);

    // After the sixth silent period in a row the list read stops, without a message.
    SimRig silent;
    test::fill_sample(silent.scanner);
    silent.scanner.add_fault({ sim::FaultKind::NoReply, "SIN", 1, -1, {} });
    result = connect_scanner(silent.transport, kSettings, silent.link);
    EXPECT_EQ(result.outcome, ConnectOutcome::ListStopped);
    // Only the system read before the silence is kept, and ListStopped brings no message.
    EXPECT_EQ(result.systems.size(), 1u);
    EXPECT_TRUE(silent.link.messages().empty());
}

TEST_F(ScannerConnect, BrokenRepliesAreAskedAgain)
{
    for (auto fault : { sim::FaultKind::Garbled, sim::FaultKind::Cut, sim::FaultKind::Err }) {
        SimRig fresh;
        test::fill_sample(fresh.scanner);
        // Each fault hits one system query and one quick-key query once; one retry then succeeds.
        fresh.scanner.add_fault({ fault, "SIN", 1, 1, {} });
        fresh.scanner.add_fault({ fault, "QGL", 0, 1, {} });
        ConnectResult result = connect_scanner(fresh.transport, kSettings, fresh.link);
        // "SIN,ERR" for a system the scanner named is a refusal, asked again too.
        ASSERT_EQ(result.outcome, ConnectOutcome::Connected) << static_cast<int>(fault);
        ASSERT_EQ(result.systems.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(result.systems[static_cast<std::size_t>(i)].position, i + 1);
        EXPECT_EQ(result.systems[1].name, "Daytona");
        // A garbled quick-key reply is asked again like a broken record.
        EXPECT_EQ(result.systems[0].group_keys, "0000000000");
        bool loop_timeout = std::find(fresh.observer.statuses.begin(), fresh.observer.statuses.end(),
                                std::string(kLoopTimeout))
            != fresh.observer.statuses.end();
        // Only a cut reply produces the loop-timeout status; garbled and ERR replies do not.
        EXPECT_EQ(loop_timeout, fault == sim::FaultKind::Cut);
    }

    // Broken without end: after more than ten failures in a row the read stops with a message.
    rig.scanner.add_fault({ sim::FaultKind::Garbled, "SIN", 1, -1, {} });
    ConnectResult result = connect();
    EXPECT_EQ(result.outcome, ConnectOutcome::ListStopped);
    EXPECT_EQ(rig.link.messages(), std::vector<std::string> { std::string(kBaudRateMessage) });
}

TEST_F(ScannerConnect, GroupQuickKeysAreAskedAgainAndNeverMadeUp)
{
    rig.scanner.handle("PRG");
    rig.scanner.handle("QGL," + std::to_string(memory.race) + ",1200000000");
    struct Case {
        sim::FaultKind kind;
        int times;
        bool connected;
        bool baud_message;
    };
    for (auto c :
        { Case { sim::FaultKind::Err, 1, true, false }, Case { sim::FaultKind::Garbled, 2, true, false },
            Case { sim::FaultKind::Ng, 1, true, false }, Case { sim::FaultKind::Err, -1, false, true },
            Case { sim::FaultKind::NoReply, -1, false, false } }) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " x" + std::to_string(c.times));
        SimRig fresh;
        // Each case copies the preset scanner, so every fault runs against the same memory.
        fresh.scanner = rig.scanner;
        fresh.scanner.add_fault({ c.kind, "QGL", 1, c.times, {} });
        ConnectResult result = connect_scanner(fresh.transport, kSettings, fresh.link);
        // Faults that stop repeating are retried until the real keys arrive, with no message.
        if (c.connected) {
            ASSERT_EQ(result.outcome, ConnectOutcome::Connected);
            EXPECT_EQ(result.systems[1].group_keys, "1200000000");
            EXPECT_TRUE(fresh.link.messages().empty());
            continue;
        }
        EXPECT_EQ(result.outcome, ConnectOutcome::ListStopped);
        const std::string text
            = "The group quick keys of system \"Daytona\" could not be read from the scanner.";
        std::vector<std::string> messages { text };
        // A quick-key query refused every time also shows the baud-rate message first. One that is
        // never answered shows only the group-keys message, which also becomes the last status.
        if (c.baud_message)
            messages.insert(messages.begin(), std::string(kBaudRateMessage));
        EXPECT_EQ(fresh.link.messages(), messages);
        EXPECT_EQ(fresh.link.last_status(), text);
    }
}

TEST_F(ScannerConnect, CancelStopsBetweenCommands)
{
    // Cancel is raised after the first progress report and takes effect before the next command:
    // one system is read and one SIN is sent.
    rig.observer.on_progress = [&](int done, int) {
        if (done == 1)
            rig.cancel = true;
    };
    ConnectResult result = connect();
    EXPECT_EQ(result.outcome, ConnectOutcome::Cancelled);
    EXPECT_EQ(result.systems.size(), 1u);
    EXPECT_EQ(count_of(rig.transport.written(), "SIN"), 1);
}

TEST_F(ScannerConnect, CloseLinkSwitchesOffWhenAsked)
{
    for (bool off : { false, true }) {
        std::size_t before = rig.transport.written().size();
        auto start = rig.clock.now();
        close_link(rig.link, off);
        // Closing always ends with "EPG\r"; switching off sends "POF\r" before it.
        EXPECT_EQ(rig.transport.written().substr(before), off ? "POF\rEPG\r" : "EPG\r");
        EXPECT_LT(rig.since(start), 50ms) << "the close delay shrinks to the quiet period";
    }
}

} // namespace
} // namespace kyn::scanner
