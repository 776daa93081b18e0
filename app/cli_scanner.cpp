/*
 * Runs the scanner commands: read, send, delete, lockouts, settings, and info with --port. Each
 * command first calls prepare, which parses its options, makes the data folder, picks serial
 * settings and opens a ScannerLine to a serial device or the simulated scanner. Work then goes
 * over the line's Link, either after connect reads the system list or through sessions that
 * connect by themselves. leave() ends program mode and closes the port before results go to
 * standard output. Ctrl+C sets g_cancel and g_wake, which the Link and the port see; each command
 * checks g_cancel after leaving and returns 130. Reporter carries progress and messages to
 * standard error.
 */
#include "cli_scanner.h"

#include "core/file_io.h"
#include "core/folders.h"
#include "core/text.h"
#include "scanner/connect_session.h"
#include "scanner/fd_transport.h"
#include "scanner/lockout_session.h"
#include "scanner/port_help.h"
#include "scanner/read_session.h"
#include "scanner/scanner_backup.h"
#include "scanner/scanner_files.h"
#include "scanner/scanner_settings_session.h"
#include "scanner/send_session.h"
#include "scanner/serial_settings.h"
#include "scanner/sim/sim_memory.h"
#include "scanner/sim/sim_transport.h"
#include "scanner/verify_send.h"
#include "settings_editor/quick_keys.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unistd.h>

namespace kyn::cli {

using namespace scanner;
namespace fs = std::filesystem;

// main prints this after its own usage text, for both --help and usage errors.
const char* const kScannerUsage
    = "\nscanner commands:\n"
      "       kyn230e-cli read [--systems NAME,...] --out DIR [--port DEVICE|sim] [--baud N]\n"
      "       kyn230e-cli send [--clear-first | --overwrite] [--qkeys] [--verify] [--no-backup]\n"
      "                        [--erase-trunked] [--port DEVICE|sim] [--baud N] FILE...\n"
      "       kyn230e-cli delete [--no-backup] [--port DEVICE|sim] [--baud N] NAME...\n"
      "       kyn230e-cli lockouts list | add FREQ... | remove FREQ... [--port DEVICE|sim] [--baud N]\n"
      "       kyn230e-cli settings read OUT.cg2 | send IN.cg2 [--port DEVICE|sim] [--baud N]\n"
      "       kyn230e-cli info --port DEVICE|sim [--baud N]\n"
      "\n"
      "  scanner commands talk to the scanner on DEVICE (a serial device such as\n"
      "  /dev/ttyUSB0, or a pseudo-terminal of kyn230e-sim) or, with \"sim\", to the\n"
      "  simulated scanner whose memory is sim-memory.txt in the data folder; without\n"
      "  --port, the port and baud rate of the RS232 setup are used\n"
      "  read     reads every system (or the named ones) into one system file each in\n"
      "           DIR, and DIR/scanner.pfl listing them in scanner order\n"
      "  send     sends the systems of the system files and profiles, in order;\n"
      "           --clear-first erases every scanner system first, --overwrite those\n"
      "           named like a system sent; what is erased is backed up first into\n"
      "           scanner-backups/YYYY-MM-DD_HHMMSS/ of the data folder (--no-backup:\n"
      "           not); a trunked system is only erased with --erase-trunked (its trunk\n"
      "           frequencies cannot be sent back), else it stays and the system of its\n"
      "           name is not sent; --qkeys sends the system quick-key status of the\n"
      "           last profile given; --verify reads the systems back and lists every\n"
      "           difference\n"
      "  delete   deletes the systems of those names, after a backup as for send\n"
      "  lockouts lists, adds to or removes from the global lockout frequencies\n"
      "  settings reads the scanner's settings into a .cg2 settings file, or sends one\n"
      "  info     model, firmware, memory used, and every system with its kind and\n"
      "           channel count\n"
      "  progress goes to standard error; Ctrl+C cancels and the scanner leaves\n"
      "  program mode\n"
      "\n"
      "exit status of the scanner commands: 0 done, 1 the scanner did not take or give\n"
      "everything (the message says what), 2 an input file or a name is missing or\n"
      "unreadable, 3 --verify found differences, 4 the port did not open or no\n"
      "scanner answered, 64 bad usage, 130 cancelled\n";

namespace {

// Statuses listed in the usage text above. kExitFailed also covers a missing home folder.
constexpr int kExitFailed = 1;
constexpr int kExitBadInput = 2;
constexpr int kExitDifferences = 3;
constexpr int kExitNoScanner = 4;
constexpr int kExitUsage = 64;
constexpr int kExitCancelled = 130;

/// Set by Ctrl+C: the session stops before its next command.
std::atomic<bool> g_cancel { false };
/// Ends the port's waits; cleared again for the "EPG" that follows a cancel.
std::atomic<bool> g_wake { false };

// Sets only the two flags. The Link and the port look at them and stop between commands or end
// their waits.
extern "C" void on_interrupt(int)
{
    g_cancel = true;
    g_wake = true;
}

void catch_interrupts()
{
    struct sigaction action { };
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND restores the default action after the first signal. SIGTERM gets the same
    // handling as SIGINT.
    action.sa_flags = SA_RESETHAND; // a second Ctrl+C ends the program at once
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

/// Progress and the status line on standard error, updating one line in place on a
/// terminal; the session's messages on lines of their own.
class Reporter : public LinkObserver {
public:
    // On a terminal, progress rewrites one line. Otherwise each distinct text gets a line of its
    // own.
    Reporter()
        : m_tty(::isatty(STDERR_FILENO) == 1)
    {
    }

    void progress(int done, int total, const std::string& text) override
    {
        // Reports with no total or no text are dropped.
        if (total <= 0 || text.empty())
            return;
        // The count is clamped to 0..total; for example, done 12 of total 10 shows (10/10). Off a
        // terminal the counts are left out, so a pipe gets one line per distinct text instead of
        // one per step.
        if (m_tty)
            show(
                text + " (" + std::to_string(std::clamp(done, 0, total)) + "/" + std::to_string(total) + ")");
        else
            show(text);
    }
    void status(const std::string& text) override
    {
        if (m_tty && !text.empty())
            show(text);
    }
    void message(const std::string& text) override { note(text); }

    /// A line of its own on standard error.
    void note(const std::string& text)
    {
        // The progress line is cleared first, so the message does not start in the middle of it.
        end_line();
        std::cerr << text << "\n";
    }
    /// Clears the progress line, before the results go to standard output.
    void end_line()
    {
        if (m_drawn)
            std::cerr << "\r\033[K" << std::flush;
        m_drawn = false;
    }

private:
    void show(const std::string& line)
    {
        // A line equal to the last one shown is not drawn again.
        if (line == m_last)
            return;
        m_last = line;
        if (m_tty) {
            std::cerr << "\r\033[K" << line << std::flush;
            m_drawn = true;
        } else {
            std::cerr << line << "\n";
        }
    }

    bool m_tty;
    bool m_drawn = false;
    std::string m_last;
};

/// The command line's words after the command: options and the rest.
struct Options {
    std::map<std::string, std::string> values; ///< "--port" and the like
    std::set<std::string> flags; ///< "--verify" and the like
    std::vector<std::string> words;
    std::string error; ///< "" when the words were understood

    bool has(const std::string& flag) const { return flags.count(flag) > 0; }
    std::optional<std::string> value(const std::string& name) const
    {
        const auto it = values.find(name);
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
};

// Words start at index 1 because args[0] is the command. Only arguments beginning with "--" are
// options, so "--" itself and single-dash words are kept as words. "--name=value" is split at the
// first "=". A flag given with "=" is not taken as a flag and fails unless the name is also
// valued. A valued option takes the next argument even if it starts with "--", and a repeated one
// keeps its last value. Parsing stops at the first error.
Options parse(const std::vector<std::string>& args, const std::set<std::string>& flags,
    const std::set<std::string>& valued)
{
    Options out;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string arg = args[i];
        if (arg.rfind("--", 0) != 0 || arg == "--") {
            out.words.push_back(arg);
            continue;
        }
        std::optional<std::string> value;
        if (const auto eq = arg.find('='); eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
        }
        if (flags.count(arg) && !value) {
            out.flags.insert(arg);
        } else if (valued.count(arg)) {
            if (!value && i + 1 >= args.size()) {
                out.error = arg + " needs a value";
                return out;
            }
            out.values[arg] = value ? *value : args[++i];
        } else {
            out.error = "unknown option " + args[i];
            return out;
        }
    }
    return out;
}

// Accepted by every scanner command; with_line_options adds them to each command's own set.
const std::set<std::string> kLineOptions { "--port", "--baud" };

std::set<std::string> with_line_options(std::set<std::string> valued)
{
    valued.insert(kLineOptions.begin(), kLineOptions.end());
    return valued;
}

/// The device "sim" names on the command line, and "simulated-usc230e" in the RS232 setup.
bool names_simulator(const std::string& device)
{
    return device == "sim" || device == "simulated-usc230e";
}

/// The line to the scanner: a serial device, or the simulated scanner with its memory
/// in the data folder. Leaving it ends program mode and closes the port.
class ScannerLine {
public:
    ScannerLine(SerialSettings settings, const fs::path& data, Reporter& reporter)
        : m_settings(std::move(settings))
        , m_reporter(reporter)
    {
        // For the simulator, memory is loaded from the data folder and saved each time the
        // simulated scanner leaves program mode, and again when the line is destroyed.
        if (names_simulator(m_settings.device)) {
            m_memory = data / std::string(sim::kSimulatedMemoryFile);
            m_sim = std::make_unique<sim::SimScanner>();
            sim::load_simulated_memory(*m_sim, m_memory);
            // The lambda keeps this. The line cannot be copied, so the pointer stays valid as long
            // as the simulator it is given to.
            m_sim->set_on_program_mode_left([this] { sim::save_simulated_memory(*m_sim, m_memory); });
            m_port = std::make_unique<sim::SimTransport>(*m_sim);
            // The simulated transport is closed right after it is made, so leave() sees no open
            // port until try_open or a session opens it.
            m_port->close();
        } else {
            // The serial transport gets g_wake so that Ctrl+C can end its waits.
            m_port = std::make_unique<FdTransport>(m_clock, &g_wake);
        }
        // timing() reads m_settings, which is declared before the body runs and so is already set.
        // The Link gets g_cancel and reports to the reporter.
        m_link = std::make_unique<Link>(*m_port, m_clock, timing(), &g_cancel, &reporter);
    }
    ~ScannerLine()
    {
        // A failed save is only noted; it does not change the exit status.
        if (m_sim && !sim::save_simulated_memory(*m_sim, m_memory))
            m_reporter.note("kyn230e-cli: cannot write " + m_memory.string());
    }
    ScannerLine(const ScannerLine&) = delete;
    ScannerLine& operator=(const ScannerLine&) = delete;

    Port& port() { return *m_port; }
    Link& link() { return *m_link; }
    const SerialSettings& settings() const { return m_settings; }
    std::string device() const
    {
        // Used in the help text shown when no scanner answers.
        return m_sim ? std::string("the simulated scanner") : device_of(m_settings);
    }

    /// Opens the port to see that it can be opened; false (the reason and its help shown)
    /// when it cannot. The sessions open it again themselves.
    bool try_open()
    {
        // On success the port stays open; leave() later closes it even when no session ran.
        const OpenStatus status = m_port->open(device_of(m_settings), m_settings.baud);
        if (status)
            return true;
        m_reporter.note(port_failure_help(device_of(m_settings), status));
        return false;
    }

    /// Program mode left and the port closed; after Ctrl+C with a link of its own whose
    /// waits the cancel no longer cuts short.
    void leave()
    {
        // Nothing to do when the port is already closed.
        if (!m_port->is_open())
            return;
        // After a cancel, the main Link would stop at once because g_cancel is set. So a separate
        // Link without the cancel flag or an observer sends the leave, with g_wake cleared so the
        // port waits for the answer.
        if (g_cancel) {
            g_wake = false;
            Link quiet(*m_port, m_clock, timing());
            run_session(quiet, [&] { quiet.leave_program_mode(); });
            m_reporter.note("Cancelled: the scanner left program mode.");
        } else {
            run_session(*m_link, [&] { m_link->leave_program_mode(); });
        }
        m_port->close();
    }

    // The Link's log lines are joined with CRLF and written by write_file_atomic.
    void write_log(const fs::path& file) const { write_file_atomic(file, join_crlf(m_link->log_lines())); }

private:
    /// The `readtimeout` setting lives in the window program's settings store: its default.
    LinkTiming timing() const { return link_timing(m_settings, "6"); }

    // m_link refers to m_port and m_clock and is declared after them, so it is destroyed before
    // them.
    SystemClock m_clock;
    SerialSettings m_settings;
    Reporter& m_reporter;
    fs::path m_memory;
    std::unique_ptr<sim::SimScanner> m_sim;
    std::unique_ptr<Port> m_port;
    std::unique_ptr<Link> m_link;
};

/// The edition's data folder, made when missing; "" when there is no home folder.
fs::path data_folder()
{
    // With no home folder, the empty path makes prepare fail with status 1.
    const fs::path home = xdg_data_home();
    if (home.empty())
        return {};
    const fs::path data = Folders::under(home, home).data;
    std::error_code ec;
    // A failure to create the folder is ignored here; later reads and writes in it report their
    // own errors.
    fs::create_directories(data, ec);
    return data;
}

/// The serial settings of --port and --baud, else of the RS232 setup; nothing (the
/// reason shown) for a baud rate the scanner does not have.
std::optional<SerialSettings> line_settings(const Options& options, const fs::path& data)
{
    // The RS232 setup file in the data folder gives the defaults. --port replaces the device;
    // otherwise an empty device is derived from the setup's port.
    SerialSettings settings = read_serial_settings(data / "com246.ini");
    if (const auto port = options.value("--port"))
        settings.device = *port;
    else if (settings.device.empty())
        settings.device = port_device(settings.port);
    if (const auto baud = options.value("--baud")) {
        // The rate must be in kBaudRates and read back exactly as typed after trimming. For
        // example, "19200abc" gives 19200, but num(19200) is not "19200abc", so it is refused;
        // text without a leading number gives 0, which is not in the list.
        const int rate = starts_with_number(*baud) ? leading_int(*baud) : 0;
        if (std::find(kBaudRates.begin(), kBaudRates.end(), rate) == kBaudRates.end()
            || num(rate) != trimmed(*baud)) {
            std::cerr << "kyn230e-cli: --baud takes 9600, 19200, 38400, 57600 or 115200\n";
            // prepare turns this into status 64.
            return std::nullopt;
        }
        settings.baud = rate;
    }
    return settings;
}

/// What a connect that did not end Connected means for the exit status (0 when it did).
int connect_status(const ConnectResult& result, ScannerLine& line, Reporter& reporter)
{
    // Maps each connect outcome to an exit status and shows help where the outcome needs it.
    switch (result.outcome) {
    case ConnectOutcome::Connected:
        return 0;
    case ConnectOutcome::PortFailed:
        reporter.note(port_failure_help(device_of(line.settings()), result.open));
        return kExitNoScanner;
    case ConnectOutcome::WrongModel:
    case ConnectOutcome::NoCommunication:
        // The no-answer help is shown for no communication, or for a wrong model with an empty
        // model reply. A wrong model that did answer gets no help here.
        if (trimmed(result.model).empty() || result.outcome == ConnectOutcome::NoCommunication)
            reporter.note(no_answer_help(line.device(), line.settings().baud));
        return kExitNoScanner;
    case ConnectOutcome::ListStopped:
        return kExitFailed;
    case ConnectOutcome::Cancelled:
        return kExitCancelled;
    }
    return kExitFailed;
}

/// The exit status of a session that connects by itself (lockouts, settings) when it did
/// not get past its connect or was cancelled; nothing when it ran.
std::optional<int> direct_session_status(
    DirectConnect connect, SessionEnd end, ScannerLine& line, Reporter& reporter)
{
    // PortFailed returns 4 with no note from this function.
    switch (connect) {
    case DirectConnect::Connected:
        break;
    case DirectConnect::PortFailed:
        return kExitNoScanner;
    case DirectConnect::NotConnected:
        reporter.note(no_answer_help(line.device(), line.settings().baud));
        return kExitNoScanner;
    case DirectConnect::Cancelled:
        return kExitCancelled;
    }
    // A cancel seen after connecting gives 130, whatever the session's own end says.
    if (g_cancel || end == SessionEnd::Cancelled)
        return kExitCancelled;
    return std::nullopt;
}

std::string kind_word(SystemKind kind)
{
    switch (kind) {
    case SystemKind::Trunked:
        return "trunked";
    case SystemKind::Race:
        return "race";
    default:
        return "conventional";
    }
}

// The extra comma flushes the last item. Items are trimmed and empty ones dropped, so " A, ,B,"
// gives A and B.
std::vector<std::string> comma_list(const std::string& text)
{
    std::vector<std::string> out;
    std::string item;
    for (char c : text + ",") {
        if (c != ',') {
            item += c;
            continue;
        }
        if (!trimmed(item).empty())
            out.push_back(trimmed(item));
        item.clear();
    }
    return out;
}

/// The scanner systems with these names (every one of each name), in scanner order;
/// nothing, with the names not found shown, when a name is not in the scanner.
std::optional<std::vector<ScannerSystem>> systems_named(
    const std::vector<ScannerSystem>& list, const std::vector<std::string>& names, Reporter& reporter)
{
    // Every name is checked before returning, so each missing name is shown, not just the first.
    bool all_found = true;
    for (const std::string& name : names)
        if (std::none_of(
                list.begin(), list.end(), [&](const ScannerSystem& s) { return trimmed(s.name) == name; })) {
            reporter.note("No system named \"" + name + "\" in the scanner.");
            all_found = false;
        }
    if (!all_found)
        return std::nullopt;
    std::vector<ScannerSystem> out;
    // Output follows the scanner's order, not the order of the names. Every system whose trimmed
    // name matches is taken, duplicates included. The names themselves are compared as given.
    for (const ScannerSystem& s : list)
        if (std::find(names.begin(), names.end(), trimmed(s.name)) != names.end())
            out.push_back(s);
    return out;
}

/// Everything a scanner command works with.
struct Command {
    Options options;
    fs::path data;
    // Declared before line, which holds a reference to it. Members are destroyed in reverse order,
    // so the line, and any note it makes while being destroyed, goes first.
    Reporter reporter;
    std::unique_ptr<ScannerLine> line;
};

/// Parses the words and opens the line; an exit status when it cannot.
std::optional<int> prepare(Command& c, const std::vector<std::string>& args,
    const std::set<std::string>& flags, const std::set<std::string>& valued)
{
    // The command's own flags and valued options, plus --port and --baud.
    c.options = parse(args, flags, with_line_options(valued));
    if (!c.options.error.empty()) {
        std::cerr << "kyn230e-cli: " << c.options.error << "\n";
        return kExitUsage;
    }
    // The data folder is needed even with --port, because the RS232 setup and the simulated memory
    // are read from it.
    c.data = data_folder();
    if (c.data.empty()) {
        std::cerr << "kyn230e-cli: no home folder for the data folder\n";
        return kExitFailed;
    }
    const auto settings = line_settings(c.options, c.data);
    if (!settings)
        return kExitUsage;
    c.line = std::make_unique<ScannerLine>(*settings, c.data, c.reporter);
    // Opening the port only proves it can be opened; failing here gives status 4 with the help
    // already shown.
    if (!c.line->try_open())
        return kExitNoScanner;
    return std::nullopt;
}

/// Connects and reads the scanner's system list; an exit status when that failed.
std::optional<int> connect(Command& c, ConnectResult& list)
{
    // Connects, reads the system list and maps any failure to an exit status.
    list = connect_scanner(c.line->port(), c.line->settings(), c.line->link());
    if (const int status = connect_status(list, *c.line, c.reporter)) {
        // The line is left on any failure, so program mode is ended and the port closed. A cancel
        // turns any failure into 130.
        c.line->leave();
        return g_cancel ? kExitCancelled : status;
    }
    return std::nullopt;
}

int info(const std::vector<std::string>& args)
{
    Command c;
    if (const auto status = prepare(c, args, {}, {}))
        return *status;
    if (!c.options.words.empty())
        return kExitUsage;
    ConnectResult list;
    if (const auto status = connect(c, list))
        return *status;
    ReadRequest request;
    request.systems = list.systems;
    // Every system is read, at its own position.
    for (const ScannerSystem& s : list.systems)
        request.positions.push_back(s.position);
    const ReadResult read = read_systems(c.line->link(), request);
    // Leaving comes before the results, so Ctrl+C cannot catch the scanner in program mode while
    // output is printed.
    c.line->leave();
    if (g_cancel)
        return kExitCancelled;
    c.reporter.end_line();
    std::cout << "model: " << reply_field(list.model, 1) << "\n";
    std::cout << "firmware: " << list.firmware.value_or("") << "\n";
    std::cout << "memory used: " << list.memory_percent << "%\n";
    std::cout << "systems: " << list.systems.size() << "\n";
    // A trunked system's records are counted as talk groups and any other kind's as channels.
    for (const ReadSystem& s : read.systems) {
        int records = 0;
        for (const ReadGroup& g : s.groups)
            records += g.scanner_records;
        const bool trunked = s.kind() == SystemKind::Trunked;
        std::cout << "  " << s.source.position << ". " << trimmed(s.source.name) << ": "
                  << kind_word(s.kind()) << " (" << s.source.type_text << "), " << s.groups.size()
                  << (s.groups.size() == 1 ? " group, " : " groups, ") << records
                  << (trunked ? (records == 1 ? " talk group" : " talk groups")
                              : (records == 1 ? " channel" : " channels"))
                  << "\n";
    }
    // 1 when the read did not finish or left any system out.
    return read.end == SessionEnd::Done && read.left_out.empty() ? 0 : kExitFailed;
}

int read(const std::vector<std::string>& args)
{
    Command c;
    if (const auto status = prepare(c, args, {}, { "--out", "--systems" }))
        return *status;
    const auto out = c.options.value("--out");
    if (!out || out->empty() || !c.options.words.empty()) {
        std::cerr << "kyn230e-cli: read needs --out DIR\n";
        return kExitUsage;
    }
    ConnectResult list;
    if (const auto status = connect(c, list))
        return *status;
    ReadRequest request;
    // The request gets the scanner's full list, while only the chosen systems' positions are read.
    request.systems = list.systems;
    const auto names = comma_list(c.options.value("--systems").value_or(""));
    const auto chosen
        = names.empty() ? std::optional(list.systems) : systems_named(list.systems, names, c.reporter);
    if (!chosen) {
        c.line->leave();
        return kExitBadInput;
    }
    for (const ScannerSystem& s : *chosen)
        request.positions.push_back(s.position);
    const ReadResult result = read_systems(c.line->link(), request);
    // The log is written before leaving, even when the read was cancelled or failed.
    c.line->write_log(c.data / "readdata.txt");
    c.line->leave();
    if (g_cancel)
        return kExitCancelled; // nothing written: a cancelled read is no read
    // The quick-key status comes from the connect reply; a reply that cannot be parsed gives the
    // default status.
    const auto status
        = SystemQuickKeyStatus::from_reply(list.quick_key_status).value_or(SystemQuickKeyStatus {});
    const SavedSystems saved = save_read_systems(*out, result.systems, status.text());
    c.reporter.end_line();
    // Files written are listed before the save's result is checked, so a partial save still shows
    // what was written.
    for (const fs::path& file : saved.files)
        std::cout << file.string() << "\n";
    if (!saved) {
        c.reporter.note("kyn230e-cli: cannot write " + saved.error);
        return kExitFailed;
    }
    // The profile path comes last, after every system file.
    std::cout << saved.profile.string() << "\n";
    return result.end == SessionEnd::Done && result.left_out.empty() ? 0 : kExitFailed;
}

int send(const std::vector<std::string>& args)
{
    Command c;
    if (const auto status = prepare(c, args,
            { "--clear-first", "--overwrite", "--qkeys", "--verify", "--no-backup", "--erase-trunked" }, {}))
        return *status;
    const Options& o = c.options;
    // The words are the files to send; --clear-first and --overwrite cannot be given together.
    if (o.words.empty() || (o.has("--clear-first") && o.has("--overwrite"))) {
        std::cerr << "kyn230e-cli: send takes one of --clear-first and --overwrite, and FILE...\n";
        return kExitUsage;
    }
    // The files are read before the scanner is touched, so a bad file fails with status 2 and no
    // connect.
    FileSnapshot files = snapshot_of_files(o.words);
    if (!files) {
        std::cerr << files.error << "\n";
        return kExitBadInput;
    }
    if (files.snapshot.systems.empty()) {
        std::cerr << kNoSystemsSelected << "\n";
        return kExitBadInput;
    }
    // --qkeys needs a quick-key status from one of the profiles given.
    if (o.has("--qkeys") && !files.quick_keys) {
        std::cerr << "kyn230e-cli: --qkeys sends the system quick-key status of a profile; no profile given "
                     "holds one\n";
        return kExitBadInput;
    }
    ConnectResult list;
    if (const auto status = connect(c, list))
        return *status;

    const ReplaceChoice choice = o.has("--clear-first") ? ReplaceChoice::ClearAll
        : o.has("--overwrite")                          ? ReplaceChoice::OverwriteSameName
                                                        : ReplaceChoice::Keep;
    SendSnapshot& snapshot = files.snapshot;
    Deletions deletions = deletions_before_send(choice, list.systems, snapshot);
    const bool erase_trunked = o.has("--erase-trunked");
    // Called for each trunked system about to be erased. With --erase-trunked the answer is
    // YesToAll; otherwise a note is shown and the answer is No, which the usage text says keeps
    // that system and skips the same-named one being sent.
    confirm_trunked_erase(deletions, snapshot, [&](const ScannerSystem& s) {
        if (erase_trunked)
            return Prompter::EachAnswer::YesToAll;
        c.reporter.note(trunked_erase_question(trimmed(s.name))
            + " No: it stays on the scanner and is not sent (--erase-trunked erases it).");
        return Prompter::EachAnswer::No;
    });
    // When every system was dropped, the command leaves and ends with 1.
    if (snapshot.systems.empty()) {
        c.reporter.note("Nothing left to send.");
        c.line->leave();
        return kExitFailed;
    }
    SendOptions options;
    options.delete_first = deletions.systems;
    if (!o.has("--no-backup"))
        options.backup_folder = backup_folder_for(c.data, std::chrono::system_clock::now());
    options.send_status = o.has("--qkeys");
    options.status = files.quick_keys.value_or("");

    const CheckedSend checked = send_checked(c.line->link(), snapshot, options, o.has("--verify"));
    const SendResult& result = checked.send;
    if (result.backup.done)
        c.reporter.note(result.backup.text());
    c.line->write_log(c.data / "senddata.txt");
    c.line->leave();
    if (g_cancel)
        return kExitCancelled;
    c.reporter.note("Send: " + result.status_text());
    // Statuses are checked in this order: an unfinished send or unsent systems 1, a verify that
    // could not check 1, differences 3, otherwise 0.
    if (result.end != SessionEnd::Done || !result.not_sent.empty())
        return kExitFailed;
    if (o.has("--verify") && !checked.verify.checked)
        return kExitFailed;
    if (!checked.verify.differences.empty())
        return kExitDifferences;
    if (checked.verifying)
        c.reporter.note("Checked: the scanner holds what was sent.");
    return 0;
}

int erase(const std::vector<std::string>& args)
{
    Command c;
    if (const auto status = prepare(c, args, { "--no-backup" }, {}))
        return *status;
    if (c.options.words.empty()) {
        std::cerr << "kyn230e-cli: delete needs the names of the systems to delete\n";
        return kExitUsage;
    }
    ConnectResult list;
    if (const auto status = connect(c, list))
        return *status;
    // The words must match whole trimmed scanner names. Any missing name leaves the line and gives
    // 2 before anything is deleted.
    const auto systems = systems_named(list.systems, c.options.words, c.reporter);
    if (!systems) {
        c.line->leave();
        return kExitBadInput;
    }
    // An empty path means no backup is made.
    const fs::path backup = c.options.has("--no-backup")
        ? fs::path()
        : backup_folder_for(c.data, std::chrono::system_clock::now());
    const DeleteResult result = delete_systems(c.line->link(), *systems, backup);
    c.line->leave();
    if (g_cancel)
        return kExitCancelled;
    if (result.backup.done)
        c.reporter.note(result.backup.text());
    c.reporter.end_line();
    // Deleted systems are matched by index and printed in scanner order.
    for (const ScannerSystem& s : *systems)
        if (std::find(result.deleted.begin(), result.deleted.end(), s.index) != result.deleted.end())
            std::cout << "deleted: " << trimmed(s.name) << "\n";
    if (result.end != SessionEnd::Done || !result.complete) {
        c.reporter.note("Not every system was deleted.");
        return kExitFailed;
    }
    return 0;
}

int lockouts(const std::vector<std::string>& args)
{
    Command c;
    if (const auto status = prepare(c, args, {}, {}))
        return *status;
    const auto& words = c.options.words;
    const std::string what = words.empty() ? std::string() : words[0];
    // list takes no further word; add and remove need at least one frequency.
    if (!(what == "list" && words.size() == 1)
        && !((what == "add" || what == "remove") && words.size() > 1)) {
        std::cerr << "kyn230e-cli: lockouts list | add FREQ... | remove FREQ...\n";
        return kExitUsage;
    }
    // The window's field takes digits, "-" and "." only; so does the command line.
    auto typed_frequency = [](const std::string& text) {
        // A frequency needs at least one digit and may contain only digits, '-' and '.'. So
        // "162.550" passes, while "-" and "1e6" do not; LockoutList::add can still refuse one that
        // passes.
        return std::any_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; })
            && std::all_of(text.begin(), text.end(),
                [](char ch) { return (ch >= '0' && ch <= '9') || ch == '-' || ch == '.'; });
    };
    LockoutList changes;
    for (std::size_t i = 1; i < words.size(); ++i)
        if (!typed_frequency(words[i]) || !changes.add(words[i])) {
            std::cerr << "kyn230e-cli: not a frequency: " << words[i] << "\n";
            c.line->leave();
            return kExitBadInput;
        }
    // Only remove marks the changes for removal; list and add leave that off.
    changes.set_remove_all(what == "remove");
    ScannerLine& line = *c.line;
    // Each of these sessions connects by itself through the port and settings, without the connect
    // above.
    const LockoutResult result = what == "list" ? read_lockouts(line.port(), line.settings(), line.link())
        : what == "add" ? add_lockouts(line.port(), line.settings(), line.link(), changes)
                        : send_lockouts(line.port(), line.settings(), line.link(), changes);
    line.leave();
    if (const auto status = direct_session_status(result.connect, result.end, line, c.reporter))
        return *status;
    LockoutList shown;
    // The scanner's codes are shown through the same list formatting, one frequency per line.
    shown.show_scanner_list(result.codes);
    c.reporter.end_line();
    for (const LockoutRow& row : shown.rows())
        std::cout << row.frequency << "\n";
    const bool all_taken = result.not_locked.empty() && result.not_unlocked.empty();
    // 1 when the session did not finish, or any frequency was not locked or unlocked.
    return result.end == SessionEnd::Done && result.complete && all_taken ? 0 : kExitFailed;
}

int settings(const std::vector<std::string>& args)
{
    Command c;
    if (const auto status = prepare(c, args, {}, {}))
        return *status;
    const auto& words = c.options.words;
    // Exactly "read FILE" or "send FILE".
    if (words.size() != 2 || (words[0] != "read" && words[0] != "send")) {
        std::cerr << "kyn230e-cli: settings read OUT.cg2 | send IN.cg2\n";
        return kExitUsage;
    }
    const bool reading = words[0] == "read";
    ScannerConfig config;
    // For send, the file is read before the scanner is touched. A message that comes with a config
    // is a note, not a failure.
    if (!reading) {
        const SettingsFileRead file = read_settings_file(words[1]);
        if (!file.config) {
            std::cerr << file.message << "\n";
            c.line->leave();
            return kExitBadInput;
        }
        if (!file.message.empty())
            c.reporter.note(file.message);
        config = *file.config;
    }
    ScannerLine& line = *c.line;
    const ScannerSettingsResult result = reading
        ? read_scanner_settings(line.port(), line.settings(), line.link())
        : send_scanner_settings(line.port(), line.settings(), line.link(), config);
    line.leave();
    if (const auto status = direct_session_status(result.connect, result.end, line, c.reporter))
        return *status;
    // The file is written only when reading finished with the scanner in program mode.
    if (reading && result.end == SessionEnd::Done && !result.not_in_program_mode) {
        // The written path is whatever settings_file_name returns for the word given, and that is
        // what is printed.
        const fs::path file = settings_file_name(words[1]);
        if (const WriteResult written = write_settings_file(file, result.config); !written) {
            c.reporter.note("kyn230e-cli: cannot write " + file.string() + ": " + written.message);
            return kExitFailed;
        }
        c.reporter.end_line();
        std::cout << file.string() << "\n";
    }
    // The status comes from result.ok() alone, for both read and send.
    return result.ok() ? 0 : kExitFailed;
}

} // namespace

bool is_scanner_command(const std::vector<std::string>& args)
{
    if (args.empty())
        return false;
    const std::string& word = args[0];
    if (word == "read" || word == "send" || word == "delete" || word == "lockouts" || word == "settings")
        return true;
    // info counts as a scanner command when any argument starts with "--port", "--port=DEVICE"
    // included. "info FILE.mem" stays a file command.
    return word == "info" && std::any_of(args.begin(), args.end(), [](const std::string& a) {
        return a.rfind("--port", 0) == 0;
    });
}

int scanner_command(const std::vector<std::string>& args)
{
    // Handlers are installed before any command runs, so Ctrl+C during connect is caught too.
    catch_interrupts();
    const std::string& word = args.at(0);
    if (word == "info")
        return info(args);
    if (word == "read")
        return read(args);
    if (word == "send")
        return send(args);
    if (word == "delete")
        return erase(args);
    if (word == "lockouts")
        return lockouts(args);
    if (word == "settings")
        return settings(args);
    // Only reached for a word is_scanner_command does not accept; main turns 64 into the usage
    // text.
    return kExitUsage;
}

} // namespace kyn::cli
