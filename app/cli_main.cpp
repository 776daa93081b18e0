// kyn230e-cli: headless commands over system files, for a user's scripts.
//   kyn230e-cli info FILE.mem        what a system file holds
//   kyn230e-cli convert IN.mem OUT.mem   rewrites any accepted version as the current one
//   kyn230e-cli check FILE.mem [-o OUT.mem]   the data check of every group in use
//   kyn230e-cli profile FILE.pfl [--json]   the systems a profile lists
//   kyn230e-cli print FILE.mem [--group N | --all] -o OUT.pdf   the printed channel lists
//   kyn230e-cli read|send|delete|lockouts|info --port ...   the scanner commands (cli_scanner.cpp)
#include "core/edition.h"
#include "core/group_grid.h"
#include "core/profile_file.h"
#include "core/system_file.h"
#include "core/system_kind.h"
#include "core/text.h"
#include "core/work_file.h"
#include "editor/code_tables.h"
#include "editor/data_check.h"
#ifdef KYN_CLI_PRINT
#include "cli_print.h"
#endif

#include "cli_scanner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Exit statuses shared by the file commands; check and profile put their own meanings on top of
// them. kExitCannotWrite also covers a work area that could not be made.
constexpr int kExitUsage = 64;
constexpr int kExitBadInput = 2;
constexpr int kExitCannotWrite = 1;

// The print lines appear only when KYN_CLI_PRINT is defined. Both usage_error and --help print the
// scanner usage right after this text.
const char* const kUsage = "usage: kyn230e-cli info FILE.mem\n"
                           "       kyn230e-cli convert IN.mem OUT.mem\n"
                           "       kyn230e-cli check FILE.mem [-o OUT.mem]\n"
                           "       kyn230e-cli profile FILE.pfl [--json]\n"
#ifdef KYN_CLI_PRINT
                           "       kyn230e-cli print FILE.mem [--group N | --all] -o OUT.pdf\n"
#endif
                           "       kyn230e-cli --help | --version\n"
                           "\n"
                           "  info     prints the system's name, type, kind and the groups in use with\n"
                           "           their channel counts\n"
                           "  convert  reads a system file of any version this program accepts and\n"
                           "           writes it in the current version\n"
                           "  check    runs the data check on every group in use and prints each cell\n"
                           "           it changes; with -o writes the checked system to OUT.mem\n"
                           "  profile  prints each system the profile lists, in order, with its name,\n"
                           "           kind and channel count (or \"Not found: PATH\"), then the data\n"
                           "           folder; --json prints the same as JSON\n"
#ifdef KYN_CLI_PRINT
                           "  print    writes the channel list of group N, or of every group in use\n"
                           "           (the default), as the PDF OUT.pdf: the pages the desktop\n"
                           "           application prints; needs no display\n"
#endif
                           "\n"
                           "exit status: 0 done, 1 the output could not be written, 2 the input is\n"
                           "missing or not a system file, 64 bad usage; check: 0 nothing changed,\n"
                           "1 something changed, 2 the input is unreadable, 3 OUT.mem or the work\n"
                           "folder could not be written; profile: 2 also when a listed system is\n"
                           "missing or not a system file\n";

/// A private work area for the work file of the one system a command reads, removed
/// when the command ends.
class WorkArea {
public:
    // The folder name comes from a pattern in the system temporary folder, or in /tmp when that
    // folder cannot be found; mkdtemp replaces the six X's. When mkdtemp fails, m_path stays empty
    // and ok() is false, which read_input and profile report as status 1.
    WorkArea()
    {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "kyn230e-cli-XXXXXX").string();
        if (ec)
            pattern = "/tmp/kyn230e-cli-XXXXXX";
        // mkdtemp rewrites its argument in place, so the pattern is copied into a writable,
        // null-terminated buffer first.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data()))
            m_path = buf.data();
    }
    // Removes the folder and everything in it. The error_code overload keeps a failed removal from
    // throwing out of the destructor.
    ~WorkArea()
    {
        std::error_code ec;
        if (!m_path.empty())
            fs::remove_all(m_path, ec);
    }
    // Copying is deleted so that two objects never remove the same folder.
    WorkArea(const WorkArea&) = delete;
    WorkArea& operator=(const WorkArea&) = delete;

    bool ok() const { return !m_path.empty(); }
    // Every call gives the same path. That is how the read in read_input and the later
    // load_work_file in the same command meet at one file.
    fs::path work_file() const { return kyn::work_file_path(m_path, 1); }

private:
    // Empty when mkdtemp failed; the destructor then removes nothing.
    fs::path m_path;
};

// Any kind other than Trunked and Race prints as "conventional".
std::string kind_word(kyn::SystemKind kind)
{
    switch (kind) {
    case kyn::SystemKind::Trunked:
        return "trunked";
    case kyn::SystemKind::Race:
        return "race";
    default:
        return "conventional";
    }
}

// The text's leading number is used as an index into systype_table. Text that does not start with
// a number, or a number outside the table's size, gives "unknown" rather than reading past the
// table.
std::string type_name(const std::string& type_number)
{
    if (!kyn::starts_with_number(type_number))
        return "unknown";
    const int t = kyn::leading_int(type_number);
    if (t < 0 || t >= static_cast<int>(kyn::systype_table.size()))
        return "unknown";
    return std::string(kyn::systype_table[static_cast<std::size_t>(t)].long_name);
}

/// Reads a system file into a record and the work area; on failure prints why and
/// gives the exit status.
int read_input(const std::string& path, kyn::SystemRecord& system, const WorkArea& area)
{
    // Checked here so that every command reports a missing work area the same way, before any file
    // is read.
    if (!area.ok()) {
        std::cerr << "kyn230e-cli: cannot make a temporary work folder\n";
        return kExitCannotWrite;
    }
    // Fills the record and writes the work file. The callers later load that file into grids, or
    // copy its lines into an output file.
    const auto result = kyn::read_system_file(path, system, area.work_file());
    switch (result.status) {
    case kyn::ReadStatus::Ok:
        return 0;
    case kyn::ReadStatus::Missing:
        std::cerr << "Not found: " << path << "\n";
        return kExitBadInput;
    case kyn::ReadStatus::Refused:
        std::cerr << kyn::kNotCompatibleMessage << "\n";
        return kExitBadInput;
    case kyn::ReadStatus::WorkFileFailed:
        std::cerr << "kyn230e-cli: cannot write the work file " << area.work_file().string() << "\n";
        return kExitCannotWrite;
    }
    // Reached only for a status value the switch does not name; such a value counts as bad input.
    return kExitBadInput;
}

/// The channels of a group: its rows with column 1 filled.
int channel_count(const kyn::GroupGrid& grid)
{
    // Counts rows 1 to slots() whose column 1 is not empty, wherever they are. For example, with
    // rows 1, 2 and 7 filled out of 50, the count is 3; empty rows in between do not stop the
    // count.
    int channels = 0;
    for (int r = 1; r <= grid.slots(); ++r)
        if (!grid.cell(r, 1).empty())
            ++channels;
    return channels;
}

int info(const std::string& path)
{
    WorkArea area;
    auto system = std::make_unique<kyn::SystemRecord>();
    if (int status = read_input(path, *system, area))
        return status;
    // The grids are switched to the system's kind before the work file is loaded, the same order
    // that check, print and profile keep.
    const kyn::SystemKind kind = system->kind();
    auto grids = std::make_unique<kyn::EditorGrids>();
    grids->switch_kind(kind);
    const bool loaded = kyn::load_work_file(area.work_file(), *grids, *system);

    const auto& type = system->params[kyn::param::type];
    std::cout << "name: " << system->name() << "\n";
    std::cout << "type: " << type << " " << type_name(type) << "\n";
    std::cout << "kind: " << kyn::kind_number(kind) << " " << kind_word(kind) << "\n";
    // A work file that does not load still ends with status 0 after the three header lines. check
    // and print instead report it as not compatible.
    if (!loaded)
        return 0;
    // Groups run from 1 to group_count(kind). Only those whose tab is visible count as in use.
    for (int g = 1; g <= kyn::group_count(kind); ++g) {
        if (!grids->tab_visible(g))
            continue;
        const int channels = channel_count(grids->group(g));
        // The group name comes from the record's groups, indexed by the same 1-based g. Exactly 1
        // prints "channel"; 0 or more than 1 prints "channels".
        std::cout << "group " << g << ": "
                  << system->groups[static_cast<std::size_t>(g)][kyn::group_field::name] << " (" << channels
                  << (channels == 1 ? " channel" : " channels") << ")\n";
    }
    return 0;
}

int convert(const std::string& in, const std::string& out)
{
    WorkArea area;
    auto system = std::make_unique<kyn::SystemRecord>();
    if (int status = read_input(in, *system, area))
        return status;
    // An unreadable work file gives an empty list of lines instead of a failure, so the output is
    // then written from the record and no lines.
    const auto lines = kyn::read_lines(area.work_file()).value_or(std::vector<std::string> {});
    const auto result = kyn::write_system_file(out, *system, lines);
    if (!result) {
        std::cerr << "kyn230e-cli: cannot write " << out << ": " << result.message << "\n";
        return kExitCannotWrite;
    }
    return 0;
}

// check's own statuses. 0 (nothing changed) and 2 (unreadable input) are shared with the constants
// above.
constexpr int kCheckChanged = 1;
constexpr int kCheckCannotWrite = 3;

int check(const std::string& in, const std::string* out)
{
    WorkArea area;
    auto system = std::make_unique<kyn::SystemRecord>();
    if (int status = read_input(in, *system, area))
        return status == kExitBadInput ? kExitBadInput : kCheckCannotWrite;
    auto grids = std::make_unique<kyn::EditorGrids>();
    grids->switch_kind(system->kind());
    // Unlike info, a work file that does not load here is a failure: it is reported as not
    // compatible, with status 2.
    if (!kyn::load_work_file(area.work_file(), *grids, *system)) {
        std::cerr << kyn::kNotCompatibleMessage << "\n";
        return kExitBadInput;
    }
    // The leading number of the system's type goes to the check. With -o, the grids' work-file
    // lines are what is written, so the output holds the grids as they are after this call.
    const auto changes = kyn::check_groups_in_use(*grids, kyn::leading_int(system->params[kyn::param::type]));
    for (const auto& c : changes)
        std::cout << "group " << c.group << " line " << c.line << " column " << c.column << ": '"
                  << c.old_text << "' -> '" << c.new_text << "'\n";
    // The output is written even when nothing changed.
    if (out) {
        const auto result = kyn::write_system_file(*out, *system, kyn::work_file_lines(*grids));
        if (!result) {
            std::cerr << "kyn230e-cli: cannot write " << *out << ": " << result.message << "\n";
            return kCheckCannotWrite;
        }
    }
    // A write failure has already returned 3, so 3 outranks 1. A successful -o write with changes
    // still ends with 1.
    return changes.empty() ? 0 : kCheckChanged;
}

/// A JSON string: quotes, backslashes and control characters escaped.
std::string json_string(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        // The unsigned copy keeps bytes of 0x80 and above from comparing as negative and being
        // escaped. Those bytes pass through unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char buf[8];
            // The escape is six characters plus the terminating null, which fits the eight-byte
            // buffer.
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

/// One system a profile lists, as read from its file.
struct ListedSystem {
    std::string path;
    // Stays Missing until the read sets it. name and kind are filled in only when the read gives
    // Ok.
    kyn::ReadStatus status = kyn::ReadStatus::Missing;
    std::string name;
    kyn::SystemKind kind = kyn::SystemKind::Conventional;
    // The sum over every visible group of the system; it stays 0 when the work file does not load.
    int channels = 0;
};

int profile(const std::string& path, bool json)
{
    // The profile is read before any work area is made, so a missing profile fails without
    // touching the temporary folder.
    const auto read = kyn::read_profile_file(path);
    if (!read) {
        if (read.error_line == 0)
            std::cerr << "Not found: " << path << "\n";
        else
            std::cerr << "kyn230e-cli: " << path << ": " << read.error << "\n";
        return kExitBadInput;
    }
    WorkArea area;
    if (!area.ok()) {
        std::cerr << "kyn230e-cli: cannot make a temporary work folder\n";
        return kExitCannotWrite;
    }
    std::vector<ListedSystem> listed;
    // One set of grids and one work file serve every listed system in turn.
    auto grids = std::make_unique<kyn::EditorGrids>();
    bool all_found = true;
    for (const auto& file : read.contents.systems) {
        ListedSystem entry;
        entry.path = file;
        auto system = std::make_unique<kyn::SystemRecord>();
        entry.status = kyn::read_system_file(file, *system, area.work_file()).status;
        // A failed work file ends the whole command with status 1. Nothing gathered so far is
        // printed.
        if (entry.status == kyn::ReadStatus::WorkFileFailed) {
            std::cerr << "kyn230e-cli: cannot write the work file " << area.work_file().string() << "\n";
            return kExitCannotWrite;
        }
        if (entry.status == kyn::ReadStatus::Ok) {
            entry.name = system->name();
            entry.kind = system->kind();
            grids->switch_kind(entry.kind);
            // The cells are cleared so that one system's channels cannot be counted again for the
            // next system.
            grids->clear_cells();
            if (kyn::load_work_file(area.work_file(), *grids, *system))
                for (int g = 1; g <= kyn::group_count(entry.kind); ++g)
                    if (grids->tab_visible(g))
                        entry.channels += channel_count(grids->group(g));
        }
        // Any listed system that is missing or refused makes the final status 2, but every system
        // is still printed.
        all_found = all_found && entry.status == kyn::ReadStatus::Ok;
        listed.push_back(std::move(entry));
    }
    const auto& folder = read.contents.data_folder;
    if (json) {
        std::cout << "{\"profile\":" << json_string(path) << ",\"systems\":[";
        for (std::size_t i = 0; i < listed.size(); ++i) {
            const auto& e = listed[i];
            // The index is 1-based and counts every listed system, found or not, so it matches the
            // profile's order.
            std::cout << (i ? "," : "") << "{\"index\":" << i + 1 << ",\"path\":" << json_string(e.path);
            if (e.status == kyn::ReadStatus::Ok)
                std::cout << ",\"found\":true,\"name\":" << json_string(kyn::cp1252_to_utf8(e.name))
                          << ",\"kind\":" << json_string(kind_word(e.kind)) << ",\"channels\":" << e.channels;
            else
                std::cout << ",\"found\":false,\"error\":"
                          << json_string(e.status == kyn::ReadStatus::Missing ? "Not found"
                                                                              : kyn::kNotCompatibleMessage);
            std::cout << "}";
        }
        // data_folder is JSON null when the profile names no data folder.
        std::cout << "],\"data_folder\":" << (folder ? json_string(*folder) : "null") << "}\n";
    } else {
        for (std::size_t i = 0; i < listed.size(); ++i) {
            const auto& e = listed[i];
            // Refused systems print the not-compatible message followed by their path.
            if (e.status == kyn::ReadStatus::Missing)
                std::cout << "Not found: " << e.path << "\n";
            else if (e.status != kyn::ReadStatus::Ok)
                std::cout << kyn::kNotCompatibleMessage << ": " << e.path << "\n";
            else
                std::cout << "system " << i + 1 << ": " << e.name << " (" << kind_word(e.kind) << ", "
                          << e.channels << (e.channels == 1 ? " channel" : " channels") << ") " << e.path
                          << "\n";
        }
        std::cout << "data folder: " << folder.value_or("none") << "\n";
    }
    return all_found ? 0 : kExitBadInput;
}

#ifdef KYN_CLI_PRINT
/// print FILE.mem [--group N | --all] -o OUT.pdf
int print(const std::vector<std::string>& args)
{
    std::string in;
    std::string out;
    // 0 selects every group in use.
    int group = 0; // every group in use
    // The scan starts at 1 because args[0] is "print". Later options override earlier ones, so
    // "--group 3 --all" prints every group.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "-o" && i + 1 < args.size())
            out = args[++i];
        else if (args[i] == "--group" && i + 1 < args.size() && kyn::starts_with_number(args[i + 1]))
            group = std::max(kyn::leading_int(args[++i]), 1);
        else if (args[i] == "--all")
            group = 0;
        else if (in.empty() && args[i][0] != '-')
            in = args[i];
        else
            return -1;
    }
    if (in.empty() || out.empty())
        return -1;
    WorkArea area;
    auto system = std::make_unique<kyn::SystemRecord>();
    if (int status = read_input(in, *system, area))
        return status;
    auto grids = std::make_unique<kyn::EditorGrids>();
    grids->switch_kind(system->kind());
    if (!kyn::load_work_file(area.work_file(), *grids, *system)) {
        std::cerr << kyn::kNotCompatibleMessage << "\n";
        return kExitBadInput;
    }
    std::vector<int> groups;
    // A --group number beyond group_count, or a group whose tab is hidden, leaves the list empty,
    // which is reported below.
    for (int g = 1; g <= kyn::group_count(system->kind()); ++g)
        if (grids->tab_visible(g) && (group == 0 || g == group))
            groups.push_back(g);
    if (groups.empty()) {
        std::cerr << "kyn230e-cli: " << in << ": "
                  << (group ? "group " + std::to_string(group) + " is not in use" : std::string("no group in use"))
                  << "\n";
        return kExitBadInput;
    }
    // The exit status of print is that of print_groups_pdf: 0, or 1 when the PDF could not be
    // written.
    return print_groups_pdf(*system, *grids, groups, out);
}
#endif

int usage_error()
{
    // Both usage texts go to standard error here; --help prints them to standard output with
    // status 0.
    std::cerr << kUsage << kyn::cli::kScannerUsage;
    return kExitUsage;
}

} // namespace

int main(int argc, char** argv)
{
    // The program name is dropped, so args[0] is the command word.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return usage_error();
    const std::string& command = args[0];
    if (command == "--help" || command == "-h") {
        std::cout << kUsage << kyn::cli::kScannerUsage;
        return 0;
    }
    if (command == "--version") {
        std::cout << "kyn230e-cli " << kyn::edition::version << "\n";
        return 0;
    }
    // Scanner commands are tested first, so "info" with a --port argument goes to the scanner
    // rather than to the file info.
    if (kyn::cli::is_scanner_command(args)) {
        const int status = kyn::cli::scanner_command(args);
        // A scanner command's 64 becomes the full usage text on standard error, still with status
        // 64.
        return status == kExitUsage ? usage_error() : status;
    }
    // Each file command needs an exact word count. Any other shape falls through to the usage
    // error at the end.
    if (command == "info" && args.size() == 2)
        return info(args[1]);
    if (command == "convert" && args.size() == 3)
        return convert(args[1], args[2]);
    if (command == "check" && args.size() == 2)
        return check(args[1], nullptr);
    if (command == "check" && args.size() == 4 && args[2] == "-o")
        return check(args[1], &args[3]);
    if (command == "profile" && args.size() == 2)
        return profile(args[1], false);
    if (command == "profile" && args.size() == 3 && args[2] == "--json")
        return profile(args[1], true);
#ifdef KYN_CLI_PRINT
    // print parses its own words; a negative result means bad usage.
    if (command == "print") {
        const int status = print(args);
        return status < 0 ? usage_error() : status;
    }
#endif
    return usage_error();
}
