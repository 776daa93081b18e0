// A whole scanner's worth of systems: a profile of 200 full conventional systems (20
// groups of 200 lines each, about 60 MB of system files) opened and quick-saved, beside
// the time to read and to write the same bytes as plain files. Opening reads every
// system file and writes its work file; quick save reads every work file and writes every
// system file, so each is set beside a plain read and a plain write of the same bytes
// (and a write that replaces files as every save does).
#include "browser/profile_commands.h"
#include "core/file_io.h"
#include "core/profile_file.h"
#include "core/system_file.h"
#include "core/system_file_commands.h"
#include "core/text.h"
#include "core/workspace.h"

#include "silent_prompter.h"
#include "support/temp_dir.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kSystems = 200;
constexpr int kGroups = 20;
constexpr int kLines = 200;

/// The work file lines of a conventional system with every group full.
std::vector<std::string> full_work_lines()
{
    std::vector<std::string> lines;
    lines.push_back(kyn::record_line("C", std::vector<std::string>(kGroups, std::to_string(kLines))));
    lines.push_back(kyn::record_line("C", std::vector<std::string>(kGroups, std::to_string(kLines))));
    for (int g = 1; g <= kGroups; ++g)
        for (int r = 1; r <= kLines; ++r) {
            char freq[16];
            std::snprintf(freq, sizeof freq, "%d.%04d", 150 + g, r * 25);
            lines.push_back(kyn::record_line("CHN",
                { freq, "Ch " + std::to_string(g) + "-" + std::to_string(r), "Off", "67.0", "Off", "Off",
                    "Off", "", "Auto", "FM", "Off", "" }));
        }
    return lines;
}

/// 200 system files and the profile that lists them, in a private folder, made once.
class ProfileRig {
public:
    static ProfileRig& get()
    {
        static ProfileRig rig;
        return rig;
    }

    fs::path profile() const { return m_dir / "big.pfl"; }
    const std::vector<fs::path>& files() const { return m_files; }
    std::size_t bytes() const { return m_bytes; }
    fs::path plain_folder() const { return m_dir / "plain"; }
    fs::path data() const { return m_dir / "data"; }
    fs::path docs() const { return m_dir / "docs"; }

private:
    ProfileRig()
    {
        fs::create_directories(m_dir / "systems");
        fs::create_directories(plain_folder());
        const auto work = full_work_lines();
        auto system = std::make_unique<kyn::SystemRecord>();
        system->params[kyn::param::type] = "0";
        system->params[kyn::param::kind] = "1";
        for (int g = 1; g <= kGroups; ++g) {
            system->groups[static_cast<std::size_t>(g)][kyn::group_field::name] = "Group" + std::to_string(g);
            system->groups[static_cast<std::size_t>(g)][kyn::group_field::in_use] = "1";
        }
        kyn::ProfileData listed;
        for (int i = 1; i <= kSystems; ++i) {
            system->params[kyn::param::name] = "System " + std::to_string(i);
            const fs::path file = m_dir / "systems" / ("system" + std::to_string(i) + ".mem");
            if (!kyn::write_system_file(file, *system, work))
                throw std::runtime_error("the benchmark's system files could not be written");
            m_bytes += fs::file_size(file);
            m_files.push_back(file);
            listed.system_lines.push_back(file.string());
        }
        listed.data_folder = (m_dir / "systems").string();
        listed.quick_keys = std::string(100, '1');
        if (!kyn::write_profile_file(profile(), listed))
            throw std::runtime_error("the benchmark's profile could not be written");
    }

    kyn::test::TempDir m_dir;
    std::vector<fs::path> m_files;
    std::size_t m_bytes = 0;
};

/// A workspace with the profile commands of the main window.
struct Application {
    Application()
        : ws(kyn::Folders::under(ProfileRig::get().data(), ProfileRig::get().docs()))
    {
        ws.folders().create();
    }
    kyn::Workspace ws;
    kyn::bench::SilentPrompter prompter;
    kyn::MemorySettingsStore settings;
    kyn::SystemQuickKeyStatus quick_keys;
    kyn::SystemClock clock;
    kyn::SystemFileCommands files { ws, prompter, clock };
    kyn::ProfileCommands profiles { ws, files, prompter, settings, quick_keys };

    void open()
    {
        if (!profiles.read_profile(ProfileRig::get().profile().string(), kyn::ReadMode::AtStart, true)
            || ws.tree().systems().size() != kSystems)
            throw std::runtime_error("the profile did not open whole");
    }
};

void set_bytes(benchmark::State& state)
{
    const auto bytes = static_cast<int64_t>(ProfileRig::get().bytes());
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_OpenProfile(benchmark::State& state)
{
    Application app;
    for (auto _ : state)
        app.open();
    set_bytes(state);
}
BENCHMARK(BM_OpenProfile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_QuickSaveProfile(benchmark::State& state)
{
    Application app;
    app.open();
    for (auto _ : state)
        if (!app.files.quick_save(false).ok())
            throw std::runtime_error("quick save failed");
    set_bytes(state);
}
BENCHMARK(BM_QuickSaveProfile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PlainRead(benchmark::State& state)
{
    for (auto _ : state)
        for (const auto& file : ProfileRig::get().files()) {
            auto bytes = kyn::read_file(file);
            benchmark::DoNotOptimize(bytes);
        }
    set_bytes(state);
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PlainWrite(benchmark::State& state)
{
    auto& rig = ProfileRig::get();
    std::vector<std::string> contents;
    for (const auto& file : rig.files())
        contents.push_back(*kyn::read_file(file));
    for (auto _ : state)
        for (std::size_t i = 0; i < contents.size(); ++i)
            if (std::FILE* f = std::fopen((rig.plain_folder() / rig.files()[i].filename()).c_str(), "wb")) {
                std::fwrite(contents[i].data(), 1, contents[i].size(), f);
                std::fclose(f);
            }
    set_bytes(state);
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same bytes written the way every save writes: a temporary file renamed over the old
// one, so that a failure never leaves half a file.
void BM_PlainWriteReplacing(benchmark::State& state)
{
    auto& rig = ProfileRig::get();
    std::vector<std::string> contents;
    for (const auto& file : rig.files())
        contents.push_back(*kyn::read_file(file));
    for (auto _ : state)
        for (std::size_t i = 0; i < contents.size(); ++i)
            if (!kyn::write_file_atomic(rig.plain_folder() / rig.files()[i].filename(), contents[i]))
                throw std::runtime_error("a plain file could not be written");
    set_bytes(state);
}
BENCHMARK(BM_PlainWriteReplacing)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
