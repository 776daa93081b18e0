// The application's serial port over QSerialPort, against the simulated scanner on a
// pseudo-terminal: what an open failure is taken for, and reads that end on their
// deadline, as soon as the reply is there, or when the session is cancelled.
#include "scanner/sim/pty_server.h"
#include "scanner/sim/sim_scanner.h"
#include "support/temp_dir.h"

#include "ui/serial_port.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace kyn::ui {
namespace {

using namespace std::chrono_literals;
using scanner::OpenError;
using Clock = std::chrono::steady_clock;

class SerialPortTest : public ::testing::Test {
protected:
    SerialPortTest()
        : server(sim, dir / "usc230e")
    {
    }
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(server.start(&error)) << error;
    }
    std::string pty() const { return (dir / "usc230e").string(); }

    /// Everything that arrives until the reply ends in CR or `limit` passes.
    static std::string reply(QtSerialPort& port, std::chrono::milliseconds limit = 2000ms)
    {
        const auto deadline = Clock::now() + limit;
        std::string out;
        while (Clock::now() < deadline && (out.empty() || out.back() != '\r'))
            out += port.read(deadline);
        return out;
    }

    test::TempDir dir;
    scanner::sim::SimScanner sim;
    scanner::sim::PtyServer server;
};

TEST_F(SerialPortTest, OpenFailuresAreToldApart)
{
    QtSerialPort holder;
    ASSERT_TRUE(holder.open(pty(), 115200));
    test::write_bytes(dir / "plain-file", "not a terminal");

    struct Case {
        std::string device;
        OpenError error;
        int code;
    };
    for (const Case& c : { Case { (dir / "missing").string(), OpenError::Missing, scanner::kPortMissingCode },
             Case { pty(), OpenError::Busy, scanner::kPortBusyCode },
             Case { (dir / "plain-file").string(), OpenError::Other, scanner::kPortFailedCode } }) {
        QtSerialPort port;
        const scanner::OpenStatus status = port.open(c.device, 57600);
        EXPECT_EQ(status.error, c.error) << c.device << ": " << status.detail;
        EXPECT_EQ(status.code, c.code) << c.device;
        EXPECT_FALSE(port.is_open());
    }

    holder.close();
    QtSerialPort again;
    EXPECT_TRUE(again.open(pty(), 57600)) << "closing frees the port";
}

TEST_F(SerialPortTest, AReadEndsWithTheReplyOrAtItsDeadline)
{
    QtSerialPort port;
    ASSERT_TRUE(port.open(pty(), 115200));
    ASSERT_TRUE(port.write("MDL\r"));
    const auto asked = Clock::now();
    EXPECT_EQ(reply(port), "MDL,USC230E\r");
    EXPECT_LT(Clock::now() - asked, 1s);

    // Nothing asked, nothing comes: the read waits for its deadline, not less.
    const auto start = Clock::now();
    EXPECT_EQ(port.read(start + 300ms), "");
    EXPECT_GE(Clock::now() - start, 300ms);

    // What arrived and was not read is thrown away.
    ASSERT_TRUE(port.write("MDL\r"));
    std::this_thread::sleep_for(200ms);
    port.discard_input();
    EXPECT_EQ(port.read(Clock::now() + 100ms), "");
}

TEST_F(SerialPortTest, ACancelledSessionDoesNotSitOutTheWait)
{
    std::atomic<bool> wake { false };
    QtSerialPort port(&wake);
    ASSERT_TRUE(port.open(pty(), 115200));
    std::thread canceller([&] {
        std::this_thread::sleep_for(100ms);
        wake = true;
    });
    const auto start = Clock::now();
    EXPECT_EQ(port.read(start + 5s), "");
    EXPECT_LT(Clock::now() - start, 1s);
    canceller.join();
}

} // namespace
} // namespace kyn::ui
