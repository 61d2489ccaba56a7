#include "core/AngleConversions.h"
#include "core/Exceptions.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Each routine is timed over a cycle of the texts a surveyor types in its unit, with
// "," as the decimal separator. Every routine is measured twice: over the whole table
// ("mix", including the edges that take the slow paths: exact 15-digit rounding,
// exponents beyond the exact powers of ten, denormals) and over its typical texts
// alone. The baseline reads and writes the same texts with std::strtold and
// snprintf("%.15Lg") in the same run, so each routine reads as a ratio to it.

namespace {

struct Sample {
    const char* text;
    bool typical;
};

const std::vector<Sample> kDegrees = {
    {"0", true},
    {"1", true},
    {"45", true},
    {"90", true},
    {"180", true},
    {"-90", true},
    {"12,3456", true},
    {"359,999999", true},
    {"0,5", true},
    {"123,456789012345", true},
    {"-0,0001", true},
    // Results below 1E-13 or above 1E42 are out of reach of the quick rounding.
    {"1,5E-20", false},
    {"36000000000000000000000000000000000000000000000000", false},
    // The digits after the 15th sit on the rounding point: exact rounding again.
    {"1,234567890123444995", false},
    // Reads 10^300 through strtold; too large for the single-precision DMS.
    {"1E300", false},
    // A denormal, divided by a power of ten beyond the extended range.
    {"  -1E-4940  ", false},
};

const std::vector<Sample> kRadians = {
    {"0", true},
    {"1", true},
    {"3,14159265358979", true},
    {"1,5707963267949", true},
    {"0,785398163397448", true},
    {"-0,785398163397448", true},
    {"6,28318530717959", true},
    {"0,0174532925199433", true},
    {"4,84813681109536E-6", true},
    {"2,5", true},
    {"-3", true},
    {"0,000001", true},
    {"1E-20", false},
    {"1,5E-30", false},
    {"1E300", false},
    {"1E-4940", false},
};

const std::vector<Sample> kDms = {
    {"12/20/44,16", true},
    {"0/0/0", true},
    {"90/0/0", true},
    {"359/59/59,999", true},
    {"-45/30/0", true},
    {"45/30", true},
    {"180", true},
    {"0/0/1", true},
    {"123/45/6,789", true},
    {"30/15/22,5", true},
    {"-12/20/44,16", true},
    {" 12 / 20 / 44,16 ", false},
    {"0/0/1E-20", false},
    {"1E30/0/0", false},
    {"12/20/44,1600000000000001", false},
    {"1E300/0/0", false},
};

const std::vector<Sample> kPi = {
    {"0", true},
    {"1", true},
    {"0,5", true},
    {"0,25", true},
    {"2", true},
    {"-1", true},
    {"1,5", true},
    {"0,333333333333333", true},
    {"0,0833333333333333", true},
    {"-0,5", true},
    {"0,00555555555555556", true},
    {"1E-20", false},
    {"1E200", false},
    {"1E300", false},
    {"1E-4940", false},
    {"-2,5E40", false},
};

enum class Mix { All, Typical };

const char* MixName(Mix mix)
{
    return mix == Mix::All ? "mix" : "typical";
}

std::vector<std::string> Texts(const std::vector<Sample>& samples, Mix mix)
{
    std::vector<std::string> texts;
    for (const Sample& sample : samples) {
        if (mix == Mix::All || sample.typical) {
            texts.emplace_back(sample.text);
        }
    }
    return texts;
}

std::vector<Sample> NumberSamples()
{
    std::vector<Sample> samples = kDegrees;
    samples.insert(samples.end(), kRadians.begin(), kRadians.end());
    samples.insert(samples.end(), kPi.begin(), kPi.end());
    return samples;
}

using Conversion = std::string (*)(const std::string&);

// Texts a routine rejects are left out: an exception costs microseconds and times
// the error display, not the conversion. The label tells how many remain.
void BM_Conversion(benchmark::State& state, Conversion convert, const std::vector<Sample>& samples, Mix mix)
{
    SetDecimalSeparator(',');
    std::vector<std::string> texts = Texts(samples, mix);
    const std::size_t all = texts.size();
    std::erase_if(texts, [&](const std::string& text) {
        try {
            convert(text);
            return false;
        } catch (const Exception&) {
            return true;
        }
    });
    state.SetLabel(std::to_string(texts.size()) + " of " + std::to_string(all) + " texts");

    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(convert(texts[i]));
        if (++i == texts.size()) {
            i = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_TextToNumber(benchmark::State& state, Mix mix)
{
    SetDecimalSeparator(',');
    const std::vector<std::string> texts = Texts(NumberSamples(), mix);

    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextToNumber(texts[i]));
        if (++i == texts.size()) {
            i = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_NumberToText(benchmark::State& state, Mix mix)
{
    SetDecimalSeparator(',');
    std::vector<long double> values;
    for (const std::string& text : Texts(NumberSamples(), mix)) {
        values.push_back(TextToNumber(text));
    }

    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NumberToText(values[i]));
        if (++i == values.size()) {
            i = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// Reads every "/"-separated field of a text, so D/M/S texts cost the baseline
// their three numbers too, and writes the sum back as a text.
void BM_Baseline(benchmark::State& state, const std::vector<Sample>& samples, Mix mix)
{
    std::vector<std::string> texts = Texts(samples, mix);
    for (std::string& text : texts) {
        std::replace(text.begin(), text.end(), ',', '.');
    }

    std::size_t i = 0;
    char buffer[64];
    for (auto _ : state) {
        const char* field = texts[i].c_str();
        char* end = nullptr;
        long double value = std::strtold(field, &end);
        for (end += std::strspn(end, " "); *end == '/'; end += std::strspn(end, " ")) {
            field = end + 1;
            value += std::strtold(field, &end);
        }
        const int length = std::snprintf(buffer, sizeof buffer, "%.15Lg", value);
        benchmark::DoNotOptimize(std::string(buffer, static_cast<std::size_t>(length)));
        if (++i == texts.size()) {
            i = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

struct Routine {
    const char* name;
    Conversion convert;
    const std::vector<Sample>& samples;
};

const Routine kRoutines[] = {
    {"DegToRad", DegToRad, kDegrees},
    {"DegToDms", DegToDms, kDegrees},
    {"DegToPi", DegToPi, kDegrees},
    {"RadToDeg", RadToDeg, kRadians},
    {"RadToDms", RadToDms, kRadians},
    {"RadToPi", RadToPi, kRadians},
    {"DmsToDeg", DmsToDeg, kDms},
    {"DmsToRad", DmsToRad, kDms},
    {"DmsToPi", DmsToPi, kDms},
    {"PiToDeg", PiToDeg, kPi},
    {"PiToRad", PiToRad, kPi},
    {"PiToDms", PiToDms, kPi},
};

struct Table {
    const char* name;
    const std::vector<Sample>& samples;
};

const Table kBaselineTables[] = {
    {"degrees", kDegrees},
    {"radians", kRadians},
    {"dms", kDms},
    {"pi", kPi},
};

std::string Name(const std::string& routine, Mix mix)
{
    return routine + "/" + MixName(mix);
}

const bool registered = [] {
    for (const Mix mix : {Mix::All, Mix::Typical}) {
        for (const Table& table : kBaselineTables) {
            benchmark::RegisterBenchmark(Name(std::string("Baseline_strtold_snprintf/") + table.name, mix).c_str(),
                                         BM_Baseline, table.samples, mix);
        }
        for (const Routine& routine : kRoutines) {
            benchmark::RegisterBenchmark(Name(routine.name, mix).c_str(), BM_Conversion, routine.convert,
                                         routine.samples, mix);
        }
        benchmark::RegisterBenchmark(Name("TextToNumber", mix).c_str(), BM_TextToNumber, mix);
        benchmark::RegisterBenchmark(Name("NumberToText", mix).c_str(), BM_NumberToText, mix);
        benchmark::RegisterBenchmark(Name("Baseline_strtold_snprintf/numbers", mix).c_str(), BM_Baseline,
                                     NumberSamples(), mix);
    }
    return true;
}();

} // namespace
