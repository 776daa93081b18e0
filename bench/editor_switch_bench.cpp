// What a user waits for when the system editor changes what it shows: switching
// between two race systems of 99 cars with 200 lines each, and moving from one car to the
// next (the car left is checked, the next one's header is read).
//
// A switch hands the grids over through the work files: the car left is checked, the
// grids are written to the loaded system's work file, and the other system comes back from
// the grids kept since it was left (its work file on disk unchanged) or else from its work
// file. A system the user did not touch since its file was written is not written again,
// so the switches are measured both ways: untouched, and after one typed cell (the work
// file is then written whole, its text formatted again only for the car that changed). The
// window's part is measured on top: the system editor, offscreen, swaps the grid behind
// its table model and repaints.
#include "core/settings.h"
#include "core/workspace.h"
#include "editor/code_tables.h"
#include "editor/data_check.h"
#include "editor/group_header.h"
#include "options/software_options.h"

#include "silent_prompter.h"
#include "support/temp_dir.h"

#ifdef KYN_BENCH_UI
#include "ui/editor_table_view.h"
#include "ui/system_editor_window.h"

#include <QApplication>
#include <QEvent>
#endif

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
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

    /// What a user types before a switch: a comment in the first line of the shown car.
    void type_a_cell(bool odd)
    {
        auto& grids = m_ws->grids();
        grids.group(grids.current_group()).set_cell(1, 12, odd ? "pit" : "pit lane");
    }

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

/// What happens before each switch.
enum class Before {
    Nothing,
    Typing, ///< a typed cell: the work file left is written
    FileTouched ///< the work file of the system switched to is touched: it is read again
};

/// Switches back and forth between the two systems, car 1 shown.
void switch_race_systems(benchmark::State& state, Before before)
{
    TwoRaceSystems rig;
    auto& ws = rig.ws();
    ws.click(kyn::group_key(rig.first, 1));
    bool to_second = true;
    for (auto _ : state) {
        const int target = to_second ? rig.second : rig.first;
        if (before == Before::Typing)
            rig.type_a_cell(to_second);
        if (before == Before::FileTouched)
            fs::last_write_time(ws.work_file(target), fs::file_time_type::clock::now());
        const auto result = ws.click(kyn::group_key(target, 1));
        if (!result.switched)
            throw std::runtime_error("the benchmark's click did not switch");
        benchmark::DoNotOptimize(result);
        to_second = !to_second;
    }
    state.counters["lines"] = 99 * 200;
}

void BM_SwitchRaceSystems(benchmark::State& state)
{
    switch_race_systems(state, Before::Nothing);
}
BENCHMARK(BM_SwitchRaceSystems)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SwitchRaceSystemsAfterTyping(benchmark::State& state)
{
    switch_race_systems(state, Before::Typing);
}
BENCHMARK(BM_SwitchRaceSystemsAfterTyping)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_SwitchRaceSystemsFileChangedOnDisk(benchmark::State& state)
{
    switch_race_systems(state, Before::FileTouched);
}
BENCHMARK(BM_SwitchRaceSystemsFileChangedOnDisk)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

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

#ifdef KYN_BENCH_UI

/// One application for the window benchmarks, on the offscreen platform unless another
/// one is asked for.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "kyn_bench";
    static char* argv[] = { name, nullptr };
    if (!std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

/// Counts the paints of a widget, to show the repaint is real.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(object, event);
    }
};

/// The whole switch as the main window runs it after a click on a car of the other system:
/// the column widths stored, the click (check, work files), the system editor showing the
/// car (layout, tabs, header, the model swapped to the new grid) and the event loop's
/// repaint of what changed; "viewport paints" counts the table's paints per switch.
void BM_SwitchRaceSystemsInTheWindow(benchmark::State& state)
{
    application();
    TwoRaceSystems rig;
    auto& ws = rig.ws();
    kyn::MemorySettingsStore settings;
    const kyn::SoftwareOptions options;
    kyn::bench::SilentPrompter prompter;
    kyn::ui::SystemEditorWindow window(ws, settings, options, prompter);
    ws.set_hooks(&window);
    window.resize(1280, 800);
    window.show();
    PaintCounter counter;
    window.view()->viewport()->installEventFilter(&counter);
    ws.click(kyn::group_key(rig.first, 1));
    window.show_group(1, true);
    QApplication::processEvents();
    bool to_second = true;
    // Where the time goes: the click (check, work files), the window showing the car, the
    // paint.
    using Clock = std::chrono::steady_clock;
    Clock::duration click {}, show {}, paint {};
    for (auto _ : state) {
        const auto start = Clock::now();
        rig.type_a_cell(to_second);
        window.store_column_widths();
        const auto result = ws.click(kyn::group_key(to_second ? rig.second : rig.first, 1));
        if (!result.switched)
            throw std::runtime_error("the benchmark's click did not switch");
        const auto clicked = Clock::now();
        window.show_group(result.group, result.switched);
        const auto shown = Clock::now();
        // The event loop's turn after the click: the parts the switch changed are painted.
        QApplication::processEvents();
        paint += Clock::now() - shown;
        show += shown - clicked;
        click += clicked - start;
        to_second = !to_second;
    }
    ws.set_hooks(nullptr);
    auto per_switch = [&](Clock::duration d) {
        return benchmark::Counter(
            std::chrono::duration<double, std::milli>(d).count(), benchmark::Counter::kAvgIterations);
    };
    state.counters["click ms"] = per_switch(click);
    state.counters["show ms"] = per_switch(show);
    state.counters["paint ms"] = per_switch(paint);
    state.counters["viewport paints"]
        = benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SwitchRaceSystemsInTheWindow)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

#endif

} // namespace
