// Replies come from a device on a cable: the connect, the system list and the read must
// survive any bytes the line brings, and end (every wait is bounded) without a crash.
// The input is cut at each CR into the replies to the commands in turn; once it is used
// up the line stays silent, so the sessions run into their time-outs and stop.
#include "core/folders.h"
#include "core/workspace.h"
#include "scanner/connect_session.h"
#include "scanner/read_session.h"
#include "scanner/sim/manual_clock.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace {

using namespace kyn::scanner;

class ReplayLine : public Port {
public:
    ReplayLine(std::string_view data, sim::ManualClock& clock)
        : m_data(data)
        , m_clock(clock)
    {
    }
    OpenStatus open(const std::string&, int) override { return {}; }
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
    sim::ManualClock& m_clock;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static kyn::Workspace ws(kyn::Folders::under("/nonexistent/data", "/nonexistent/docs"));
    sim::ManualClock clock;
    ReplayLine line(std::string_view(reinterpret_cast<const char*>(data), size), clock);
    Link link(line, clock);
    const ConnectResult list = connect_scanner(line, SerialSettings {}, link);
    if (list.outcome != ConnectOutcome::Connected)
        return 0;
    const ReadMode mode = read_mode(true, true);
    read_systems(link, make_read_request(ws, mode, list.systems, {}));
    return 0;
}
