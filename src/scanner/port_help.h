#pragma once
// What to tell a user whose serial port did not open or whose scanner does not answer:
// why, and what to do about it on this machine.
#include "scanner/transport.h"

#include <string>

namespace kyn::scanner {

/// The group that owns `device` ("dialout"), "" when it cannot be told.
std::string device_group(const std::string& device);

/// Why `device` did not open and how to fix it. A device without permission names the
/// group that owns it, how to join it, and that the user must log in again; a busy one
/// says it is in use; a missing one says to check the cable or choose another port.
std::string port_failure_help(const std::string& device, const OpenStatus& status);

/// A device that opened but where nothing answered: check the cable, the baud rate and
/// that the scanner is switched on.
std::string no_answer_help(const std::string& device, int baud);

/// How the RS232 setup names a USB serial adapter beside its device path: its
/// description, maker and serial number as the system reports them ("FT232R USB UART,
/// FTDI, serial A50285BI"); "" when the system reports none of them.
std::string adapter_text(const std::string& description, const std::string& maker, const std::string& serial);

} // namespace kyn::scanner
