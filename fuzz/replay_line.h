#pragma once
// A serial line that plays back fuzzed bytes as the scanner's replies: the input is cut at
// each CR, and every command written takes the next piece as its reply. Once the input is
// used up the line stays silent, and a wait for a reply moves the clock to its deadline at
// once, so a session runs into its time-outs without waiting real seconds.
#include "scanner/sim/manual_clock.h"
#include "scanner/transport.h"

#include <string>
#include <string_view>
#include <utility>

namespace kyn::fuzz {

class ReplayLine : public scanner::Port {
public:
    ReplayLine(std::string_view data, scanner::sim::ManualClock& clock)
        : m_data(data)
        , m_clock(clock)
    {
    }
    scanner::OpenStatus open(const std::string&, int) override { return {}; }
    void close() override { }
    bool is_open() const override { return true; }
    bool write(std::string_view) override
    {
        const auto end = m_data.find('\r');
        const auto take = end == std::string_view::npos ? m_data.size() : end + 1;
        m_pending = std::string(m_data.substr(0, take));
        m_data.remove_prefix(take);
        return true;
    }
    std::string read(TimePoint deadline) override
    {
        if (!m_pending.empty())
            return std::exchange(m_pending, {});
        m_clock.advance_to(deadline);
        return {};
    }
    void discard_input() override { m_pending.clear(); }

private:
    std::string_view m_data;
    std::string m_pending;
    scanner::sim::ManualClock& m_clock;
};

} // namespace kyn::fuzz
