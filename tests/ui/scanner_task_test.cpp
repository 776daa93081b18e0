// The worker that runs scanner sessions for a window: messages and results reach the
// window thread in order and one at a time, a cancel ends a session that would run on,
// and a result whose window is gone is dropped.
#include "scanner/connect_session.h"
#include "scanner/link.h"
#include "scanner/read_session.h"
#include "scanner/sim/sim_scanner.h"
#include "support/temp_dir.h"

#include "ui/scanner_ports.h"
#include "ui/scanner_task.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace kyn::ui {
namespace {

using namespace std::chrono_literals;

// Each test gets a fresh temporary folder, a port factory whose simulated scanner keeps its memory
// in "sim-memory.txt" there, and a task built on that factory.
class ScannerTaskTest : public ::testing::Test {
protected:
    ScannerTaskTest()
        : ports(dir / "sim-memory.txt")
    {
        // Naming the simulated device makes every session the task opens talk to the in-process
        // simulated scanner, with default link timing.
        scanner::SerialSettings simulated;
        simulated.device = std::string(kSimulatedDevice);
        task = std::make_unique<ScannerTask>(ports.factory(simulated), scanner::LinkTiming {});
    }
    // Pumps the Qt event loop for up to 10 s until the task no longer runs, so queued messages and
    // results are delivered while it waits; a false return means a timeout, which callers turn
    // into an ASSERT.
    bool wait_idle()
    {
        return QTest::qWaitFor([&] { return !task->running(); }, 10000);
    }

    // The declaration order matters: `ports` is built from `dir` in the initializer list, and
    // members are destroyed in reverse, so the task goes before the ports and the folder.
    test::TempDir dir;
    ScannerPorts ports;
    std::unique_ptr<ScannerTask> task;
};

TEST_F(ScannerTaskTest, MessagesAndTheResultArriveInOrderOneAtATime)
{
    std::vector<std::string> seen;
    // A message box runs an event loop of its own: the result must wait until it is closed.
    task->set_message_handler([&](const std::string& text) {
        seen.push_back(text + " shown");
        // qWait spins a nested event loop as a modal box would; if the task handed over the next
        // message or the result inside it, "second shown" or the result would land before "first
        // closed".
        QTest::qWait(200);
        seen.push_back(text + " closed");
    });
    QObject receiver;
    // run returns true when the session is accepted and started.
    ASSERT_TRUE(task->run<int>(
        &receiver,
        [](scanner::Port&, scanner::Link& link) {
            link.message("first");
            link.message("second");
            return 7;
        },
        [&](int& result, const std::vector<std::string>& log) {
            seen.push_back("result " + std::to_string(result));
            // The log passed to the result callback records each message with a "message: "
            // prefix, in the order sent.
            EXPECT_EQ(log, (std::vector<std::string> { "message: first", "message: second" }));
        }));
    // The first session is still busy here because its message handler sits in a 200 ms wait.
    EXPECT_FALSE(task->run<int>(
        &receiver, [](scanner::Port&, scanner::Link&) { return 0; },
        [](int&, const std::vector<std::string>&) {}))
        << "one session at a time";
    // Five entries: shown and closed for each of the two messages, plus the result.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == 5; }, 10000));
    EXPECT_EQ(seen,
        (std::vector<std::string> {
            "first shown", "first closed", "second shown", "second closed", "result 7" }));
    EXPECT_FALSE(task->running());
}

TEST_F(ScannerTaskTest, CancelEndsASessionAndItsMessagesAreDropped)
{
    int messages = 0;
    task->set_message_handler([&](const std::string&) { ++messages; });
    QObject receiver;
    bool applied = false;
    ASSERT_TRUE(task->run<int>(
        &receiver,
        [](scanner::Port& port, scanner::Link& link) {
            port.open("sim", 115200);
            // The loop has no way out of its own, so only the cancel can end this session; the
            // result callback must still run afterwards and receive the log.
            for (;;) { // asks until cancelled
                link.fixed("MDL", 100ms);
                link.message("still here");
            }
            // Never reached, but it gives the lambda its deduced int return type.
            return 0;
        },
        [&](int&, const std::vector<std::string>& log) {
            applied = true;
            const auto ended = std::find(log.begin(), log.end(), "session ended: cancelled");
            ASSERT_NE(ended, log.end());
            // "EPG" must appear after the cancelled line: the session's shutdown still leaves
            // program mode even when it was cancelled.
            EXPECT_NE(std::find(ended, log.end(), "EPG"), log.end()) << "program mode is left";
        }));
    // Gives the session time to open the port and go round its loop before the cancel.
    QTest::qWait(100);
    task->cancel();
    ASSERT_TRUE(wait_idle());
    EXPECT_TRUE(applied);
    // Snapshot the count, then pump events for 50 ms; any queued "still here" from the cancelled
    // session would raise it.
    const int before = messages;
    QTest::qWait(50);
    EXPECT_EQ(messages, before) << "nothing of the cancelled session is shown afterwards";
}

TEST_F(ScannerTaskTest, CancelEndsTheWaitAtOnceLeavesProgramModeAndClosesThePort)
{
    // The second system's query is never answered: the list read sits in a 5 s watchdog.
    ports.with_simulated([](scanner::sim::SimScanner& sim) {
        sim.add_fault({ scanner::sim::FaultKind::NoReply, "SIN", 1, -1, {} });
    });
    scanner::SerialSettings simulated;
    simulated.device = std::string(kSimulatedDevice);
    QObject receiver;
    scanner::ConnectOutcome outcome = scanner::ConnectOutcome::Connected;
    ASSERT_TRUE(task->run<scanner::ConnectResult>(
        &receiver,
        [simulated](scanner::Port& port, scanner::Link& link) {
            return scanner::connect_scanner(port, simulated, link);
        },
        [&](scanner::ConnectResult& result, const std::vector<std::string>&) { outcome = result.outcome; }));
    // By now the connect is sitting in the unanswered SIN wait.
    QTest::qWait(500);
    const auto cancelled_at = std::chrono::steady_clock::now();
    task->cancel();
    ASSERT_TRUE(wait_idle());
    // Under 1 s against a 5 s watchdog shows that the cancel woke the wait rather than letting it
    // time out.
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled_at, 1s) << "not the rest of the watchdog";
    EXPECT_EQ(outcome, scanner::ConnectOutcome::Cancelled);
    ports.with_simulated([](scanner::sim::SimScanner& sim) { EXPECT_FALSE(sim.program_mode()); });

    // Starts true so that a result callback that never runs also fails the check below.
    bool open = true;
    // A new session on the same task reports whether the port the cancelled session opened was
    // left open.
    ASSERT_TRUE(task->run<int>(
        &receiver, [&](scanner::Port& port, scanner::Link&) { return port.is_open() ? 1 : 0; },
        [&](int& result, const std::vector<std::string>&) { open = result == 1; }));
    ASSERT_TRUE(wait_idle());
    EXPECT_FALSE(open) << "the port was closed";
}

TEST_F(ScannerTaskTest, ALateReplyToOneSessionIsNotTakenByTheNext)
{
    // The first session's last reply comes after its wait: the next session on the same
    // port brings the line in step before its first command, and gets its own answer (slow
    // too, so that the two replies do not arrive together).
    ports.with_simulated([](scanner::sim::SimScanner& sim) {
        // The 400 ms on the reply outlasts the first session's 100 ms poll, so that reply is still
        // in flight when the second session starts.
        sim.add_fault({ scanner::sim::FaultKind::Late, "CSY", 0, 2, 400ms });
    });
    QObject receiver;
    ASSERT_TRUE(task->run<int>(
        &receiver,
        [](scanner::Port& port, scanner::Link& link) {
            port.open("sim", 115200);
            link.enter_program_mode();
            // `complete` is false when no full CSY reply came within 100 ms; the callback checks
            // for exactly that.
            return link.polled("CSY,CNV", "CSY", 100ms).complete ? 1 : 0;
        },
        [](int& complete, const std::vector<std::string>&) { EXPECT_EQ(complete, 0); }));
    ASSERT_TRUE(wait_idle());
    std::string second;
    ASSERT_TRUE(task->run<std::string>(
        &receiver,
        [](scanner::Port&, scanner::Link& link) { return link.polled("CSY,CNV", "CSY", 1000ms).text; },
        [&](std::string& text, const std::vector<std::string>&) { second = text; }));
    ASSERT_TRUE(wait_idle());
    ports.with_simulated([&](scanner::sim::SimScanner& sim) {
        // Had the second session taken the stale reply, its text would carry an earlier system's
        // index instead of the last one.
        EXPECT_EQ(second, "CSY," + std::to_string(sim.systems().back())) << "not the first system's index";
    });
}

TEST_F(ScannerTaskTest, ASessionThatThrowsEndsStoppedAndSaysWhy)
{
    std::vector<std::string> shown;
    task->set_message_handler([&](const std::string& text) { shown.push_back(text); });
    QObject receiver;
    std::optional<scanner::ReadResult> applied;
    std::vector<std::string> logged;
    ASSERT_TRUE(task->run<scanner::ReadResult>(
        &receiver,
        [](scanner::Port&, scanner::Link&) -> scanner::ReadResult { throw std::runtime_error("disk full"); },
        [&](scanner::ReadResult& result, const std::vector<std::string>& log) {
            applied = result;
            logged = log;
        }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return applied.has_value(); }, 10000));
    // A thrown session still has its result callback run, with `end` set to Stopped.
    EXPECT_EQ(applied->end, scanner::SessionEnd::Stopped) << "never the default that reads as done";
    // The exception text reaches the message handler behind the kSessionError prefix, exactly
    // once.
    EXPECT_EQ(shown, std::vector<std::string> { std::string(scanner::kSessionError) + "disk full" });
    EXPECT_NE(std::find(logged.begin(), logged.end(), "session ended: disk full"), logged.end());
}

TEST_F(ScannerTaskTest, AResultWhoseReceiverIsGoneIsDropped)
{
    auto receiver = std::make_unique<QObject>();
    bool applied = false;
    ASSERT_TRUE(task->run<int>(
        receiver.get(),
        [](scanner::Port&, scanner::Link&) {
            // Keeps the session running long enough for the receiver to be destroyed first.
            std::this_thread::sleep_for(100ms);
            return 1;
        },
        [&](int&, const std::vector<std::string>&) { applied = true; }));
    // Destroying the receiver before the result arrives must stop the callback bound to it from
    // running, even though the session itself finishes.
    receiver.reset();
    ASSERT_TRUE(wait_idle());
    EXPECT_FALSE(applied);
}

} // namespace
} // namespace kyn::ui
