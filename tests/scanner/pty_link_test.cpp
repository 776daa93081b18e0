/*
 * Runs the connect through FdTransport, the file-descriptor serial code, against the simulator
 * served by PtyServer at a symlinked path in a temporary directory, on real time. The first test
 * checks a full connect, that an open port cannot be opened a second time, and that closing leaves
 * program mode. It also checks the port errors once the server stops or when the path is a plain
 * file. The second test checks that one cancel flag, shared by transport and link, ends a long
 * watchdog wait quickly without reading the port in a tight loop.
 */
#include "scanner/connect_session.h"
#include "scanner/fd_transport.h"
#include "scanner/sim/pty_server.h"

#include "sim_rig.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace kyn::scanner {
namespace {

using namespace std::chrono_literals;

TEST(ScannerPty, ConnectsThroughTheRealSerialCode)
{
    test::TempDir dir;
    const std::string path = (dir / "usc230e").string();
    sim::SimScanner scanner;
    test::fill_sample(scanner);
    sim::PtyServer server(scanner, path, 115200);
    std::string error;
    // start makes the path a symlink and fills error when it fails.
    ASSERT_TRUE(server.start(&error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(path));

    const SerialSettings settings { 1, 115200, path, false };
    SystemClock clock;
    FdTransport port(clock);
    Link link(port, clock);
    auto start = std::chrono::steady_clock::now();
    ConnectResult result = connect_scanner(port, settings, link);
    auto took = std::chrono::steady_clock::now() - start;

    ASSERT_EQ(result.outcome, ConnectOutcome::Connected)
        << (link.log_lines().empty() ? "" : link.log_lines().back());
    ASSERT_EQ(result.systems.size(), 3u);
    EXPECT_EQ(result.systems[0].name, "Police");
    EXPECT_EQ(result.systems[1].type_text, "Race");
    EXPECT_EQ(result.systems[2].type_text, "Mot. Type2 - 800");
    EXPECT_EQ(result.firmware, "Version 1.02.01");
    // Every wait ends on its reply, so the whole connect stays well under two seconds of real
    // time.
    EXPECT_LT(took, 2s);

    // The port is held: a second program finds it busy.
    FdTransport other(clock);
    // port still holds the device, so a second open of the same path fails with Busy and
    // kPortBusyCode.
    OpenStatus busy = other.open(path, 115200);
    EXPECT_EQ(busy.error, OpenError::Busy);
    EXPECT_EQ(busy.code, kPortBusyCode);

    close_link(link, false);
    server.with_scanner([](sim::SimScanner& s) { EXPECT_FALSE(s.program_mode()); });
    server.stop();
    // stop removes the symlink; symlink_status looks at the link itself, not at what it points to.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));

    // With the simulator gone its link is gone too: the port is missing.
    FdTransport again(clock);
    Link second(again, clock);
    ConnectResult gone = connect_scanner(again, settings, second);
    EXPECT_EQ(gone.outcome, ConnectOutcome::PortFailed);
    EXPECT_EQ(gone.open.code, kPortMissingCode);
    EXPECT_EQ(second.messages(), std::vector<std::string> { std::string(kPortUnavailable) });

    // A path that is no terminal: another failure, shown by its number.
    test::write_bytes(path, "not a terminal");
    Link third(again, clock);
    gone = connect_scanner(again, settings, third);
    EXPECT_EQ(gone.open.error, OpenError::Other);
    EXPECT_EQ(third.messages(), std::vector<std::string> { std::to_string(kPortSettingsCode) });
}

/// The real port, with its reads counted.
class CountedPort : public Port {
public:
    // Forwards every call to the wrapped port unchanged and only counts read calls.
    explicit CountedPort(Port& port)
        : m_port(port)
    {
    }
    OpenStatus open(const std::string& device, int baud) override { return m_port.open(device, baud); }
    void close() override { m_port.close(); }
    bool is_open() const override { return m_port.is_open(); }
    bool write(std::string_view bytes) override { return m_port.write(bytes); }
    std::string read(TimePoint deadline) override
    {
        // reads is atomic because the canceller thread reads it while the connect is still reading
        // the port.
        ++reads;
        return m_port.read(deadline);
    }
    void discard_input() override { m_port.discard_input(); }

    std::atomic<int> reads { 0 };

private:
    Port& m_port;
};

TEST(ScannerPty, CancelEndsTheWaitInProgressWithoutSpinning)
{
    test::TempDir dir;
    const std::string path = (dir / "usc230e").string();
    sim::SimScanner scanner;
    test::fill_sample(scanner);
    // SIN never answers, so the connect sits in a 5 s watchdog wait when the cancel comes at 500
    // ms.
    scanner.add_fault({ sim::FaultKind::NoReply, "SIN", 0, -1, {} }); // a 5 s watchdog wait
    sim::PtyServer server(scanner, path, 115200);
    ASSERT_TRUE(server.start());

    SystemClock clock;
    std::atomic<bool> cancel { false };
    FdTransport fd(clock, &cancel);
    CountedPort port(fd);
    // FdTransport and Link get the same cancel flag, so setting it both ends the pending read and
    // stops the link.
    Link link(port, clock, {}, &cancel);
    std::chrono::steady_clock::time_point cancelled_at;
    int reads_at_cancel = 0;
    std::thread canceller([&] {
        std::this_thread::sleep_for(500ms);
        reads_at_cancel = port.reads;
        cancelled_at = std::chrono::steady_clock::now();
        cancel = true;
    });
    const ConnectResult result = connect_scanner(port, { 1, 115200, path, false }, link);
    const auto ended = std::chrono::steady_clock::now();
    // Joining before the checks makes sure reads_at_cancel and cancelled_at are written before
    // they are compared.
    canceller.join();

    EXPECT_EQ(result.outcome, ConnectOutcome::Cancelled);
    EXPECT_LT(ended - cancelled_at, 1s) << "not the rest of the watchdog's 5 s";
    EXPECT_LT(port.reads - reads_at_cancel, 10) << "a port woken by the cancel is not read in a loop";
    EXPECT_LT(reads_at_cancel, 100) << "a wait reads in slices, it does not spin";
}

} // namespace
} // namespace kyn::scanner
