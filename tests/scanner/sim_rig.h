#pragma once
// The simulated scanner in process, on a clock that moves only while the link waits,
// with a link over it that records what it reports.
#include "scanner/link.h"
#include "scanner/sim/manual_clock.h"
#include "scanner/sim/sim_scanner.h"
#include "scanner/sim/sim_transport.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kyn::test {

/// Keeps the progress reports and lets a test act on them.
struct RecordingObserver : scanner::LinkObserver {
    std::vector<std::string> statuses;
    std::function<void(int, int)> on_progress;
    /// Sees every log line: each command as it is written, each reply ("  " first).
    std::function<void(const std::string&)> on_log;
    void progress(int done, int total, const std::string&) override
    {
        if (on_progress)
            on_progress(done, total);
    }
    void log(const std::string& line) override
    {
        if (on_log)
            on_log(line);
    }
    void status(const std::string& text) override { statuses.push_back(text); }
};

struct SimRig {
    explicit SimRig(scanner::LinkTiming timing = {}, int line_rate = 0)
        : transport(scanner, clock, line_rate)
        , link(transport, clock, timing, &cancel, &observer)
    {
    }

    /// Simulated time since `start`.
    std::chrono::milliseconds since(std::chrono::steady_clock::time_point start) const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(clock.now() - start);
    }

    scanner::sim::ManualClock clock;
    scanner::sim::SimScanner scanner;
    scanner::sim::SimTransport transport;
    std::atomic<bool> cancel { false };
    RecordingObserver observer;
    scanner::Link link;
};

/// How often `part` occurs in `text`.
inline int count_of(std::string_view text, std::string_view part)
{
    int n = 0;
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

/// Three systems as a scanner may hold them: "Police" (conventional, two groups of
/// channels), "Daytona" (race, one car) and "City" (trunked, one talk group).
struct SampleMemory {
    int police = -1;
    int race = -1;
    int city = -1;
};

inline SampleMemory fill_sample(scanner::sim::SimScanner& scanner)
{
    SampleMemory m;
    m.police = scanner.create_system("CNV");
    scanner.write_values(m.police, { "Police", "1", "2", "0", "0", "2", "0", "0" });
    for (const char* name : { "Dispatch", "Tactical" }) {
        int g = scanner.create_group(m.police);
        scanner.write_values(g, { name, "1", "0" });
        int c = scanner.create_member(g);
        scanner.write_values(c, { "Chan", "01518125", "1250", "NFM", "64", "0", "0", "1", "0", "3" });
    }
    m.race = scanner.create_system("RACE");
    scanner.write_values(m.race, { "Daytona", ".", "0", "0", "0", "2", "0", "0" });
    scanner.write_values(scanner.create_group(m.race), { "Car 3", "3", "0" });
    m.city = scanner.create_system("M82S");
    scanner.write_values(m.city, { "City", "5", "0", "0", "0", "2", "0", "0" });
    int tg_group = scanner.create_group(m.city);
    scanner.write_values(scanner.create_member(tg_group), { "Fire", "16001", "0", "5" });
    scanner.write_values(scanner.create_member(scanner.children(m.city).front()), { "08510125", "1" });
    return m;
}

} // namespace kyn::test
