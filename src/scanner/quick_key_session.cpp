#include "scanner/quick_key_session.h"

#include "scanner/field_conversions.h"

namespace kyn::scanner {
namespace {

template <typename Steps>
QuickKeyStatusResult exchange(Port& port, const SerialSettings& settings, Link& link, Steps steps)
{
    QuickKeyStatusResult result;
    result.connect = connect_direct(port, settings, link);
    if (result.connect != DirectConnect::Connected)
        return result;
    result.end = run_session(link, [&] { steps(result); });
    disconnect_direct(port, link);
    return result;
}

} // namespace

QuickKeyStatusResult read_quick_key_status(Port& port, const SerialSettings& settings, Link& link)
{
    return exchange(port, settings, link, [&](QuickKeyStatusResult& result) {
        const Reply reply = link.fixed("QSL", link.timing().settings_program_step);
        result.status = SystemQuickKeyStatus::from_reply(reply.text);
        if (!result.status)
            link.log("the status reply is not ten blocks of ten digits: " + reply.text);
    });
}

QuickKeyStatusResult send_quick_key_status(
    Port& port, const SerialSettings& settings, Link& link, const SystemQuickKeyStatus& status)
{
    return exchange(port, settings, link, [&](QuickKeyStatusResult& result) {
        link.fixed("QSL," + conv::system_status_blocks(status.text()), link.timing().status_query);
        result.status = status;
    });
}

} // namespace kyn::scanner
