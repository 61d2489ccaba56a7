#include "core/TextSearch.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kTextSize = 64u << 20;

// A catalogue of surveyed points as surveyors keep them: a Cyrillic name and number,
// three coordinates and a Cyrillic description on every line.
const std::string& CoordinateList()
{
    static const std::string text = [] {
        const std::array<std::string_view, 8> names = {"Пункт", "Репер", "Марка", "Станция",
                                                        "Пикет", "Опора", "Колодец", "Угол здания"};
        const std::array<std::string_view, 8> descriptions = {"забор", "бровка", "ось дороги", "люк",
                                                               "опора ЛЭП", "дерево", "ограждение", "съёмка"};
        std::mt19937 random(12345);
        std::string result;
        result.reserve(kTextSize + 256);
        while (result.size() < kTextSize) {
            result += names[random() % names.size()];
            result += ' ' + std::to_string(random() % 10000);
            result += '\t' + std::to_string(6000000 + random() % 1000000) + '.' + std::to_string(random() % 1000);
            result += '\t' + std::to_string(2000000 + random() % 1000000) + '.' + std::to_string(random() % 1000);
            result += '\t' + std::to_string(random() % 300) + '.' + std::to_string(random() % 100);
            result += '\t';
            result += descriptions[random() % descriptions.size()];
            result += "\r\n";
        }
        return result;
    }();
    return text;
}

// Every line starts with a name, so "Пункт" is common and these misses fail late, not at once.
constexpr std::string_view kMissSameCase = "Пункт ГГС";
constexpr std::string_view kMissOtherCase = "ПУНКТ ГГС";

void Report(benchmark::State& state, std::ptrdiff_t result)
{
    if (result != -1)
        state.SkipWithError("the text holds what was meant to be missing");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * CoordinateList().size()));
}

void BM_MissMatchCase(benchmark::State& state)
{
    const std::string_view text = CoordinateList();
    std::ptrdiff_t result = 0;
    for (auto _ : state) {
        result = FindForward(text, 0, kMissSameCase, false, true);
        benchmark::DoNotOptimize(result);
    }
    Report(state, result);
}
BENCHMARK(BM_MissMatchCase)->Unit(benchmark::kMillisecond);

void BM_MissIgnoreCase(benchmark::State& state)
{
    const std::string_view text = CoordinateList();
    std::ptrdiff_t result = 0;
    for (auto _ : state) {
        result = FindForward(text, 0, kMissOtherCase, false, false);
        benchmark::DoNotOptimize(result);
    }
    Report(state, result);
}
BENCHMARK(BM_MissIgnoreCase)->Unit(benchmark::kMillisecond);

void BM_MissStringViewFind(benchmark::State& state)
{
    const std::string_view text = CoordinateList();
    std::ptrdiff_t result = 0;
    for (auto _ : state) {
        const std::size_t found = text.find(kMissSameCase);
        result = found == std::string_view::npos ? -1 : static_cast<std::ptrdiff_t>(found);
        benchmark::DoNotOptimize(result);
    }
    Report(state, result);
}
BENCHMARK(BM_MissStringViewFind)->Unit(benchmark::kMillisecond);

} // namespace
