// The worker that runs scanner sessions for a window: messages and results reach the
// window thread in order and one at a time, a cancel ends a session that would run on,
// and a result whose window is gone is dropped.
#include "scanner/link.h"
#include "support/temp_dir.h"

#include "ui/scanner_ports.h"
#include "ui/scanner_task.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace kyn::ui {
namespace {

using namespace std::chrono_literals;

class ScannerTaskTest : public ::testing::Test {
protected:
    ScannerTaskTest()
        : ports(dir / "sim-memory.txt")
    {
        scanner::SerialSettings simulated;
        simulated.device = std::string(kSimulatedDevice);
        task = std::make_unique<ScannerTask>(ports.factory(simulated), scanner::LinkTiming {});
    }
    bool wait_idle()
    {
        return QTest::qWaitFor([&] { return !task->running(); }, 10000);
    }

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
        QTest::qWait(200);
        seen.push_back(text + " closed");
    });
    QObject receiver;
    ASSERT_TRUE(task->run<int>(
        &receiver,
        [](scanner::Port&, scanner::Link& link) {
            link.message("first");
            link.message("second");
            return 7;
        },
        [&](int& result, const std::vector<std::string>& log) {
            seen.push_back("result " + std::to_string(result));
            EXPECT_EQ(log, (std::vector<std::string> { "message: first", "message: second" }));
        }));
    EXPECT_FALSE(task->run<int>(
        &receiver, [](scanner::Port&, scanner::Link&) { return 0; },
        [](int&, const std::vector<std::string>&) {}))
        << "one session at a time";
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
            for (;;) { // asks until cancelled
                link.fixed("MDL", 100ms);
                link.message("still here");
            }
            return 0;
        },
        [&](int&, const std::vector<std::string>& log) {
            applied = true;
            EXPECT_EQ(log.back(), "session ended: cancelled");
        }));
    QTest::qWait(100);
    task->cancel();
    ASSERT_TRUE(wait_idle());
    EXPECT_TRUE(applied);
    const int before = messages;
    QTest::qWait(50);
    EXPECT_EQ(messages, before) << "nothing of the cancelled session is shown afterwards";
}

TEST_F(ScannerTaskTest, AResultWhoseReceiverIsGoneIsDropped)
{
    auto receiver = std::make_unique<QObject>();
    bool applied = false;
    ASSERT_TRUE(task->run<int>(
        receiver.get(),
        [](scanner::Port&, scanner::Link&) {
            std::this_thread::sleep_for(100ms);
            return 1;
        },
        [&](int&, const std::vector<std::string>&) { applied = true; }));
    receiver.reset();
    ASSERT_TRUE(wait_idle());
    EXPECT_FALSE(applied);
}

} // namespace
} // namespace kyn::ui
