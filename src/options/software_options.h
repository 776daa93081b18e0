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
        set(SoftOption::FirmwareCheck, false);
    }
    explicit SoftwareOptions(const std::array<bool, kSoftOptions>& values)
        : m_values(values)
    {
    }

    bool operator[](SoftOption option) const { return by_number(soft_option_number(option)); }
    void set(SoftOption option, bool on) { set_by_number(soft_option_number(option), on); }

    /// Option i (0..100) for the code that walks every option; false outside that range.
    bool by_number(int i) const
    {
        return i >= 0 && i < kSoftOptions && m_values[static_cast<std::size_t>(i)];
    }
    void set_by_number(int i, bool on)
    {
        if (i >= 0 && i < kSoftOptions)
            m_values[static_cast<std::size_t>(i)] = on;
    }
    const std::array<bool, kSoftOptions>& values() const { return m_values; }

private:
    std::array<bool, kSoftOptions> m_values {};
};

} // namespace kyn
