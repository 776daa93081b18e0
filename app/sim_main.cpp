// kyn230e-sim: the simulated USC230E served on a pseudo-terminal, so the application and
// the command line can be tried without a scanner.
//
//   kyn230e-sim --link PATH [--memory FILE] [--line-rate BAUD]
//
// PATH becomes a symbolic link to the pseudo-terminal; open it as the serial port. With
// --memory the scanner's memory, settings and lockout list are loaded from FILE at start
// and saved to it whenever the scanner leaves program mode ("EPG", "POF") after a change,
// and at exit. --line-rate makes every byte take as long as on a line at BAUD (8N1).
// SIGINT or SIGTERM stops it and removes the link.
#include "core/file_io.h"
#include "scanner/sim/pty_server.h"
#include "scanner/sim/sim_scanner.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

int usage()
{
    std::cerr << "usage: kyn230e-sim --link PATH [--memory FILE] [--line-rate BAUD]\n";
    return 2;
}

bool save_memory(kyn::scanner::sim::SimScanner& scanner, const std::filesystem::path& file)
{
    if (file.empty() || !scanner.changed())
        return true;
    if (!kyn::write_file_atomic(file, scanner.save())) {
        std::cerr << "kyn230e-sim: cannot write " << file << "\n";
        return false;
    }
    scanner.mark_saved();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::filesystem::path link;
    std::filesystem::path memory;
    int line_rate = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc)
            return usage();
        std::string value = argv[++i];
        if (arg == "--link")
            link = value;
        else if (arg == "--memory")
            memory = value;
        else if (arg == "--line-rate") {
            char* end = nullptr;
            long rate = std::strtol(value.c_str(), &end, 10);
            if (*end != '\0' || rate <= 0 || rate > 4000000)
                return usage();
            line_rate = static_cast<int>(rate);
        } else {
            return usage();
        }
    }
    if (link.empty())
        return usage();

    kyn::scanner::sim::SimScanner scanner;
    if (!memory.empty() && std::filesystem::exists(memory)) {
        auto text = kyn::read_file(memory);
        std::string error;
        if (!text || !scanner.load(*text, &error)) {
            std::cerr << "kyn230e-sim: " << memory.string() << ": " << (text ? error : "cannot read") << "\n";
            return 1;
        }
    }
    scanner.set_on_program_mode_left([&] { save_memory(scanner, memory); });

    // The serving thread must not take the stop signals: block them before it starts and
    // wait for them here.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    kyn::scanner::sim::PtyServer server(scanner, link, line_rate);
    std::string error;
    if (!server.start(&error)) {
        std::cerr << "kyn230e-sim: " << error << "\n";
        return 1;
    }
    std::cout << "kyn230e-sim: simulated USC230E listening on " << link.string() << " (" << server.device()
              << ")";
    if (line_rate)
        std::cout << " at " << line_rate << " baud";
    if (!memory.empty())
        std::cout << ", memory " << memory.string();
    std::cout << std::endl;

    int signal = 0;
    sigwait(&stop_signals, &signal);
    server.stop();
    bool saved = save_memory(scanner, memory);
    std::cout << "kyn230e-sim: stopped" << std::endl;
    return saved ? 0 : 1;
}
