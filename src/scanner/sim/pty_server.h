#pragma once
// Serves the simulated scanner on a pseudo-terminal: a program opens the link path as
// it would open a serial port. The serving loop runs on a thread of its own.
#include "scanner/sim/sim_line.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace kyn::scanner::sim {

class PtyServer {
public:
    /// `link` becomes a symbolic link to the pseudo-terminal's device; `line_rate` in baud
    /// (0: the line takes no time).
    PtyServer(SimScanner& scanner, std::filesystem::path link, int line_rate = 0);
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    /// Opens the pseudo-terminal, makes the link and starts serving. An existing symbolic
    /// link at the path is replaced; any other file there is an error.
    bool start(std::string* error = nullptr);
    /// Stops serving, closes the pseudo-terminal and removes the link. Safe to call twice.
    void stop();

    const std::filesystem::path& link() const { return m_link; }
    /// The pseudo-terminal's device name ("/dev/pts/3").
    const std::string& device() const { return m_device; }
    /// Runs `fn` on the scanner between two commands (to switch faults, look at memory).
    void with_scanner(const std::function<void(SimScanner&)>& fn);

private:
    void serve();

    SimLine m_line;
    std::filesystem::path m_link;
    std::string m_device;
    int m_master = -1;
    int m_slave = -1;
    int m_wake[2] = { -1, -1 };
    std::atomic<bool> m_stop { false };
    std::mutex m_mutex;
    std::thread m_thread;
};

} // namespace kyn::scanner::sim
