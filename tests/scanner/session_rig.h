#pragma once
// A workspace in a temporary folder beside simulated scanners, with the steps a window
// runs: connect, read into the workspace, send from it.
#include "core/file_io.h"
#include "core/workspace.h"
#include "scanner/connect_session.h"
#include "scanner/read_session.h"
#include "scanner/send_session.h"
#include "sim_rig.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kyn::test {

inline const scanner::SerialSettings kSimSettings { 1, 115200, "/dev/sim", false };

/// A connected simulated scanner.
struct ConnectedSim {
    ConnectedSim() = default;
    /// `line_rate` in baud: every byte takes its time on the line (0: none).
    explicit ConnectedSim(scanner::LinkTiming timing, int line_rate = 0)
        : rig(timing, line_rate)
    {
    }

    /// Connects (again); the list read is kept in `list`.
    scanner::ConnectResult& connect()
    {
        list = scanner::connect_scanner(rig.transport, kSimSettings, rig.link);
        EXPECT_EQ(list.outcome, scanner::ConnectOutcome::Connected);
        return list;
    }

    SimRig rig;
    scanner::ConnectResult list;
};

struct WorkspaceInTemp {
    WorkspaceInTemp()
        : ws(Folders::under(dir / "data", dir / "docs"))
    {
        ws.folders().create();
        ws.build_start_tree(false);
    }

    /// The work file of system n, line by line.
    std::vector<std::string> work_lines(int n) const
    {
        return read_lines(ws.work_file(n)).value_or(std::vector<std::string> {});
    }

    TempDir dir;
    Workspace ws;
};

/// Connects to `sim` and reads into `ws` with `mode` (`ticked` positions for the
/// selected modes), applying the result as the window thread does.
inline scanner::ReadResult read_into(
    Workspace& ws, ConnectedSim& sim, scanner::ReadMode mode, const std::vector<int>& ticked = {})
{
    sim.connect();
    auto request = scanner::make_read_request(ws, mode, sim.list.systems, ticked);
    scanner::ReadResult result = scanner::read_systems(sim.rig.link, request);
    scanner::apply_read_result(ws, result, mode);
    return result;
}

/// Connects to `sim` and sends systems `indexes` of `ws`.
inline scanner::SendResult send_from(
    Workspace& ws, ConnectedSim& sim, const std::vector<int>& indexes, scanner::SendOptions options = {})
{
    sim.connect();
    return scanner::send_systems(sim.rig.link, scanner::make_send_snapshot(ws, indexes), options);
}

/// Whether `expect_same_systems` wants the trunk frequencies back: a send does not write
/// them (the scanner's command set has no way to), so a trunked system that was sent and
/// read again comes back without any.
enum class TrunkFrequencies { Same, NotSent };

/// Compares what two workspaces hold for the systems at the given index pairs: the
/// parameters the scanner carries, groups, trunk frequencies and work files.
inline void expect_same_systems(const WorkspaceInTemp& a, const WorkspaceInTemp& b, int na, int nb,
    TrunkFrequencies trunk = TrunkFrequencies::Same)
{
    const auto& x = a.ws.system(na);
    const auto& y = b.ws.system(nb);
    SCOPED_TRACE(x.name());
    for (int f : { 1, 2, 3, 4, 5, 6, 7, 10, 11, 14 })
        EXPECT_EQ(x.params[static_cast<std::size_t>(f)], y.params[static_cast<std::size_t>(f)])
            << "parameter " << f;
    for (int g = 1; g < kGroupSlots; ++g)
        EXPECT_EQ(x.groups[g], y.groups[g]) << "group " << g;
    for (int r = 1; r < kTrunkRows; ++r) {
        if (trunk == TrunkFrequencies::Same)
            EXPECT_EQ(x.trunk_freqs[r], y.trunk_freqs[r]) << "trunk row " << r;
        else
            EXPECT_EQ(y.trunk_freqs[r][1], "") << "trunk row " << r << " was never sent";
    }
    EXPECT_EQ(a.work_lines(na), b.work_lines(nb));
}

} // namespace kyn::test
