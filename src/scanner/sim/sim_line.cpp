/*
 * Models each direction of the wire with a time at which it becomes free. Each host byte occupies
 * the wire after the one before it, and a CR hands the collected command to the scanner. The
 * reply's bytes are queued with arrival times that follow the scanner's delay and any earlier
 * reply still being sent. take_arrived and next_arrival drain that queue in time order.
 */
#include "scanner/sim/sim_line.h"

#include <algorithm>

namespace kyn::scanner::sim {

SimLine::SimLine(SimScanner& scanner, int line_rate)
    : m_scanner(scanner)
    , m_line_rate(line_rate)
{
}

std::chrono::steady_clock::duration SimLine::byte_time() const
{
    if (m_line_rate <= 0)
        return {};
    // 8N1: a start bit, eight data bits and a stop bit.
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(10.0 / m_line_rate));
}

void SimLine::host_write(std::string_view bytes, TimePoint t)
{
    const auto per_byte = byte_time();
    for (char c : bytes) {
        TimePoint across = std::max(t, m_to_scanner_free) + per_byte;
        m_to_scanner_free = across;
        // An LF still takes wire time but is dropped, so CR and CRLF end a command alike.
        if (c == '\n')
            continue;
        if (c != '\r') {
            m_command += c;
            continue;
        }
        Response response = m_scanner.handle(m_command);
        m_command.clear();
        // A reply starts after the command's last byte plus the scanner's delay, but never before
        // the previous reply has finished, which keeps m_out in time order.
        TimePoint sent = std::max(across + response.delay, m_to_host_free);
        for (char r : response.bytes) {
            sent += per_byte;
            m_out.emplace_back(sent, r);
        }
        m_to_host_free = sent;
    }
}

std::string SimLine::take_arrived(TimePoint t)
{
    std::string out;
    while (!m_out.empty() && m_out.front().first <= t) {
        out += m_out.front().second;
        m_out.pop_front();
    }
    return out;
}

std::optional<SimLine::TimePoint> SimLine::next_arrival() const
{
    if (m_out.empty())
        return std::nullopt;
    return m_out.front().first;
}

} // namespace kyn::scanner::sim
