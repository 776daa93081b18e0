// Replies come from a device on a cable: the connect, the system list and the read must
// survive any bytes the line brings, and end (every wait is bounded) without a crash.
// The input is cut at each CR into the replies to the commands in turn; once it is used
// up the line stays silent, so the sessions run into their time-outs and stop.
#include "core/folders.h"
#include "core/workspace.h"
#include "replay_line.h"
#include "scanner/connect_session.h"
#include "scanner/read_session.h"
#include "scanner/sim/manual_clock.h"

#include <cstdint>
#include <string_view>

using namespace kyn::scanner;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static kyn::Workspace ws(kyn::Folders::under("/nonexistent/data", "/nonexistent/docs"));
    sim::ManualClock clock;
    kyn::fuzz::ReplayLine line(std::string_view(reinterpret_cast<const char*>(data), size), clock);
    Link link(line, clock);
    const ConnectResult list = connect_scanner(line, SerialSettings {}, link);
    if (list.outcome != ConnectOutcome::Connected)
        return 0;
    const ReadMode mode = read_mode(true, true);
    read_systems(link, make_read_request(ws, mode, list.systems, {}));
    return 0;
}
