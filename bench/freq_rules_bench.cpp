// How fast the frequency and tone rules run over a pasted or imported channel list.
#include "editor/code_tables.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// A few thousand typed frequencies across the bands: on and off every raster, in gaps,
// with decimal commas and stray characters.
std::vector<std::string> frequency_inputs()
{
    std::vector<std::string> out;
    const char* suffixes[] = { "", " MHz", "5", "83" };
    for (int i = 0; i < 4000; ++i) {
        long long u100 = 250000 + static_cast<long long>(i) * 32749 % 12750000;
        std::string text = std::to_string(u100 / 10000) + (i % 7 == 0 ? "," : ".")
            + std::to_string(10000 + u100 % 10000).substr(1) + suffixes[i % 4];
        out.push_back(text);
    }
    return out;
}

// Typed tones: DCS codes without a point, CTCSS values with one.
std::vector<std::string> tone_inputs()
{
    std::vector<std::string> out;
    for (int i = 0; i < 4000; ++i) {
        if (i % 2 == 0)
            out.push_back(std::to_string(i % 800));
        else
            out.push_back(std::to_string(50 + i % 220) + "." + std::to_string(i % 10));
    }
    return out;
}

void BM_NormFreq(benchmark::State& state)
{
    const std::vector<std::string> inputs = frequency_inputs();
    for (auto _ : state)
        for (const std::string& text : inputs)
            benchmark::DoNotOptimize(kyn::norm_freq(text));
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(inputs.size()));
}
BENCHMARK(BM_NormFreq);

void BM_Versub(benchmark::State& state)
{
    const std::vector<std::string> inputs = tone_inputs();
    for (auto _ : state)
        for (const std::string& text : inputs)
            benchmark::DoNotOptimize(kyn::versub(text));
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(inputs.size()));
}
BENCHMARK(BM_Versub);

} // namespace
