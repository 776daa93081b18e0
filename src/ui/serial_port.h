#pragma once
// The scanner's serial line over QSerialPort, used in blocking mode: every wait is a
// waitForReadyRead with the deadline, so it needs no event loop and runs on the worker
// thread of a scanner session. The QSerialPort is made by `open` on the calling thread
// and must be used and closed on that thread only.
#include "scanner/transport.h"

#include <QString>

#include <atomic>
#include <memory>
#include <vector>

class QSerialPort;

namespace kyn::ui {

class QtSerialPort : public scanner::Port {
public:
    /// `wake`, when given, ends a read early once it is set (a session being cancelled
    /// should not sit out the scanner's five-second watchdog).
    explicit QtSerialPort(const std::atomic<bool>* wake = nullptr);
    ~QtSerialPort() override;
    QtSerialPort(const QtSerialPort&) = delete;
    QtSerialPort& operator=(const QtSerialPort&) = delete;

    /// Opens `device` (a path, or a name under /dev) at `baud`, 8N1, no flow control. A
    /// device that is not there is Missing; one another program (or another window) has
    /// locked is Busy.
    scanner::OpenStatus open(const std::string& device, int baud) override;
    void close() override;
    bool is_open() const override;
    bool write(std::string_view bytes) override;
    std::string read(TimePoint deadline) override;
    void discard_input() override;

private:
    std::string take_buffered();

    std::unique_ptr<QSerialPort> m_port;
    const std::atomic<bool>* m_wake;
};

/// The machine's serial devices as the system lists them ("/dev/ttyUSB0"), sorted.
/// Pseudo-terminals are never listed: a device path can always be typed.
std::vector<QString> serial_devices();

/// What the system tells of a serial device: a USB adapter's description, maker and
/// serial number ("" for a device it tells nothing of).
QString serial_device_description(const QString& device);

/// Whether `device` opens (and closes it again at once): the probe of the setup window.
bool serial_device_opens(const std::string& device);

} // namespace kyn::ui
