/*
 * Reads every system of the sample scanner through FdTransport and the PtyServer simulator on real
 * time and applies the result to a workspace in a temporary directory. It then checks that the
 * system order, parameters, trunk frequencies and work file lines come through the real serial
 * path intact. The whole connect and read must take under three seconds.
 */
#include "core/text.h"
#include "scanner/fd_transport.h"
#include "scanner/read_session.h"
#include "scanner/sim/pty_server.h"

#include "session_rig.h"

#include <gtest/gtest.h>

namespace kyn::scanner {
namespace {

using namespace std::chrono_literals;

TEST(ScannerPty, ReadsEverySystemThroughTheRealSerialCode)
{
    test::WorkspaceInTemp space;
    const std::string path = (space.dir / "usc230e").string();
    sim::SimScanner scanner;
    test::fill_sample(scanner);
    sim::PtyServer server(scanner, path, 115200);
    std::string error;
    ASSERT_TRUE(server.start(&error)) << error;

    SystemClock clock;
    FdTransport port(clock);
    Link link(port, clock);
    auto start = std::chrono::steady_clock::now();
    ConnectResult list = connect_scanner(port, { 1, 115200, path, false }, link);
    ASSERT_EQ(list.outcome, ConnectOutcome::Connected);
    ReadResult result
        = read_systems(link, make_read_request(space.ws, ReadMode::ReplaceAll, list.systems, {}));
    close_link(link, false);
    auto took = std::chrono::steady_clock::now() - start;
    server.stop();

    ASSERT_EQ(result.end, SessionEnd::Done) << (link.log_lines().empty() ? "" : link.log_lines().back());
    apply_read_result(space.ws, result, ReadMode::ReplaceAll);
    EXPECT_EQ(space.ws.tree().systems_in_tree_order(), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(space.ws.system(2).params[param::kind], "3");
    EXPECT_EQ(space.ws.system(3).trunk_freqs[1][1], "0851.0125");
    EXPECT_EQ(
        space.work_lines(3).back(), record_line("CHN", { "16001", "Fire", "Off", "5", "Auto", "", "" }));
    EXPECT_EQ(space.work_lines(1).size(), 4u);
    EXPECT_LT(took, 3s) << "every wait ends with its reply";
}

} // namespace
} // namespace kyn::scanner
