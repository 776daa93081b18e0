/*
 * Reads and writes the scanner's system quick-key status, with one connect per call. Both calls go
 * through exchange, which connects, runs their steps in a session only when connected, always
 * disconnects, and then returns the result. A read asks "QSL" up to kStatusTries times until the
 * reply parses. A write repeats its command until it gets a complete reply with neither "ERR" nor
 * "NG". When every try fails, each step leaves status empty, shows its message and stops the
 * session.
 */
#include "scanner/quick_key_session.h"

#include "scanner/field_conversions.h"

namespace kyn::scanner {
namespace {

/// How often "QSL" is asked (or written) while the scanner's reply is broken or a refusal.
constexpr int kStatusTries = 3;

template <typename Steps>
QuickKeyStatusResult exchange(Port& port, const SerialSettings& settings, Link& link, Steps steps)
{
    QuickKeyStatusResult result;
    result.connect = connect_direct(port, settings, link);
    if (result.connect == DirectConnect::Connected)
        result.end = run_session(link, [&] { steps(result); });
    // Also after a connect cancelled or unanswered: "PRG" may have been taken.
    disconnect_direct(port, link);
    return result;
}

} // namespace

QuickKeyStatusResult read_quick_key_status(Port& port, const SerialSettings& settings, Link& link)
{
    return exchange(port, settings, link, [&](QuickKeyStatusResult& result) {
        for (int attempt = 1; attempt <= kStatusTries && !result.status; ++attempt) {
            const Reply reply = link.fixed("QSL", link.timing().settings_program_step);
            result.status = SystemQuickKeyStatus::from_reply(reply.text);
            if (!result.status)
                link.log("the status reply is not ten blocks of ten digits: " + reply.text);
        }
        if (!result.status) {
            link.message(std::string(kStatusNotRead));
            link.stop("the status was not read");
        }
    });
}

QuickKeyStatusResult send_quick_key_status(
    Port& port, const SerialSettings& settings, Link& link, const SystemQuickKeyStatus& status)
{
    return exchange(port, settings, link, [&](QuickKeyStatusResult& result) {
        const std::string command = "QSL," + conv::system_status_blocks(status.text());
        for (int attempt = 1; attempt <= kStatusTries; ++attempt) {
            const Reply reply = link.fixed(command, link.timing().status_query);
            // A reply that did not complete within status_query fails like a refusal, so the
            // status is written at most kStatusTries times.
            if (reply.complete && !reply.contains("ERR") && !reply.contains("NG")) {
                result.status = status;
                return;
            }
        }
        link.message(std::string(kStatusNotStored));
        link.stop("the status was not stored");
    });
}

} // namespace kyn::scanner
