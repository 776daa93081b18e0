/*
 * Runs the simulator program as a child process, passing the options as command-line arguments and
 * sending its output to a file. ready waits for the child to publish its link while watching for
 * an early exit. stop sends SIGTERM, waits up to three seconds, then sends SIGKILL, and reports
 * whether the child exited cleanly.
 */
#include "scanner/sim/sim_process.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

// Passing environ lets the child inherit this process's environment.
extern char** environ;

namespace kyn::scanner::sim {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

SimProcess::SimProcess(const SimProcessOptions& options)
    : m_link(options.link)
{
    const std::string program = options.program.string();
    std::vector<std::string> args { program, "--link", options.link.string() };
    if (!options.memory.empty())
        args.insert(args.end(), { "--memory", options.memory.string() });
    if (options.line_rate > 0)
        args.insert(args.end(), { "--line-rate", std::to_string(options.line_rate) });
    for (const auto& fault : options.faults)
        args.insert(args.end(), { "--fault", fault });
    std::vector<char*> argv;
    // argv points into the strings in args, so args must stay alive until posix_spawn has run.
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Descriptor 1 is opened on the output file, truncating it, and descriptor 2 is then made a
    // copy of it, so stdout and stderr share the file.
    posix_spawn_file_actions_addopen(&files, 1, options.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    // The simulator waits for SIGTERM: it must not inherit a mask that blocks it.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, term;
    sigemptyset(&none);
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &term);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // On a failed spawn m_pid becomes -1, which makes ready and stop return false at once.
    if (::posix_spawn(&m_pid, program.c_str(), &files, &attr, argv.data(), environ) != 0)
        m_pid = -1;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&files);
}

bool SimProcess::ready(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (m_pid > 0 && std::chrono::steady_clock::now() < deadline) {
        std::error_code ec;
        // exists follows the link, so a stale link to a device that is gone does not count as
        // ready.
        if (fs::is_symlink(fs::symlink_status(m_link, ec)) && fs::exists(m_link, ec))
            return true;
        int status = 0;
        // A child that exits before making its link is reaped here, and clearing the pid makes a
        // later stop do nothing.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
    return false;
}

bool SimProcess::stop()
{
    if (m_pid <= 0)
        return false;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    pid_t done = 0;
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    // The child is polled every 1 ms for up to three seconds before SIGKILL is sent.
    while ((done = ::waitpid(m_pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    if (done == 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &status, 0);
    }
    m_pid = -1;
    // Only a normal exit with status 0 gives true; a child that was killed, or a waitpid that
    // failed, gives false.
    return done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace kyn::scanner::sim
