/*
 * Finds the serial port and baud rate a scanner answers on. auto_detect first opens and closes
 * each candidate port at 9600 baud to record which ones are available, checking for cancellation
 * between ports. Then, inside one link session, it tries each available port at every rate of
 * kDetectRates, sending "MDL" twice and reading the reply. The first reply that
 * detect_reply_counts accepts ends the search and records the port and rate. Each rejected attempt
 * is logged with its rate and reply, and the last reply feeds the failure message.
 */
#include "scanner/auto_detect.h"

#include "core/edition.h"
#include "scanner/serial_settings.h"

#include <algorithm>

namespace kyn::scanner {
namespace {

constexpr int kProbeBaud = 9600;
constexpr double kModelWait = 0.2;

bool has(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

std::string device_of(const DetectPort& p)
{
    // A positive port number is turned into its device name; otherwise the entry's own device
    // string is used.
    return p.port > 0 ? port_device(p.port) : p.device;
}

/// A reply as one log line.
std::string one_line(std::string text)
{
    // Carriage returns become spaces, line feeds are dropped and trailing spaces trimmed, so
    // "BC246T\r\n" logs as "BC246T".
    std::replace(text.begin(), text.end(), '\r', ' ');
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

} // namespace

std::string DetectPort::label() const
{
    return port > 0 ? std::to_string(port) : device;
}

bool detect_reply_counts(int baud, std::string_view reply)
{
    // "BR330T" counts at any rate; the other two models count at every rate except 115200, so
    // "USC230" read at 115200 is rejected.
    if (has(reply, "BR330T"))
        return true;
    if (baud == 115200)
        return false;
    return (has(reply, "BC") && has(reply, "246T")) || (has(reply, "USC") && has(reply, "230"));
}

std::string detect_success_message()
{
    return std::string(edition::name) + " has succesfully detected your scanner!";
}

std::string detect_failure_message(std::string_view last_reply)
{
    return std::string(last_reply) + std::string(kNotDetected);
}

DetectResult auto_detect(Port& port, Link& link, const std::vector<DetectPort>& ports)
{
    DetectResult result;
    for (const DetectPort& p : ports) {
        if (link.cancelled()) {
            result.cancelled = true;
            return result;
        }
        // Opening here only tests availability: the port is closed at once, and `available` is
        // indexed in the same order as `ports`.
        const bool opened = static_cast<bool>(port.open(device_of(p), kProbeBaud));
        port.close();
        result.available.push_back(opened);
        result.log.push_back(
            "comport#" + p.label() + (opened ? " Status: Available" : " Status: Not Available"));
    }

    const SessionEnd end = run_session(link, [&] {
        for (std::size_t i = 0; i < ports.size() && !result.found; ++i) {
            if (!result.available[i])
                continue;
            const DetectPort& p = ports[i];
            result.log.push_back("comport: " + p.label());
            for (int baud : kDetectRates) {
                link.check_cancel();
                std::string reply;
                // A port that fails to open at this rate leaves the reply empty, which
                // detect_reply_counts never accepts.
                if (port.open(device_of(p), baud)) {
                    link.send("MDL");
                    link.wait_seconds(kModelWait);
                    link.send("MDL");
                    link.wait_seconds(kModelWait);
                    reply = one_line(link.read_all());
                    port.close();
                }
                result.last_reply = reply;
                if (detect_reply_counts(baud, reply)) {
                    result.found = true;
                    result.where = p;
                    result.baud = baud;
                    break;
                }
                result.log.push_back(std::to_string(baud) + ": " + reply);
            }
        }
    });
    // However the session ended, a port still open is closed before returning.
    if (port.is_open())
        port.close();
    result.cancelled = end == SessionEnd::Cancelled;
    return result;
}

} // namespace kyn::scanner
