/*
 * Serves the link's reads and writes from a SimLine held by value, so no device or thread is
 * involved. Each write stamps the bytes with the current time, and each read collects what the
 * line says has arrived by now. Time comes from the ManualClock when one was given, else from the
 * system clock. With the manual clock, every wait moves that clock forward instead of sleeping, so
 * a timeout that would take seconds on a real line passes at once.
 */
#include "scanner/sim/sim_transport.h"

#include <thread>

namespace kyn::scanner::sim {

SimTransport::SimTransport(SimScanner& scanner, ManualClock& clock, int line_rate)
    : m_line(scanner, line_rate)
    , m_manual(&clock)
{
}

SimTransport::SimTransport(SimScanner& scanner, int line_rate)
    : m_line(scanner, line_rate)
{
}

const Clock& SimTransport::clock() const
{
    // The ManualClock pointer is set only by the first constructor, so its presence selects
    // simulated time for both `now` and `wait_until`.
    if (m_manual)
        return *m_manual;
    return m_system;
}

Transport::TimePoint SimTransport::now() const
{
    return clock().now();
}

void SimTransport::wait_until(TimePoint t)
{
    if (m_manual)
        m_manual->advance_to(t);
    else
        std::this_thread::sleep_until(t);
}

OpenStatus SimTransport::open(const std::string& device, int /*baud*/)
{
    m_device = device;
    // OpenStatus converts to true only when its error is None, so this branch runs only after
    // `fail_open` set a real error.
    if (!m_open_failure) {
        m_open = false;
        return m_open_failure;
    }
    m_open = true;
    return {};
}

bool SimTransport::write(std::string_view bytes)
{
    if (!m_open)
        return false;
    m_written += bytes;
    m_line.host_write(bytes, now());
    return true;
}

std::string SimTransport::read(TimePoint deadline)
{
    if (!m_open)
        return {};
    std::string out = m_line.take_arrived(now());
    if (!out.empty())
        return out;
    // When nothing has arrived yet, a reply due before the deadline is awaited exactly and handed
    // over. Otherwise the whole deadline is waited out and "" is returned, as the Transport
    // contract asks.
    auto next = m_line.next_arrival();
    if (next && *next <= deadline) {
        wait_until(*next);
        return m_line.take_arrived(now());
    }
    if (deadline > now())
        wait_until(deadline);
    return {};
}

void SimTransport::discard_input()
{
    m_line.take_arrived(now());
}

} // namespace kyn::scanner::sim
