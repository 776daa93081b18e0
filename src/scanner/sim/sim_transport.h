#pragma once
// The simulated scanner as a transport in the same process: no device, no thread. With
// a ManualClock the link's waits move the clock instead of sleeping, so domain tests of
// time-outs run in no time; with the real clock it behaves as a line would.
#include "core/interfaces.h"
#include "scanner/sim/manual_clock.h"
#include "scanner/sim/sim_line.h"
#include "scanner/transport.h"

#include <string>

namespace kyn::scanner::sim {

class SimTransport : public Port {
public:
    /// In simulated time on `clock`.
    SimTransport(SimScanner& scanner, ManualClock& clock, int line_rate = 0);
    /// In real time.
    explicit SimTransport(SimScanner& scanner, int line_rate = 0);

    /// Opens unless a failure was set with `fail_open`; the device name is kept.
    OpenStatus open(const std::string& device, int baud) override;
    void close() override { m_open = false; }
    bool is_open() const override { return m_open; }
    bool write(std::string_view bytes) override;
    std::string read(TimePoint deadline) override;
    void discard_input() override;

    /// Every later `open` fails with `status` (OpenError::None opens again).
    void fail_open(OpenStatus status) { m_open_failure = std::move(status); }
    /// The clock the link must measure with.
    const Clock& clock() const;
    /// Everything the host has written, in order.
    const std::string& written() const { return m_written; }
    const std::string& device() const { return m_device; }

private:
    TimePoint now() const;
    void wait_until(TimePoint t);

    SimLine m_line;
    ManualClock* m_manual = nullptr;
    SystemClock m_system;
    bool m_open = true;
    OpenStatus m_open_failure;
    std::string m_written;
    std::string m_device;
};

} // namespace kyn::scanner::sim
