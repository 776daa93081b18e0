/*
 * Builds the text shown when a serial device does not open or its scanner stays silent, and a
 * short label for a USB serial adapter. For a permission failure, the owning group of the device
 * is looked up through stat and the group database, so the advice names a group the user can join.
 */
#include "scanner/port_help.h"

#include <grp.h>
#include <sys/stat.h>

namespace kyn::scanner {

std::string device_group(const std::string& device)
{
    struct stat info { };
    // A device that cannot be stat'ed yields "", which port_failure_help treats like a root-owned
    // device.
    if (::stat(device.c_str(), &info) != 0)
        return {};
    const group* owner = ::getgrgid(info.st_gid);
    return owner && owner->gr_name ? std::string(owner->gr_name) : std::string();
}

std::string port_failure_help(const std::string& device, const OpenStatus& status)
{
    switch (status.error) {
    case OpenError::None:
        return {};
    case OpenError::Permission: {
        const std::string group = device_group(device);
        // Joining root is no remedy, so a device owned by root, or by a group that cannot be told,
        // gets the administrator text instead.
        if (group.empty() || group == "root")
            return "You have no permission to use " + device
                + ". Ask the administrator of this computer for read and write access to it.";
        return "You have no permission to use " + device + ": it belongs to the group \"" + group
            + "\". Join that group (sudo usermod -a -G " + group
            + " $USER), then log out and log in again for it to take effect.";
    }
    case OpenError::Busy:
        return device
            + " is in use by another program (or another window of this one). Close it and try again.";
    case OpenError::Missing:
        return device
            + " does not exist. Check that the cable is plugged in, or choose another port in the RS232 "
              "setup.";
    case OpenError::Other:
        break;
    }
    // Reached for Other: the status detail is added when there is one ("could not be opened:
    // detail."); otherwise the text ends with a full stop.
    return device + " could not be opened"
        + (status.detail.empty() ? std::string(".") : ": " + status.detail + ".");
}

std::string no_answer_help(const std::string& device, int baud)
{
    return "The scanner does not answer on " + device + ". Check the cable, that the scanner's baud rate is "
        + std::to_string(baud) + " as set here, and that the scanner is switched on.";
}

std::string adapter_text(const std::string& description, const std::string& maker, const std::string& serial)
{
    std::string out;
    // A part is skipped when empty or already contained in the text so far: "FT232R USB UART",
    // "FTDI", "A5" gives "FT232R USB UART, FTDI, serial A5".
    for (const std::string& part : { description, maker, serial.empty() ? serial : "serial " + serial }) {
        if (part.empty() || out.find(part) != std::string::npos)
            continue;
        out += (out.empty() ? "" : ", ") + part;
    }
    return out;
}

} // namespace kyn::scanner
