// kyn230e-cli: headless commands over system files, for a user's scripts.
//   kyn230e-cli info FILE.mem        what a system file holds
//   kyn230e-cli convert IN.mem OUT.mem   rewrites any accepted version as the current one
//   kyn230e-cli check FILE.mem [-o OUT.mem]   the data check of every group in use
#include "core/edition.h"
#include "core/system_file.h"
#include "core/system_kind.h"
#include "core/text.h"
#include "core/work_file.h"
#include "editor/code_tables.h"
#include "editor/data_check.h"
#include "editor/group_grid.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kExitUsage = 64;
constexpr int kExitBadInput = 2;
constexpr int kExitCannotWrite = 1;

const char* const kUsage = "usage: kyn230e-cli info FILE.mem\n"
                           "       kyn230e-cli convert IN.mem OUT.mem\n"
                           "       kyn230e-cli check FILE.mem [-o OUT.mem]\n"
                           "       kyn230e-cli --help | --version\n"
                           "\n"
                           "  info     prints the system's name, type, kind and the groups in use with\n"
                           "           their channel counts\n"
                           "  convert  reads a system file of any version this program accepts and\n"
                           "           writes it in the current version\n"
                           "  check    runs the data check on every group in use and prints each cell\n"
                           "           it changes; with -o writes the checked system to OUT.mem\n"
                           "\n"
                           "exit status: 0 done, 1 the output could not be written, 2 the input is\n"
                           "missing or not a system file, 64 bad usage; check: 0 nothing changed,\n"
                           "1 something changed, 2 the input is unreadable, 3 OUT.mem or the work\n"
                           "folder could not be written\n";

/// A private work area for the work file of the one system a command reads, removed
/// when the command ends.
class WorkArea {
public:
    WorkArea()
    {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "kyn230e-cli-XXXXXX").string();
        if (ec)
            pattern = "/tmp/kyn230e-cli-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data()))
            m_path = buf.data();
    }
    ~WorkArea()
    {
        std::error_code ec;
        if (!m_path.empty())
            fs::remove_all(m_path, ec);
    }
    WorkArea(const WorkArea&) = delete;
    WorkArea& operator=(const WorkArea&) = delete;

    bool ok() const { return !m_path.empty(); }
    fs::path work_file() const { return kyn::work_file_path(m_path, 1); }

private:
    fs::path m_path;
};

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
    if (!area.ok()) {
        std::cerr << "kyn230e-cli: cannot make a temporary work folder\n";
        return kExitCannotWrite;
    }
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
    return kExitBadInput;
}

int info(const std::string& path)
{
    WorkArea area;
    auto system = std::make_unique<kyn::SystemRecord>();
    if (int status = read_input(path, *system, area))
        return status;
    const kyn::SystemKind kind = system->kind();
    auto grids = std::make_unique<kyn::EditorGrids>();
    grids->switch_kind(kind);
    const bool loaded = kyn::load_work_file(area.work_file(), *grids, *system);

    const auto& type = system->params[kyn::param::type];
    std::cout << "name: " << system->name() << "\n";
    std::cout << "type: " << type << " " << type_name(type) << "\n";
    std::cout << "kind: " << kyn::kind_number(kind) << " " << kind_word(kind) << "\n";
    if (!loaded)
        return 0;
    for (int g = 1; g <= kyn::group_count(kind); ++g) {
        if (!grids->tab_visible(g))
            continue;
        const auto& grid = grids->group(g);
        int channels = 0;
        for (int r = 1; r <= grid.slots(); ++r)
            if (!grid.cell(r, 1).empty())
                ++channels;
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
    const auto lines = kyn::read_lines(area.work_file()).value_or(std::vector<std::string> {});
    const auto result = kyn::write_system_file(out, *system, lines);
    if (!result) {
        std::cerr << "kyn230e-cli: cannot write " << out << ": " << result.message << "\n";
        return kExitCannotWrite;
    }
    return 0;
}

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
    if (!kyn::load_work_file(area.work_file(), *grids, *system)) {
        std::cerr << kyn::kNotCompatibleMessage << "\n";
        return kExitBadInput;
    }
    const auto changes = kyn::check_groups_in_use(*grids, kyn::leading_int(system->params[kyn::param::type]));
    for (const auto& c : changes)
        std::cout << "group " << c.group << " line " << c.line << " column " << c.column << ": '"
                  << c.old_text << "' -> '" << c.new_text << "'\n";
    if (out) {
        const auto result = kyn::write_system_file(*out, *system, kyn::work_file_lines(*grids));
        if (!result) {
            std::cerr << "kyn230e-cli: cannot write " << *out << ": " << result.message << "\n";
            return kCheckCannotWrite;
        }
    }
    return changes.empty() ? 0 : kCheckChanged;
}

int usage_error()
{
    std::cerr << kUsage;
    return kExitUsage;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return usage_error();
    const std::string& command = args[0];
    if (command == "--help" || command == "-h") {
        std::cout << kUsage;
        return 0;
    }
    if (command == "--version") {
        std::cout << "kyn230e-cli " << kyn::edition::version << "\n";
        return 0;
    }
    if (command == "info" && args.size() == 2)
        return info(args[1]);
    if (command == "convert" && args.size() == 3)
        return convert(args[1], args[2]);
    if (command == "check" && args.size() == 2)
        return check(args[1], nullptr);
    if (command == "check" && args.size() == 4 && args[2] == "-o")
        return check(args[1], &args[3]);
    return usage_error();
}
