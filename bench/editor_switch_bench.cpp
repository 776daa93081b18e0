// What a user waits for when the system editor changes what it shows: switching
// between two race systems of 99 cars with 200 lines each (the grids written to one work
// file and the other loaded), and moving from one car to the next (the car left is
// checked, the next one's header is read). The window's part, swapping the grid behind
// its table model, is a pointer change and a model reset on top of this.
#include "core/workspace.h"
#include "editor/code_tables.h"
#include "editor/data_check.h"
#include "editor/group_header.h"

#include "support/temp_dir.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

/// The system editor's part of a switch: the check of the car that is left.
class CheckingHooks : public kyn::EditorHooks {
public:
    explicit CheckingHooks(kyn::Workspace& ws)
        : m_ws(ws)
    {
    }
    void check_shown_group() override
    {
        auto& grids = m_ws.grids();
        kyn::check_memtab(grids.group(grids.current_group()), grids.kind(), 12, grids.current_group());
    }

private:
    kyn::Workspace& m_ws;
};

/// Two race systems, every car in use with 200 full lines, in a private folder.
class TwoRaceSystems {
public:
    TwoRaceSystems()
    {
        m_ws = std::make_unique<kyn::Workspace>(kyn::Folders::under(m_dir / "data", m_dir / "docs"));
        m_ws->folders().create();
        m_ws->build_start_tree(false);
        first = fill(m_ws->new_system(kyn::SystemKind::Race));
        second = fill(m_ws->new_system(kyn::SystemKind::Race));
        m_hooks = std::make_unique<CheckingHooks>(*m_ws);
        m_ws->set_hooks(m_hooks.get());
    }
    ~TwoRaceSystems()
    {
        m_ws.reset();
        m_hooks.reset();
    }
    TwoRaceSystems(const TwoRaceSystems&) = delete;
    TwoRaceSystems& operator=(const TwoRaceSystems&) = delete;

    kyn::Workspace& ws() { return *m_ws; }
    int first = 0;
    int second = 0;

private:
    int fill(int n)
    {
        auto& grids = m_ws->grids();
        auto& system = m_ws->system(n);
        for (int g = 1; g <= kyn::kEditorGroups; ++g) {
            auto& grid = grids.group(g);
            grid.set_slots(200);
            for (int r = 1; r <= 200; ++r) {
                const std::string freq
                    = std::to_string(450 + g) + "." + std::to_string(1000 + r * 25).substr(0, 4);
                const char* row[]
                    = { "", "", "Off", "67.0", "Off", "Off", "Off", "Auto", "Auto", "FM", "", "pit" };
                grid.set_cell(r, 1, kyn::norm_freq(freq));
                grid.set_cell(r, 2, kyn::norm_freq(freq) + "MHz");
                for (int c = 3; c <= 12; ++c)
                    grid.set_cell(r, c, row[c - 1]);
            }
            grids.set_tab_visible(g, true);
            system.groups[static_cast<std::size_t>(g)][kyn::group_field::in_use] = "1";
            system.groups[static_cast<std::size_t>(g)][kyn::group_field::name]
                = kyn::car_name(kyn::car_number_text(std::to_string(g)), "Driver");
        }
        if (!m_ws->write_editor_to_work_file(n))
            throw std::runtime_error("the work file of the benchmark's system could not be written");
        return n;
    }

    kyn::test::TempDir m_dir;
    std::unique_ptr<kyn::Workspace> m_ws;
    std::unique_ptr<CheckingHooks> m_hooks;
};

void BM_SwitchRaceSystems(benchmark::State& state)
{
    TwoRaceSystems rig;
    auto& ws = rig.ws();
    ws.click(kyn::group_key(rig.first, 1));
    bool to_second = true;
    for (auto _ : state) {
        const auto result = ws.click(kyn::group_key(to_second ? rig.second : rig.first, 1));
        benchmark::DoNotOptimize(result);
        to_second = !to_second;
    }
    state.counters["lines"] = 99 * 200;
}
BENCHMARK(BM_SwitchRaceSystems)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_NextCar(benchmark::State& state)
{
    TwoRaceSystems rig;
    auto& ws = rig.ws();
    ws.click(kyn::group_key(rig.second, 1));
    for (auto _ : state) {
        auto& grids = ws.grids();
        const int left = grids.current_group();
        ws.hooks().check_shown_group();
        int next = kyn::neighbour_group(ws, left, 1);
        if (next == 0)
            next = kyn::first_visible_group(ws);
        grids.set_current_group(next);
        benchmark::DoNotOptimize(kyn::show_car(ws.system(rig.second), next));
    }
}
BENCHMARK(BM_NextCar)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
