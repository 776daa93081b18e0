#pragma once
// The software options: 101 on/off switches that steer how the editors react to keys
// and clicks. Read at start, edited by the Software Setup window, written at exit.
#include "core/settings.h"

#include <array>

namespace kyn {

class SoftwareOptions {
public:
    SoftwareOptions()
    {
        for (int i = 0; i < kSoftOptions; ++i)
            m_values[static_cast<std::size_t>(i)] = default_soft_option(i);
        m_values[18] = false;
    }
    explicit SoftwareOptions(const std::array<bool, kSoftOptions>& values)
        : m_values(values)
    {
    }

    /// Option i (0..100); false outside that range.
    bool operator[](int i) const { return i >= 0 && i < kSoftOptions && m_values[static_cast<std::size_t>(i)]; }
    void set(int i, bool on)
    {
        if (i >= 0 && i < kSoftOptions)
            m_values[static_cast<std::size_t>(i)] = on;
    }
    const std::array<bool, kSoftOptions>& values() const { return m_values; }

private:
    std::array<bool, kSoftOptions> m_values {};
};

} // namespace kyn
