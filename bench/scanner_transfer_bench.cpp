// How long a full read and a full send of a scanner filled to capacity take through the
// real kyn230e-sim at 115200 baud, beside the time the same bytes need on the wire alone
// (10 bits a byte, both ways). The ratio elapsed/wire is what the link's own waiting,
// pauses and turnarounds add to the line.
#include "core/workspace.h"
#include "scanner/connect_session.h"
#include "scanner/fd_transport.h"
#include "scanner/read_session.h"
#include "scanner/send_session.h"
#include "scanner/sim/sim_process.h"
#include "scanner/sim/sim_scanner.h"

#include "support/temp_dir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace kyn::scanner;

// Serves as both the baud rate of every simulator and connect and the divisor of wire time. At 10
// bits a byte, 11520 bytes crossing the link in either direction count as one second on the wire.
constexpr int kLineRate = 115200;

using TempFolder = kyn::test::TempDir;

/// kyn230e-sim serving a pseudo-terminal at `link`.
sim::SimProcessOptions sim_at(const fs::path& link, const fs::path& memory, int line_rate)
{
    // The simulator program is taken from KYN_APP_DIR. BM_SendFullScanner passes a rate of 0 for
    // its source and an empty memory path for each target.
    return { fs::path(KYN_APP_DIR) / "kyn230e-sim", link, memory, line_rate };
}

/// The serial port with a count of the bytes that crossed it each way.
class CountingPort : public Port {
public:
    // Forwards every call to an FdTransport built on the same clock, so the counts add nothing but
    // the tallies kept in write and read.
    explicit CountingPort(const kyn::Clock& clock)
        : m_port(clock)
    {
    }
    OpenStatus open(const std::string& device, int baud) override { return m_port.open(device, baud); }
    void close() override { m_port.close(); }
    bool is_open() const override { return m_port.is_open(); }
    bool write(std::string_view bytes) override
    {
        m_written += bytes.size();
        // Each carriage return in a write counts as one command, so one write carrying two
        // CR-terminated commands counts two. This count feeds the per-command overhead in
        // Transfer.
        m_commands += static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\r'));
        return m_port.write(bytes);
    }
    std::string read(TimePoint deadline) override
    {
        // Counts whatever arrived before the deadline; a read that times out with nothing adds
        // zero.
        std::string bytes = m_port.read(deadline);
        m_read += bytes.size();
        return bytes;
    }
    void discard_input() override { m_port.discard_input(); }

    // Sums both directions, because the wire figure charges every byte sent and every byte
    // received.
    std::size_t bytes() const { return m_written + m_read; }
    std::size_t commands() const { return m_commands; }

private:
    FdTransport m_port;
    std::size_t m_written = 0;
    std::size_t m_read = 0;
    std::size_t m_commands = 0;
};

std::string padded(long long value, std::size_t width)
{
    std::string text = std::to_string(value);
    // Left-pads with zeros to the width and leaves longer text as it is, e.g. padded(4600125, 8)
    // gives "04600125".
    return std::string(width > text.size() ? width - text.size() : 0, '0') + text;
}

/// A memory file that fills every block of the simulator: a trunked system with trunk
/// frequencies and talk-group groups, a race system of cars, and conventional systems of
/// eight groups with twenty channels each, the last one taking what is left.
std::string full_memory()
{
    std::string out = "KYN230E simulated scanner memory 1\n";
    // Numbers each record line after the header, starting at 1, because add increments before use.
    // The capacity checks below compare against this running count.
    int block = 0;
    auto add = [&](const std::string& tag, const std::string& values) {
        out += tag + "," + std::to_string(++block) + "," + values + "\n";
    };
    add("system", "M82S,Metro Trunk,1,0,0,0,2,0,0,1111111111");
    add("group", "F,,.,0");
    for (int t = 0; t < 20; ++t)
        add("tfq", padded(8510125 + t * 250, 8) + "," + std::to_string(t + 1));
    for (int g = 0; g < 6; ++g) {
        add("group", "T,Talk " + std::to_string(g + 1) + "," + std::to_string(g + 1) + ",0");
        for (int i = 0; i < 60; ++i)
            add("talkgroup",
                "TG " + std::to_string(g) + "-" + std::to_string(i) + ","
                    + std::to_string(16000 + g * 100 + i) + ",0,0,0,0");
    }
    add("system", "RACE,Daytona,.,0,0,0,2,0,0,1111111111");
    for (int car = 0; car < 10; ++car) {
        add("group", "C,Car " + std::to_string(car + 1) + ",.,0");
        for (int i = 0; i < 6; ++i)
            add("channel",
                "Crew " + std::to_string(i) + "," + padded(4600000 + car * 1000 + i * 125, 8)
                    + ",0,NFM,0,0,0,0,0,0");
    }
    // Adds conventional systems until the block count reaches the simulator's capacity, so the
    // file fills it without going past it.
    for (int s = 0; block < kyn::scanner::sim::kDefaultCapacity; ++s) {
        add("system", "CNV,County " + std::to_string(s + 1) + ",.,2,0,0,2,0,0,1111111111");
        for (int g = 0; g < 8 && block < kyn::scanner::sim::kDefaultCapacity; ++g) {
            add("group", "C,Group " + std::to_string(g + 1) + "," + std::to_string(g + 1) + ",0");
            // Caps the channels by the blocks still free. If 7 remain after a group line, 7
            // channels are added, block reaches capacity and both loops stop.
            const int channels = std::min(20, kyn::scanner::sim::kDefaultCapacity - block);
            for (int i = 0; i < channels; ++i)
                add("channel",
                    "Ch " + std::to_string(s) + "-" + std::to_string(g) + "-" + std::to_string(i) + ","
                        + padded(4500000 + s * 4000 + g * 250 + i * 125, 8) + ",0,FM," + (i % 4 ? "0" : "64")
                        + ",0,0,0,0,0");
        }
    }
    return out;
}

void write_text(const fs::path& file, const std::string& text)
{
    // Binary mode keeps the "\n" line ends exactly as built.
    std::ofstream(file, std::ios::binary) << text;
}

/// The figures of a transfer, summed over the iterations.
struct Transfer {
    // Each figure is summed over all iterations and averaged only in report.
    double elapsed = 0;
    double wire = 0;
    double commands = 0;

    void add(std::chrono::steady_clock::duration took, const CountingPort& port)
    {
        elapsed += std::chrono::duration<double>(took).count();
        // Byte count times 10 bits over the line rate; e.g. 1,152,000 bytes give 100 s.
        wire += static_cast<double>(port.bytes()) * 10.0 / kLineRate;
        commands += static_cast<double>(port.commands());
    }
    void report(benchmark::State& state) const
    {
        using benchmark::Counter;
        state.counters["elapsed_s"] = Counter(elapsed, Counter::kAvgIterations);
        state.counters["wire_s"] = Counter(wire, Counter::kAvgIterations);
        // The ratio uses the sums directly, since averaging both sides over the iterations would
        // cancel out.
        state.counters["ratio"] = wire > 0 ? elapsed / wire : 0;
        state.counters["commands"] = Counter(commands, Counter::kAvgIterations);
        // Spreads the time beyond the wire over the commands: elapsed 120 s, wire 100 s and 10000
        // commands give 2000 µs per command.
        state.counters["overhead_us_per_cmd"] = commands > 0 ? (elapsed - wire) * 1e6 / commands : 0;
    }
};

struct WorkspaceInFolder {
    explicit WorkspaceInFolder(const TempFolder& dir)
        : ws(kyn::Folders::under(dir / "data", dir / "docs"))
    {
        // The folders must exist before the start tree is built in them.
        ws.folders().create();
        ws.build_start_tree(false);
    }
    kyn::Workspace ws;
};

/// Connect, read every system, leave program mode.
ReadResult read_everything(Port& port, const fs::path& link, kyn::Workspace& ws, std::string& error)
{
    kyn::SystemClock clock;
    Link session(port, clock);
    // Only the link path and line rate differ between callers; a failed connect returns an empty
    // result with the error set.
    ConnectResult list = connect_scanner(port, { 1, kLineRate, link.string(), false }, session);
    if (list.outcome != ConnectOutcome::Connected) {
        error = "connect failed";
        return {};
    }
    ReadResult result = read_systems(session, make_read_request(ws, ReadMode::ReplaceAll, list.systems, {}));
    // Closes the link before judging the result, so the session is ended even when the read came
    // out short.
    close_link(session, false);
    // Any ending other than Done, or any system left out, marks the run failed. The partial result
    // is still returned.
    if (result.end != SessionEnd::Done || !result.left_out.empty())
        error = "the read did not end whole";
    return result;
}

void BM_ReadFullScanner(benchmark::State& state)
{
    // The simulator starts once and serves every iteration on the same link.
    TempFolder dir;
    write_text(dir / "full.txt", full_memory());
    sim::SimProcess sim(sim_at(dir / "full.link", dir / "full.txt", kLineRate));
    if (!sim.ready()) {
        state.SkipWithError("kyn230e-sim did not start");
        return;
    }
    WorkspaceInFolder space(dir);
    Transfer figures;
    for (auto _ : state) {
        kyn::SystemClock clock;
        // A new port each iteration starts its byte and command counts at zero.
        CountingPort port(clock);
        std::string error;
        const auto start = std::chrono::steady_clock::now();
        ReadResult result = read_everything(port, dir / "full.link", space.ws, error);
        // Figures are recorded before the error check, so the timing covers connect, read and
        // close.
        figures.add(std::chrono::steady_clock::now() - start, port);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.counters["systems"] = static_cast<double>(result.systems.size());
    }
    figures.report(state);
}
BENCHMARK(BM_ReadFullScanner)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SendFullScanner(benchmark::State& state)
{
    // What to send: everything of a full scanner, read from a simulator without a line rate.
    TempFolder dir;
    write_text(dir / "full.txt", full_memory());
    WorkspaceInFolder space(dir);
    {
        // The inner scope ends the source simulator and its port before any timed round begins.
        sim::SimProcess source(sim_at(dir / "source.link", dir / "full.txt", 0));
        kyn::SystemClock clock;
        FdTransport port(clock);
        std::string error;
        if (!source.ready()) {
            state.SkipWithError("kyn230e-sim did not start");
            return;
        }
        ReadResult result = read_everything(port, dir / "source.link", space.ws, error);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        // The read is applied to the workspace so the snapshot below is taken from what the
        // scanner held.
        apply_read_result(space.ws, result, ReadMode::ReplaceAll);
    }
    // Built once in tree order and sent unchanged in every round.
    const SendSnapshot snapshot = make_send_snapshot(space.ws, space.ws.tree().systems_in_tree_order());

    Transfer figures;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each round uses a fresh link name and a target started with an empty memory path, all
        // with timing paused. Only connect, send and close are measured.
        const fs::path link = dir / ("empty" + std::to_string(++round) + ".link");
        auto target = std::make_unique<sim::SimProcess>(sim_at(link, fs::path(), kLineRate));
        if (!target->ready()) {
            state.SkipWithError("kyn230e-sim did not start");
            return;
        }
        state.ResumeTiming();

        kyn::SystemClock clock;
        CountingPort port(clock);
        Link session(port, clock);
        const auto start = std::chrono::steady_clock::now();
        ConnectResult list = connect_scanner(port, { 1, kLineRate, link.string(), false }, session);
        SendResult result = send_systems(session, snapshot, {});
        close_link(session, false);
        figures.add(std::chrono::steady_clock::now() - start, port);
        // The connect outcome is checked only after the figures are added, so a failed round still
        // records its time before skipping.
        if (list.outcome != ConnectOutcome::Connected || result.end != SessionEnd::Done || result.aborted
            || !result.not_sent.empty()) {
            state.SkipWithError("the send did not end whole");
            return;
        }
        state.counters["systems"] = static_cast<double>(result.sent.size());
    }
    figures.report(state);
}
BENCHMARK(BM_SendFullScanner)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
