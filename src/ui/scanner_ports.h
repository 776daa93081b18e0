#pragma once
// Where a scanner session's port comes from: the serial device the settings name, or the
// simulated USC230E that runs inside the application for as long as it runs, so that a
// user without a scanner can try every scanner function. The simulated scanner keeps its
// memory in a file of the data folder between runs.
#include "scanner/serial_settings.h"
#include "scanner/sim/sim_memory.h"
#include "scanner/transport.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

namespace kyn::ui {

/// The device name that stands for the simulated scanner in the serial settings.
inline constexpr std::string_view kSimulatedDevice = "simulated-usc230e";
/// How the port choices name it.
inline constexpr std::string_view kSimulatedChoice = "Simulated USC230E";
/// Its memory in the data folder, shared with the command line's simulated scanner.
using scanner::sim::kSimulatedMemoryFile;

bool is_simulated(const scanner::SerialSettings& settings);

/// Makes a port on the thread that will use it; `wake` ends its waits early when set.
using PortFactory = std::function<std::unique_ptr<scanner::Port>(const std::atomic<bool>* wake)>;

class ScannerPorts {
public:
    /// The simulated scanner's memory is read from and saved to `sim_memory`.
    explicit ScannerPorts(std::filesystem::path sim_memory);
    ~ScannerPorts();
    ScannerPorts(const ScannerPorts&) = delete;
    ScannerPorts& operator=(const ScannerPorts&) = delete;

    /// Ports for `settings`: the simulated scanner or a serial port.
    PortFactory factory(const scanner::SerialSettings& settings) const;
    /// Serial ports, whatever the settings say (auto-detect).
    static PortFactory serial_factory();

    /// Runs `fn` on the simulated scanner while no command is being answered.
    void with_simulated(const std::function<void(scanner::sim::SimScanner&)>& fn) const;

    struct Simulated;

private:
    std::shared_ptr<Simulated> m_sim;
};

} // namespace kyn::ui
