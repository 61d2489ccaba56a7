/*
 * Times searches that must miss, with and without regard to case, against the standard library's
 * own find, and a replace-all against a plain memcpy. All of them run over one generated text,
 * built on first use and shared from then on; each benchmark fetches it before its timed loop, so
 * that building it is not measured. The search benchmarks pass their last result to Report, which
 * turns an unexpected hit into an error and sets the throughput. The replacing benchmark checks
 * its own output after the loop instead.
 */
#include "core/TextReplace.h"
#include "core/TextRoom.h"
#include "core/TextSearch.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

namespace {

// 64 MiB, 67,108,864 bytes. The generated text runs past this by less than one line.
constexpr std::size_t kTextSize = 64u << 20;

// A catalogue of surveyed points as surveyors keep them: a Cyrillic name and number,
// three coordinates and a Cyrillic description on every line.
const std::string& CoordinateList()
{
    // Built once, on the first call, and alive until the program exits, so the views the
    // benchmarks take of it stay valid.
    static const std::string text = [] {
        const std::array<std::string_view, 8> names = {"Пункт", "Репер", "Марка", "Станция",
                                                        "Пикет", "Опора", "Колодец", "Угол здания"};
        const std::array<std::string_view, 8> descriptions = {"забор", "бровка", "ось дороги", "люк",
                                                               "опора ЛЭП", "дерево", "ограждение", "съёмка"};
        // The seed is fixed so that repeated runs search the same text and their times can be
        // compared.
        std::mt19937 random(12345);
        std::string result;
        // The loop ends only after the line that crosses kTextSize. A line takes at most 80 bytes,
        // so the spare 256 hold it without a reallocation.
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
// The text has "Пункт" but never "ПУНКТ", so a partial match needs case folding. The whole still
// misses, because a digit follows each name and its space.
constexpr std::string_view kMissOtherCase = "ПУНКТ ГГС";

// A miss has to cover the whole text, so each iteration counts as its full size. A hit would stop
// early and make that figure false, hence the error.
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
        // Keeps the compiler from dropping searches whose result is overwritten by the next
        // iteration.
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
        // Differs from the call in BM_MissMatchCase only in the needle and the last argument.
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
        // Brings npos to the -1 that Report expects of a miss.
        result = found == std::string_view::npos ? -1 : static_cast<std::ptrdiff_t>(found);
        benchmark::DoNotOptimize(result);
    }
    Report(state, result);
}
BENCHMARK(BM_MissStringViewFind)->Unit(benchmark::kMillisecond);

// Replace all at its densest: every coordinate's decimal point, three on each line, into memory
// already touched, so that the figure is the work of replacing alone. BM_CopyText, the same
// bytes copied, is its floor.
void BM_ReplaceAllDecimalPoints(benchmark::State& state)
{
    // Room in a string already as large as the new text.
    struct StringRoom : TTextRoom {
        std::string text;
        // Bytes written so far; text itself may be longer.
        std::size_t used = 0;
        char* Room(std::size_t size) override
        {
            // Growing may move the text, so a pointer from an earlier call must not be used after
            // this one.
            if (text.size() < used + size)
                text.resize(used + size);
            return text.data() + used;
        }
        // Only what was written moves the position: after Room(100) and Written(60), the next room
        // starts 60 bytes on.
        void Written(std::size_t size) override { used += size; }
    } replaced;
    const std::string_view text = CoordinateList();
    // resize fills the memory with zeros and so touches it before the timing starts. The 4 MiB on
    // top leave slack for room asked for beyond what gets written.
    replaced.text.resize(text.size() + (4 << 20));
    const TSearchPattern pattern(".", false, false);
    for (auto _ : state) {
        // Each iteration writes over the same memory from its start.
        replaced.used = 0;
        const TReplacement result = ReplaceAll(text, pattern, ",", 0, replaced);
        benchmark::DoNotOptimize(result);
    }
    const std::string_view written(replaced.text.data(), replaced.used);
    // Point and comma are one byte each, so the size must not change.
    if (written.size() != text.size() || written.find('.') != std::string::npos)
        state.SkipWithError("the points were not all replaced");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReplaceAllDecimalPoints)->Unit(benchmark::kMillisecond);

void BM_CopyText(benchmark::State& state)
{
    const std::string_view text = CoordinateList();
    std::string copy(text.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), text.data(), text.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CopyText)->Unit(benchmark::kMillisecond);

} // namespace
