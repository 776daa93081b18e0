#pragma once
// A clock that moves only when told: the in-process simulated scanner advances it while
// the link waits, so a test of a 6 s time-out takes no real time.
#include "core/interfaces.h"

#include <chrono>

namespace kyn::scanner::sim {

class ManualClock : public Clock {
public:
    using Steady = std::chrono::steady_clock;
    using Wall = std::chrono::system_clock;

    std::chrono::steady_clock::time_point now() const override { return m_now; }
    /// The time of day follows the monotonic time from the moment it was last set.
    std::chrono::system_clock::time_point wall_now() const override
    {
        return m_wall_at_set + std::chrono::duration_cast<Wall::duration>(m_now - m_now_at_set);
    }

    void advance(Steady::duration d) { m_now += d; }
    /// Moves to `t`; an earlier time leaves the clock where it is.
    void advance_to(Steady::time_point t)
    {
        if (t > m_now)
            m_now = t;
    }
    /// Sets the time of day of the present moment.
    void set_wall_time(Wall::time_point t)
    {
        m_wall_at_set = t;
        m_now_at_set = m_now;
    }

private:
    Steady::time_point m_now = Steady::time_point {} + std::chrono::hours(1);
    Steady::time_point m_now_at_set = m_now;
    Wall::time_point m_wall_at_set = Wall::time_point {} + std::chrono::hours(24 * 365 * 40);
};

} // namespace kyn::scanner::sim
