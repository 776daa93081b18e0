/*
 * Implements Port over a POSIX terminal file descriptor. open sets raw 8N1 at one of five rates on
 * a non-blocking descriptor held under an exclusive flock; write and read then loop around EAGAIN,
 * waiting with poll against deadlines taken from the injected clock. m_fd is -1 whenever the port
 * is closed and every operation checks it first; a failed open leaves it at -1, and a device error
 * or hangup seen in read closes it.
 */
#include "scanner/fd_transport.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

namespace kyn::scanner {
namespace {

const SystemClock& system_clock()
{
    // The default constructor binds the m_clock reference to this function-local static, so that
    // clock outlives every transport.
    static const SystemClock clock;
    return clock;
}

bool speed_of(int baud, speed_t& speed)
{
    // Only these five rates map to a termios speed; any other, such as 4800, makes open fail with
    // kPortSettingsCode.
    switch (baud) {
    case 9600:
        speed = B9600;
        return true;
    case 19200:
        speed = B19200;
        return true;
    case 38400:
        speed = B38400;
        return true;
    case 57600:
        speed = B57600;
        return true;
    case 115200:
        speed = B115200;
        return true;
    default:
        return false;
    }
}

OpenStatus failure(OpenError error, int code, const std::string& what, int err)
{
    // The detail reads as the device path, ": " and the strerror text of `err`.
    return { error, code, what + ": " + std::strerror(err) };
}

/// How long a read waits at a time before it looks at the wake flag again.
constexpr int kWakeSliceMs = 50;

/// Milliseconds from now until `deadline`, rounded up so a wait never ends early.
int poll_timeout(const Clock& clock, Transport::TimePoint deadline)
{
    auto left = deadline - clock.now();
    if (left <= std::chrono::steady_clock::duration::zero())
        return 0;
    // Rounding up turns 1.2 ms left into 2 ms; the cap keeps a far deadline within poll's int, and
    // 0 tells callers the deadline has passed.
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return ms > 60000 ? 60000 : static_cast<int>(ms);
}

} // namespace

// `wake` is only read, never owned, and must outlive the transport.
FdTransport::FdTransport(const Clock& clock, const std::atomic<bool>* wake)
    : m_clock(clock)
    , m_wake(wake)
{
}

FdTransport::FdTransport()
    : m_clock(system_clock())
{
}

FdTransport::~FdTransport()
{
    close();
}

OpenStatus FdTransport::open(const std::string& device, int baud)
{
    // Closing first releases any earlier descriptor and its lock before the new open.
    close();
    // O_NONBLOCK keeps every read and write from blocking, so all waiting goes through poll;
    // O_NOCTTY keeps the device from becoming the controlling terminal.
    int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        // errno is sorted so callers can tell a missing or busy device from other failures; each
        // later failure closes the descriptor before returning.
        if (err == ENOENT || err == ENXIO || err == ENODEV || err == ENOTDIR)
            return failure(OpenError::Missing, kPortMissingCode, device, err);
        if (err == EBUSY)
            return failure(OpenError::Busy, kPortBusyCode, device, err);
        if (err == EACCES || err == EPERM)
            return failure(OpenError::Permission, kPortFailedCode, device, err);
        return failure(OpenError::Other, kPortFailedCode, device, err);
    }
    // Two programs writing to one scanner would interleave their commands.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        ::close(fd);
        // EWOULDBLOCK means another descriptor already holds the lock, so the port is reported
        // Busy.
        if (err == EWOULDBLOCK)
            return failure(OpenError::Busy, kPortBusyCode, device, err);
        return failure(OpenError::Other, kPortFailedCode, device, err);
    }
    speed_t speed = B115200;
    termios tio {};
    if (!speed_of(baud, speed)) {
        ::close(fd);
        return { OpenError::Other, kPortSettingsCode,
            device + ": unsupported line rate " + std::to_string(baud) };
    }
    if (::tcgetattr(fd, &tio) != 0) {
        int err = errno;
        ::close(fd);
        return failure(OpenError::Other, kPortSettingsCode, device, err);
    }
    ::cfmakeraw(&tio);
    // Clears size, parity, two stop bits and hardware flow, then sets 8 data bits, ignores modem
    // lines and enables the receiver: 8N1 with no flow control.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    // Software flow control is off so every byte, XON and XOFF included, passes through as data.
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // With VMIN and VTIME both 0 a read returns at once with whatever is there, which the poll
    // loop in read relies on.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        int err = errno;
        ::close(fd);
        return failure(OpenError::Other, kPortSettingsCode, device, err);
    }
    ::tcflush(fd, TCIOFLUSH);
    // m_fd is set only after every step has succeeded.
    m_fd = fd;
    return {};
}

void FdTransport::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool FdTransport::write(std::string_view bytes)
{
    if (m_fd < 0)
        return false;
    // One 2 s budget covers the whole write; a partial write advances the view, and a full output
    // buffer waits in poll for the time left.
    auto deadline = m_clock.now() + std::chrono::seconds(2);
    while (!bytes.empty()) {
        auto n = ::write(m_fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd p { m_fd, POLLOUT, 0 };
            int timeout = poll_timeout(m_clock, deadline);
            // A passed deadline, a poll failure or a poll timeout returns false with part of the
            // bytes possibly unsent.
            if (timeout == 0 || ::poll(&p, 1, timeout) <= 0)
                return false;
            continue;
        }
        return false;
    }
    return true;
}

std::string FdTransport::read(TimePoint deadline)
{
    std::string out;
    if (m_fd < 0)
        return out;
    char buffer[4096];
    for (;;) {
        auto n = ::read(m_fd, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
            continue; // take everything already there
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN) {
            // The device went away (a cable pulled, the simulated scanner stopped).
            close();
            return out;
        }
        // Once bytes have come, read returns without waiting for more; only an empty read waits.
        if (!out.empty())
            return out;
        if (m_wake && m_wake->load())
            return out;
        int timeout = poll_timeout(m_clock, deadline);
        if (timeout == 0)
            return out;
        if (m_wake)
            timeout = std::min(timeout, kWakeSliceMs); // looks at the wake flag between slices
        pollfd p { m_fd, POLLIN, 0 };
        int r = ::poll(&p, 1, timeout);
        if (r < 0 && errno == EINTR)
            continue;
        // A poll error other than EINTR ends the read but leaves the port open.
        if (r < 0)
            return out;
        if (r == 0)
            continue; // a slice has passed: the wake flag and the deadline again
        // A hangup or error with no data waiting closes the port; with POLLIN also set the loop
        // reads first.
        if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) && !(p.revents & POLLIN)) {
            close();
            return out;
        }
    }
}

void FdTransport::discard_input()
{
    if (m_fd < 0)
        return;
    ::tcflush(m_fd, TCIFLUSH);
    char buffer[4096];
    while (::read(m_fd, buffer, sizeof buffer) > 0) { }
}

} // namespace kyn::scanner
