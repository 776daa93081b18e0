#pragma once
// The serial line between the host and the simulated scanner: commands are collected up
// to their CR and answered; the answer's bytes are given the times they arrive. With a
// line rate every byte takes as long as it would on the wire (10 bits a byte, 8N1) in
// both directions, so an exchange takes as long as on the real line.
#include "scanner/sim/sim_scanner.h"

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace kyn::scanner::sim {

class SimLine {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    /// `line_rate` in baud; 0 for a line that takes no time.
    explicit SimLine(SimScanner& scanner, int line_rate = 0);

    /// Bytes the host wrote at `t`. A command is answered once its last byte is across.
    void host_write(std::string_view bytes, TimePoint t);
    /// The scanner's bytes that have arrived at the host by `t`, removed from the line.
    std::string take_arrived(TimePoint t);
    /// When the next byte arrives; nothing when none is on its way.
    std::optional<TimePoint> next_arrival() const;

    SimScanner& scanner() { return m_scanner; }

private:
    std::chrono::steady_clock::duration byte_time() const;

    SimScanner& m_scanner;
    int m_line_rate;
    std::string m_command;
    TimePoint m_to_scanner_free {}; ///< when the host-to-scanner wire is free
    TimePoint m_to_host_free {}; ///< when the scanner-to-host wire is free
    std::deque<std::pair<TimePoint, char>> m_out;
};

} // namespace kyn::scanner::sim
