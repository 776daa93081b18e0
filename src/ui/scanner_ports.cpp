/*
 * Hands each session a port factory: a serial port, or a port onto the one simulated scanner that
 * the settings' device name selects. A single Simulated object, held by shared pointer, is shared
 * by ScannerPorts and every port it makes; its mutex serializes each port call and each
 * with_simulated call. The scanner's memory is loaded from its file on first use and saved through
 * the program-mode-left hook.
 */
#include "ui/scanner_ports.h"

#include "scanner/sim/sim_memory.h"
#include "scanner/sim/sim_scanner.h"
#include "scanner/sim/sim_transport.h"
#include "ui/serial_port.h"

#include <algorithm>
#include <chrono>
#include <mutex>

namespace kyn::ui {

bool is_simulated(const scanner::SerialSettings& settings)
{
    return settings.device == kSimulatedDevice;
}

/// The simulated scanner: loaded from its file when first used, saved whenever it leaves
/// program mode after a change (as the scanner itself keeps its memory).
struct ScannerPorts::Simulated {
    explicit Simulated(std::filesystem::path file)
        : memory_file(std::move(file))
    {
    }

    scanner::sim::SimScanner& scanner()
    {
        // The first call loads the memory file and registers the save hook; later calls return the
        // same scanner untouched.
        if (!loaded) {
            loaded = true;
            load();
            sim.set_on_program_mode_left([this] { save(); });
        }
        return sim;
    }

    void load() { scanner::sim::load_simulated_memory(sim, memory_file); }
    void save() { scanner::sim::save_simulated_memory(sim, memory_file); }

    std::mutex mutex;
    std::filesystem::path memory_file;
    scanner::sim::SimScanner sim;
    bool loaded = false;
};

namespace {

/// A port to the simulated scanner. Every call holds the scanner's lock, and a read
/// waits in short slices so that a cancelled session ends at once.
class SimulatedPort : public scanner::Port {
public:
    SimulatedPort(std::shared_ptr<ScannerPorts::Simulated> sim, const std::atomic<bool>* wake)
        : m_sim(std::move(sim))
        , m_transport(locked_scanner())
        , m_wake(wake)
    {
        // The port starts closed, so a session must call open() before writing.
        m_transport.close();
    }

    scanner::OpenStatus open(const std::string& device, int baud) override
    {
        const std::lock_guard lock(m_sim->mutex);
        return m_transport.open(device, baud);
    }
    void close() override
    {
        const std::lock_guard lock(m_sim->mutex);
        m_transport.close();
    }
    bool is_open() const override { return m_transport.is_open(); }
    bool write(std::string_view bytes) override
    {
        const std::lock_guard lock(m_sim->mutex);
        return m_transport.write(bytes);
    }
    std::string read(TimePoint deadline) override
    {
        for (;;) {
            // Each wait lasts at most 50 ms. For a deadline 2 s away, about 40 slices run, and the
            // lock is released between them so other callers can reach the scanner.
            const TimePoint slice = std::min(deadline, std::chrono::steady_clock::now() + kSlice);
            std::string out;
            {
                const std::lock_guard lock(m_sim->mutex);
                out = m_transport.read(slice);
            }
            // Returns on any bytes, at the deadline, or once the wake flag is set, so a cancel
            // ends the wait within one slice.
            if (!out.empty() || slice >= deadline || (m_wake && m_wake->load()))
                return out;
        }
    }
    void discard_input() override
    {
        const std::lock_guard lock(m_sim->mutex);
        m_transport.discard_input();
    }

private:
    static constexpr std::chrono::milliseconds kSlice { 50 };

    // The lock covers only the lazy load in scanner(); the returned reference is used after the
    // lock is released.
    scanner::sim::SimScanner& locked_scanner()
    {
        const std::lock_guard lock(m_sim->mutex);
        return m_sim->scanner();
    }

    std::shared_ptr<ScannerPorts::Simulated> m_sim;
    scanner::sim::SimTransport m_transport;
    const std::atomic<bool>* m_wake;
};

} // namespace

ScannerPorts::ScannerPorts(std::filesystem::path sim_memory)
    : m_sim(std::make_shared<Simulated>(std::move(sim_memory)))
{
}

ScannerPorts::~ScannerPorts() = default;

PortFactory ScannerPorts::factory(const scanner::SerialSettings& settings) const
{
    if (!is_simulated(settings))
        return serial_factory();
    // The lambda copies the shared pointer, so each port keeps the simulated scanner alive on its
    // own.
    return [sim = m_sim](const std::atomic<bool>* wake) -> std::unique_ptr<scanner::Port> {
        return std::make_unique<SimulatedPort>(sim, wake);
    };
}

PortFactory ScannerPorts::serial_factory()
{
    return [](const std::atomic<bool>* wake) -> std::unique_ptr<scanner::Port> {
        return std::make_unique<QtSerialPort>(wake);
    };
}

void ScannerPorts::with_simulated(const std::function<void(scanner::sim::SimScanner&)>& fn) const
{
    // Taking the same mutex as the ports means `fn` never runs while a command is being answered.
    const std::lock_guard lock(m_sim->mutex);
    fn(m_sim->scanner());
}

} // namespace kyn::ui
