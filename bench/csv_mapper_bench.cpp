// The CSV mapper with a list as large as it takes: a file of 14,500 lines in the layout of
// a radio programmer's channel list (17 columns, about 1.3 MB) loaded into the grid with
// its columns recognised, and the grid sorted by the frequency column and by the name
// column, beside the time to read the file's bytes.
#include "core/file_io.h"
#include "import_export/csv_mapper.h"

#include "silent_prompter.h"
#include "support/temp_dir.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kLines = kyn::CsvTable::kMaxLines;
constexpr int kFrequencyColumn = 3;
constexpr int kNameColumn = 2;

/// The list, written once into a private folder. The frequencies are in no order, as a
/// list gathered from several sources is.
class CsvRig {
public:
    static CsvRig& get()
    {
        static CsvRig rig;
        return rig;
    }
    fs::path file() const { return m_dir / "big.csv"; }
    std::size_t bytes() const { return m_bytes; }

private:
    CsvRig()
    {
        std::string text
            = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
              "Mode,TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL\r\n";
        for (int i = 1; i < kLines; ++i) {
            const int khz = (i * 7919) % 350000; // scattered over 350 MHz
            char line[256];
            std::snprintf(line, sizeof line,
                "%d,\"Site %d, Ch %d\",%d.%06d,,0.600000,Tone,88.5,88.5,023,NN,%s,12.50,,Imported list "
                "%d,,,\r\n",
                i, i % 97, i, 136 + khz / 1000, (khz % 1000) * 1000, i % 3 ? "FM" : "NFM", i);
            text += line;
        }
        if (!kyn::write_file_atomic(file(), text))
            throw std::runtime_error("the benchmark's list could not be written");
        m_bytes = text.size();
    }

    kyn::test::TempDir m_dir;
    std::size_t m_bytes = 0;
};

void set_bytes(benchmark::State& state)
{
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(CsvRig::get().bytes()));
    state.counters["MB"] = static_cast<double>(CsvRig::get().bytes()) / 1e6;
}

void BM_CsvReadBytes(benchmark::State& state)
{
    for (auto _ : state) {
        auto bytes = kyn::read_file(CsvRig::get().file());
        benchmark::DoNotOptimize(bytes);
    }
    set_bytes(state);
}
BENCHMARK(BM_CsvReadBytes)->Unit(benchmark::kMillisecond);

void BM_CsvMapperLoad(benchmark::State& state)
{
    kyn::bench::SilentPrompter prompter;
    for (auto _ : state) {
        kyn::CsvMapper mapper;
        if (!mapper.load_file(CsvRig::get().file(), prompter) || mapper.table().rows() != kLines + 1
            || mapper.table().label(kFrequencyColumn) != kyn::CsvLabel::Frequency)
            throw std::runtime_error("the list did not load whole");
        benchmark::DoNotOptimize(mapper);
    }
    set_bytes(state);
}
BENCHMARK(BM_CsvMapperLoad)->Unit(benchmark::kMillisecond);

/// Each run sorts the list loaded as it was; the first sort of a window ascends.
void sort_by(benchmark::State& state, int column)
{
    kyn::bench::SilentPrompter prompter;
    kyn::CsvMapper loaded;
    if (!loaded.load_file(CsvRig::get().file(), prompter))
        throw std::runtime_error("the list did not load");
    for (auto _ : state) {
        state.PauseTiming();
        kyn::CsvTable table = loaded.table();
        state.ResumeTiming();
        table.sort(column);
        benchmark::DoNotOptimize(table);
    }
}

void BM_CsvMapperSortByFrequency(benchmark::State& state)
{
    sort_by(state, kFrequencyColumn);
}
BENCHMARK(BM_CsvMapperSortByFrequency)->Unit(benchmark::kMillisecond);

void BM_CsvMapperSortByName(benchmark::State& state)
{
    sort_by(state, kNameColumn);
}
BENCHMARK(BM_CsvMapperSortByName)->Unit(benchmark::kMillisecond);

} // namespace
