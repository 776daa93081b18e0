/*
 * Tests how the scanner Link waits for replies, mostly against a simulated scanner and clock so
 * elapsed time can be checked to the millisecond. They cover fixed and polled waits ending once a
 * reply is complete, and wait_seconds running on the steady clock. They also cover pauses that
 * shrink to a quiet period, retry chains with their watchdog and failure limits, cancellation,
 * late replies and exceptions inside a session. Faults added to the rig's scanner shape individual
 * replies, and SimRig::since measures simulated time from a start point.
 */
#include "sim_rig.h"

#include <gtest/gtest.h>

#include <ctime>
#include <stdexcept>

namespace kyn::scanner {
namespace {

using namespace std::chrono_literals;
using test::count_of;
using test::SimRig;

TEST(ScannerLinkWaits, ReplyWaitsEndWhenTheReplyIsComplete)
{
    // At 115200 baud "MDL\r" and "MDL,USC230E\r" take 16 bytes of 10 bits: about 1.4 ms.
    SimRig rig({}, 115200);
    auto start = rig.clock.now();
    // The fixed wait allows 1000 ms but returns once the MDL reply is complete, so the simulated
    // clock moves only by the transfer time, between 1 and 3 ms.
    Reply model = rig.link.fixed("MDL", 1000ms);
    EXPECT_TRUE(model.complete);
    EXPECT_EQ(model.text, "MDL,USC230E");
    EXPECT_EQ(model.value(), "USC230E");
    EXPECT_GE(rig.since(start), 1ms);
    EXPECT_LT(rig.since(start), 3ms);

    start = rig.clock.now();
    rig.link.enter_program_mode();
    EXPECT_LT(rig.since(start), 5ms) << "KEY and PRG answer at once; their 0.3 s are upper bounds";
    // polled sends CSY,CNV and waits up to 8 s for a reply starting with CSY; the simulator
    // answers at once.
    EXPECT_EQ(rig.link.polled("CSY,CNV", "CSY", 8000ms).text, "CSY,1");
    EXPECT_LT(rig.since(start), 10ms);
}

// This repeats the MDL wait on real time. The 200 ms bound shows the wait ends on the reply and
// not at its 1000 ms limit.
TEST(ScannerLinkWaits, RealClockWaitReturnsWellUnderItsBound)
{
    sim::SimScanner scanner;
    sim::SimTransport transport(scanner, 115200); // real time
    Link link(transport, transport.clock());
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(link.fixed("MDL", 1000ms).text, "MDL,USC230E");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 200ms);
}

TEST(ScannerLinkWaits, WaitSecondsIgnoresTheTimeOfDay)
{
    SimRig rig;
    std::tm late {};
    late.tm_year = 124;
    late.tm_mon = 5;
    late.tm_mday = 14;
    late.tm_hour = 23;
    late.tm_min = 59;
    late.tm_sec = 58;
    late.tm_isdst = -1;
    // The simulated wall time is set two seconds before midnight, with tm_isdst -1 leaving
    // daylight saving to mktime. The wait must still take its full second of steady time.
    rig.clock.set_wall_time(std::chrono::system_clock::from_time_t(std::mktime(&late)));

    // A command answered during the wait is kept for the read after it, as the fixed
    // wait of the scanner link window reads it.
    ASSERT_TRUE(send_command(rig.transport, "MDL"));
    auto start = rig.clock.now();
    rig.link.wait_seconds(1.0);
    EXPECT_EQ(rig.since(start), 1000ms) << "a wait two seconds before midnight is not skipped";
    EXPECT_EQ(rig.link.read_all(), "MDL,USC230E\r");

    struct Case {
        double seconds;
        std::chrono::milliseconds waited;
    };
    // A fractional 0.3 s gives 300 ms, zero and negative values give no wait, and 9 s is cut to
    // 5000 ms.
    for (auto c : { Case { 0.3, 300ms }, Case { 0, 0ms }, Case { -1, 0ms }, Case { 9, 5000ms } }) {
        start = rig.clock.now();
        rig.link.wait_seconds(c.seconds);
        EXPECT_EQ(rig.since(start), c.waited) << c.seconds << " s";
    }
}

TEST(ScannerLinkWaits, PausesShrinkToAQuietPeriodUnlessCautious)
{
    SimRig rig;
    // The MDL reply comes 10 ms after the command, so the pause sees it and then ends after 20 ms
    // without bytes, 30 ms in all. The pause discards what arrived, as the empty read_all shows.
    rig.scanner.add_fault({ sim::FaultKind::Late, "MDL", 0, 1, 10ms });
    ASSERT_TRUE(send_command(rig.transport, "MDL")); // its reply comes during the pause
    auto start = rig.clock.now();
    rig.link.pause(1000ms);
    EXPECT_EQ(rig.since(start), 30ms) << "the late reply, then 20 ms of quiet";
    EXPECT_EQ(rig.link.read_all(), "");

    // A default LinkTiming with only cautious set makes pauses and fixed waits run their whole
    // length even when the reply is already in.
    LinkTiming cautious;
    cautious.cautious = true;
    SimRig slow(cautious);
    start = slow.clock.now();
    slow.link.pause(1000ms);
    EXPECT_EQ(slow.since(start), 1000ms);
    start = slow.clock.now();
    EXPECT_EQ(slow.link.fixed("MDL", 1000ms).text, "MDL,USC230E");
    EXPECT_EQ(slow.since(start), 1000ms) << "a fixed wait runs its whole time";
}

TEST(ScannerLinkWaits, APauseAfterACompleteReplyEndsAtOnce)
{
    SimRig rig;
    rig.link.enter_program_mode();
    EXPECT_EQ(rig.link.polled("CSY,CNV", "CSY", 8000ms).text, "CSY,1");
    auto start = rig.clock.now();
    // After a complete polled reply nothing is pending, so the pause returns without advancing the
    // clock.
    rig.link.pause(1000ms);
    EXPECT_EQ(rig.since(start), 0ms) << "nothing of the reply is still on its way";

    // A reply that did not come may still be on its way: the quiet period catches it.
    rig.scanner.add_fault({ sim::FaultKind::Late, "AGC", 0, 1, 110ms });
    // The AGC reply is due 110 ms after the command, past the 100 ms limit, so it lands 10 ms into
    // the pause that follows.
    EXPECT_FALSE(rig.link.polled("AGC,1", "AGC", 100ms).complete);
    start = rig.clock.now();
    rig.link.pause(1000ms);
    EXPECT_EQ(rig.since(start), 30ms) << "the late reply at 10 ms, then 20 ms of quiet";
    EXPECT_EQ(rig.link.read_all(), "");
}

TEST(ScannerLinkWaits, PolledWaitRunsToItsLimitWithoutAReply)
{
    SimRig rig;
    rig.link.enter_program_mode();
    // With no reply, polled runs its full 8 s and marks the reply silent. An NG refusal ends the
    // wait at once with the text NG.
    rig.scanner.add_fault({ sim::FaultKind::NoReply, "CSY", 0, 1, {} });
    auto start = rig.clock.now();
    Reply reply = rig.link.polled("CSY,CNV", "CSY", 8000ms);
    EXPECT_EQ(rig.since(start), 8000ms);
    EXPECT_TRUE(reply.silent);
    EXPECT_FALSE(reply.complete);

    rig.scanner.add_fault({ sim::FaultKind::Ng, "CSY", 0, 1, {} });
    start = rig.clock.now();
    reply = rig.link.polled("CSY,CNV", "CSY", 8000ms);
    EXPECT_EQ(reply.text, "NG");
    EXPECT_LT(rig.since(start), 1ms);
}

/// A chain that asks "SIN, 1" until it gets an answer.
ChainEnd ask_first_system(SimRig& rig)
{
    // run_chain sends "SIN, 1" and calls the handler with each reply that starts with SIN. retry
    // asks again, and done ends the chain; the handler gives done only when field 1 is CNV.
    return rig.link.run_chain({ "SIN, 1", "SIN" }, 10ms, [](const Reply& reply) {
        return reply.field(1) == "CNV" ? ChainDecision::done() : ChainDecision::retry();
    });
}

TEST(ScannerLinkWaits, ChainAsksAgainAfterEachSilentPeriodAndStopsOnTheSixth)
{
    SimRig rig;
    rig.link.enter_program_mode();
    rig.scanner.create_system("CNV");

    // Two unanswered asks cost one 5 s watchdog period each before the third is answered. With
    // every ask unanswered, the chain sends the command six times, taking 30 s, and ends Silent.
    rig.scanner.add_fault({ sim::FaultKind::NoReply, "SIN", 0, 2, {} });
    auto start = rig.clock.now();
    EXPECT_EQ(ask_first_system(rig), ChainEnd::Done);
    EXPECT_EQ(rig.since(start), 10000ms) << "two 5 s watchdog periods";
    EXPECT_EQ(rig.link.failures(), 0) << "a handled reply clears the count";

    rig.scanner.add_fault({ sim::FaultKind::NoReply, "SIN", 0, -1, {} });
    std::size_t before = rig.transport.written().size();
    start = rig.clock.now();
    EXPECT_EQ(ask_first_system(rig), ChainEnd::Silent);
    EXPECT_EQ(rig.since(start), 30000ms);
    EXPECT_EQ(count_of(rig.transport.written().substr(before), "SIN, 1\r"), 6);
    EXPECT_TRUE(rig.link.messages().empty()) << "the chain stops without a message";
}

TEST(ScannerLinkWaits, UnfinishedOrRejectedRepliesEndWithTheBaudRateMessage)
{
    struct Case {
        sim::FaultKind fault;
        std::chrono::milliseconds per_try;
        bool loop_timeout;
    };
    // A cut reply never ends in CR: 6 s after its first byte it is a "loop timeout". A
    // garbled reply ends, but its values are rejected.
    for (auto c :
        { Case { sim::FaultKind::Cut, 6000ms, true }, Case { sim::FaultKind::Garbled, 0ms, false } }) {
        // Per kind, ten failing tries in a row are tolerated, and the eleventh ends the chain with
        // TooManyFailures and one baud rate message.
        SimRig rig;
        rig.link.enter_program_mode();
        rig.scanner.create_system("CNV");
        rig.scanner.add_fault({ c.fault, "SIN", 0, 10, {} });
        EXPECT_EQ(ask_first_system(rig), ChainEnd::Done) << "ten failures in a row are tolerated";
        EXPECT_TRUE(rig.link.messages().empty());

        rig.scanner.add_fault({ c.fault, "SIN", 0, -1, {} });
        // Statuses from the first chain are cleared, so only the failing chain's loop timeouts are
        // counted.
        rig.observer.statuses.clear();
        auto start = rig.clock.now();
        EXPECT_EQ(ask_first_system(rig), ChainEnd::TooManyFailures);
        // Eleven tries take 66 s for cut replies and no simulated time for garbled ones.
        EXPECT_EQ(rig.since(start), 11 * c.per_try);
        EXPECT_EQ(rig.link.messages(), std::vector<std::string> { std::string(kBaudRateMessage) });
        // Each cut try posts the loop timeout status once; garbled tries post none.
        EXPECT_EQ(rig.observer.statuses,
            std::vector<std::string>(c.loop_timeout ? 11 : 0, std::string(kLoopTimeout)));
    }
}

TEST(ScannerLinkWaits, CancelEndsTheSessionBeforeTheNextCommand)
{
    SimRig rig;
    rig.link.enter_program_mode();
    std::size_t before = rig.transport.written().size();
    // The cancel flag is checked before each command. SCT is written, the flag is set, and SIH is
    // never written, so the body does not go on past it and the session ends Cancelled.
    SessionEnd end = run_session(rig.link, [&] {
        rig.link.fixed("SCT", 300ms);
        rig.cancel = true;
        rig.link.fixed("SIH", 300ms);
        ADD_FAILURE() << "no step runs after the cancel";
    });
    EXPECT_EQ(end, SessionEnd::Cancelled);
    EXPECT_EQ(rig.transport.written().substr(before), "SCT\r");

    // With the transport closed and no cancel, the step fails and the session ends Stopped.
    rig.transport.close();
    rig.cancel = false;
    EXPECT_EQ(run_session(rig.link, [&] { rig.link.fixed("SCT", 300ms); }), SessionEnd::Stopped);
}

TEST(ScannerLinkWaits, AReplyPastItsWaitIsNeverTakenForTheNextOne)
{
    // "ACC" answered 7 s late: the wait of 6 s ends without it, and the next "ACC" gets the
    // index made for it, not the late one.
    SimRig rig;
    rig.link.enter_program_mode();
    const int system = rig.scanner.create_system("CNV");
    const int group = rig.scanner.create_group(system);
    rig.scanner.add_fault({ sim::FaultKind::Late, "ACC", 0, 1, 7000ms });
    const std::string command = "ACC," + std::to_string(group);
    EXPECT_FALSE(rig.link.polled(command, "ACC", 6000ms).complete);
    // A wait that ended without its reply leaves the link out of step. The next polled ACC must
    // still get the index made for it, so the group gains a second child and the reply names the
    // newest one.
    EXPECT_TRUE(rig.link.out_of_step());
    const Reply second = rig.link.polled(command, "ACC", 6000ms);
    EXPECT_EQ(second.text, "ACC," + std::to_string(rig.scanner.children(group).back()));
    EXPECT_EQ(rig.scanner.children(group).size(), 2u);
    EXPECT_FALSE(rig.link.out_of_step());

    // A scanner that stays silent: nothing more is written while the line is out of step.
    rig.scanner.add_fault({ sim::FaultKind::NoReply, "", 0, -1, {} });
    EXPECT_TRUE(rig.link.polled(command, "ACC", 6000ms).silent);
    const std::size_t before = rig.transport.written().size();
    EXPECT_TRUE(rig.link.polled(command, "ACC", 6000ms).silent);
    // While out of step and silent, the second call writes only MDL instead of the ACC command, so
    // no third child is created.
    EXPECT_EQ(rig.transport.written().substr(before), "MDL\r");
    EXPECT_EQ(rig.scanner.children(group).size(), 2u);
}

// An exception from the session body ends it Stopped. Its what() text is appended to
// kSessionError, shown as the one message, and logged with a "message: " prefix.
TEST(ScannerLinkWaits, AnExceptionInASessionEndsItStoppedAndSaysWhy)
{
    SimRig rig;
    const SessionEnd end = run_session(rig.link, [&] {
        rig.link.fixed("MDL", 1000ms);
        throw std::length_error("vector too long");
    });
    EXPECT_EQ(end, SessionEnd::Stopped);
    const std::string text = std::string(kSessionError) + "vector too long";
    EXPECT_EQ(rig.link.messages(), std::vector<std::string> { text });
    EXPECT_EQ(rig.link.log_lines().back(), "message: " + text);
}

} // namespace
} // namespace kyn::scanner
