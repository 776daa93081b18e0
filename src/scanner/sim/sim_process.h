#pragma once
// A kyn230e-sim program started as a process, serving a pseudo-terminal at a link path:
// what the end-to-end tests and the transfer benchmark talk to. The guard stops it with
// SIGTERM and reaps it whichever way its owner ends.
#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kyn::scanner::sim {

struct SimProcessOptions {
    std::filesystem::path program; ///< the kyn230e-sim executable
    std::filesystem::path link; ///< where the pseudo-terminal's name is linked
    std::filesystem::path memory; ///< its memory file ("" for none)
    int line_rate = 0; ///< baud the simulated line takes (0: as fast as it goes)
    std::filesystem::path output = "/dev/null"; ///< where its standard output and error go
    std::vector<std::string> faults = {}; ///< "--fault" values ("err:CIN:2:1")
};

class SimProcess {
public:
    explicit SimProcess(const SimProcessOptions& options);
    ~SimProcess() { stop(); }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    /// True once the link leads to the pseudo-terminal; false when the process ended or
    /// `limit` passed first.
    bool ready(std::chrono::milliseconds limit = std::chrono::seconds(5));

    /// SIGTERM, then at most three seconds for the process to end (SIGKILL after that).
    /// True when it ended by itself with status 0: its memory file is then written.
    bool stop();

private:
    std::filesystem::path m_link;
    pid_t m_pid = -1;
};

} // namespace kyn::scanner::sim
