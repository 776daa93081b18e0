/*
 * Serves a SimLine on the master side of a pseudo-terminal from a background thread and publishes
 * the slave device through a symbolic link. start opens the terminal and a wake pipe, makes the
 * link, then launches serve. stop raises m_stop, writes one byte to the pipe, joins the thread,
 * removes the link and closes every descriptor. m_mutex keeps the serving thread's use of the line
 * apart from with_scanner callers on other threads.
 */
#include "scanner/sim/pty_server.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace kyn::scanner::sim {
namespace {

void close_fd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    // Resetting to -1 makes a second close of the same descriptor a no-op, as when stop runs again
    // from the destructor.
    fd = -1;
}

} // namespace

PtyServer::PtyServer(SimScanner& scanner, std::filesystem::path link, int line_rate)
    : m_line(scanner, line_rate)
    , m_link(std::move(link))
{
}

PtyServer::~PtyServer()
{
    stop();
}

bool PtyServer::start(std::string* error)
{
    // Every failure path closes whatever was already opened, so a failed start leaves no
    // descriptors behind.
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        close_fd(m_master);
        close_fd(m_slave);
        close_fd(m_wake[0]);
        close_fd(m_wake[1]);
        return false;
    };
    if (m_thread.joinable())
        return fail("already serving");

    termios tio {};
    ::cfmakeraw(&tio);
    // Raw mode passes bytes through unchanged, with no echo or line editing; CLOCAL ignores modem
    // lines and CREAD enables the receiver.
    tio.c_cflag |= CLOCAL | CREAD;
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, &tio, nullptr) != 0)
        return fail(std::string("openpty: ") + std::strerror(errno));
    // The server keeps its own slave descriptor open, so the master never sees a hang-up
    // between two programs using the link.
    m_device = name;
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    // The read end is polled together with the master so that stop can end a ppoll that has no
    // time-out.
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return fail(std::string("pipe: ") + std::strerror(errno));

    std::error_code ec;
    // symlink_status judges the path itself rather than its target, so a dangling link left from
    // an earlier run is still replaced.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(m_link, ec)))
        std::filesystem::remove(m_link, ec);
    else if (std::filesystem::exists(std::filesystem::symlink_status(m_link, ec)))
        return fail(m_link.string() + " exists and is not a link");
    std::filesystem::create_symlink(m_device, m_link, ec);
    if (ec)
        return fail(m_link.string() + ": " + ec.message());

    // Clearing the flag before the thread starts lets a server that was stopped be started again.
    m_stop = false;
    m_thread = std::thread([this] { serve(); });
    return true;
}

void PtyServer::stop()
{
    if (m_thread.joinable()) {
        m_stop = true;
        char c = 1;
        // One byte is enough to wake the poll, so the write's result is not needed.
        [[maybe_unused]] auto n = ::write(m_wake[1], &c, 1);
        m_thread.join();
    }
    std::error_code ec;
    // The link is removed only while it still points at this server's device, so a link that
    // another server made at the same path stays.
    if (!m_device.empty() && std::filesystem::is_symlink(std::filesystem::symlink_status(m_link, ec))
        && std::filesystem::read_symlink(m_link, ec) == m_device)
        std::filesystem::remove(m_link, ec);
    close_fd(m_master);
    close_fd(m_slave);
    close_fd(m_wake[0]);
    close_fd(m_wake[1]);
}

void PtyServer::with_scanner(const std::function<void(SimScanner&)>& fn)
{
    std::lock_guard lock(m_mutex);
    fn(m_line.scanner());
}

void PtyServer::serve()
{
    using Clock = std::chrono::steady_clock;
    std::string out;
    char buffer[4096];
    while (!m_stop) {
        std::optional<Clock::time_point> next;
        {
            std::lock_guard lock(m_mutex);
            // out holds reply bytes that the master has not yet accepted; next is when the
            // following byte is due, which sets how long to sleep.
            out += m_line.take_arrived(Clock::now());
            next = m_line.next_arrival();
        }
        while (!out.empty()) {
            auto n = ::write(m_master, out.data(), out.size());
            if (n <= 0)
                break; // the terminal's buffer is full: try again when it has room
            out.erase(0, static_cast<std::size_t>(n));
        }

        timespec wait {};
        timespec* timeout = nullptr; // no bytes on their way: sleep until input or stop
        // While output is pending, the loop wakes every 5 ms and also polls for POLLOUT, retrying
        // the write when the terminal has room.
        if (!out.empty()) {
            wait.tv_nsec = 5'000'000;
            timeout = &wait;
        } else if (next) {
            auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(*next - Clock::now()).count();
            // A due time already past gives a zero wait, so the byte is taken on the next pass.
            left = left < 0 ? 0 : left;
            wait.tv_sec = static_cast<time_t>(left / 1'000'000'000);
            wait.tv_nsec = static_cast<long>(left % 1'000'000'000);
            timeout = &wait;
        }
        pollfd fds[2] = { { m_master, static_cast<short>(POLLIN | (out.empty() ? 0 : POLLOUT)), 0 },
            { m_wake[0], POLLIN, 0 } };
        int r = ::ppoll(fds, 2, timeout, nullptr);
        // A signal interrupting ppoll (EINTR) just repeats the loop.
        if (r < 0 && errno != EINTR)
            break;
        if (fds[1].revents & POLLIN)
            break;
        if (fds[0].revents & POLLIN) {
            auto n = ::read(m_master, buffer, sizeof buffer);
            if (n > 0) {
                std::lock_guard lock(m_mutex);
                // Host bytes carry the time they were read; any reply they complete is queued in
                // the line with its own arrival times.
                m_line.host_write(std::string_view(buffer, static_cast<std::size_t>(n)), Clock::now());
            }
        }
    }
}

} // namespace kyn::scanner::sim
