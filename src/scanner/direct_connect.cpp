#include "scanner/direct_connect.h"

namespace kyn::scanner {

DirectConnect connect_direct(Port& port, const SerialSettings& settings, Link& link)
{
    if (port.is_open())
        port.close();
    const OpenStatus open = port.open(device_of(settings), settings.baud);
    if (!open) {
        link.log(open.detail);
        link.message(std::string(kComportNotAvailable));
        return DirectConnect::PortFailed;
    }
    DirectConnect outcome = DirectConnect::Connected;
    const SessionEnd end = run_session(link, [&] {
        const Reply reply = link.enter_program_mode(link.timing().settings_program_step);
        if (reply.text.size() <= 1) {
            link.message(std::string(kScannerNotConnected));
            outcome = DirectConnect::NotConnected;
        }
    });
    if (end == SessionEnd::Cancelled)
        return DirectConnect::Cancelled;
    if (end == SessionEnd::Stopped)
        return DirectConnect::PortFailed;
    return outcome;
}

void disconnect_direct(Port& port, Link& link)
{
    if (!port.is_open())
        return;
    // A cancel ends the session, not the way out of program mode: "EPG" goes out on a link
    // that the cancel flag does not reach.
    Link closing(port, link.clock(), link.timing());
    run_session(closing, [&] { closing.leave_program_mode(closing.timing().settings_program_step); });
    port.close();
}

} // namespace kyn::scanner
