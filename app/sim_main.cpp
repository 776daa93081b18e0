// kyn230e-sim: the simulated USC230E served on a pseudo-terminal, so the application and
// the command line can be tried without a scanner.
//
//   kyn230e-sim --link PATH [--memory FILE] [--line-rate BAUD] [--fault KIND[:WORD[:SKIP[:TIMES]]]]...
//
// PATH becomes a symbolic link to the pseudo-terminal; open it as the serial port. With
// --memory the scanner's memory, settings and lockout list are loaded from FILE at start
// and saved to it whenever the scanner leaves program mode ("EPG", "POF") after a change,
// and at exit. --line-rate makes every byte take as long as on a line at BAUD (8N1).
// --fault switches a fault on for the commands whose word is WORD (every command when
// empty), after SKIP of them went through, for TIMES of them (every one when left out):
// KIND is no-reply, late (7 s late), cut, garbled, garbled-number, err, ng, full or
// altered (a written name is stored cut to half its length). SIGINT or SIGTERM stops it
// and removes the link.
#include "core/file_io.h"
#include "scanner/sim/pty_server.h"
#include "scanner/sim/sim_scanner.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

int usage()
{
    std::cerr << "usage: kyn230e-sim --link PATH [--memory FILE] [--line-rate BAUD]"
                 " [--fault KIND[:WORD[:SKIP[:TIMES]]]]...\n";
    return 2;
}

/// A fault as --fault gives it; nothing for a text that is not one.
std::optional<kyn::scanner::sim::Fault> parse_fault(const std::string& text)
{
    using kyn::scanner::sim::FaultKind;
    static const std::map<std::string, FaultKind> kKinds { { "no-reply", FaultKind::NoReply },
        { "late", FaultKind::Late }, { "cut", FaultKind::Cut }, { "garbled", FaultKind::Garbled },
        { "garbled-number", FaultKind::GarbledNumber }, { "err", FaultKind::Err }, { "ng", FaultKind::Ng },
        { "full", FaultKind::Full }, { "altered", FaultKind::Altered } };
    std::vector<std::string> parts { "" };
    for (char c : text) {
        if (c == ':')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    const auto kind = kKinds.find(parts[0]);
    if (kind == kKinds.end() || parts.size() > 4)
        return std::nullopt;
    kyn::scanner::sim::Fault fault;
    fault.kind = kind->second;
    fault.delay = std::chrono::milliseconds(7000);
    if (parts.size() > 1)
        fault.word = parts[1];
    for (std::size_t i = 2; i < parts.size(); ++i) {
        char* end = nullptr;
        const long n = std::strtol(parts[i].c_str(), &end, 10);
        if (parts[i].empty() || *end != '\0' || n < 0 || n > 1000000)
            return std::nullopt;
        (i == 2 ? fault.skip : fault.times) = static_cast<int>(n);
    }
    return fault;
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
    std::vector<kyn::scanner::sim::Fault> faults;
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
        } else if (arg == "--fault") {
            auto fault = parse_fault(value);
            if (!fault)
                return usage();
            faults.push_back(std::move(*fault));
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
    for (auto& fault : faults)
        scanner.add_fault(std::move(fault));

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
