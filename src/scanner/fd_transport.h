#pragma once
// A transport over a POSIX terminal device: a real serial port, a USB serial cable or a
// pseudo-terminal (such as the one the simulated scanner serves). Used by the command
// line, the end-to-end tests, and wherever no window library is at hand.
#include "core/interfaces.h"
#include "scanner/transport.h"

#include <atomic>

namespace kyn::scanner {

class FdTransport : public Port {
public:
    /// `clock` measures the read deadlines; it must be the clock the link uses. `wake`,
    /// when given, ends a read within 50 ms of being set (a cancelled session).
    explicit FdTransport(const Clock& clock, const std::atomic<bool>* wake = nullptr);
    FdTransport();
    ~FdTransport() override;
    FdTransport(const FdTransport&) = delete;
    FdTransport& operator=(const FdTransport&) = delete;

    /// Opens `device` (a path; a symbolic link is followed) in raw mode, 8N1, at `baud`
    /// (9600 .. 115200), takes an exclusive lock on it and drops stale input. A missing
    /// path or device is Missing, a device someone else holds is Busy.
    OpenStatus open(const std::string& device, int baud) override;
    void close() override;
    bool is_open() const override { return m_fd >= 0; }
    bool write(std::string_view bytes) override;
    std::string read(TimePoint deadline) override;
    void discard_input() override;

private:
    const Clock& m_clock;
    const std::atomic<bool>* m_wake = nullptr;
    int m_fd = -1;
};

} // namespace kyn::scanner
