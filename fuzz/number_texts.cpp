// Random texts through TextToNumber and the twelve conversions, with either decimal separator:
// each either gives a text that reads back as numbers, or fails with EConvertError or EOverflow.
// Any other exception escapes, and libFuzzer reports it as a crash.

#include "Require.h"

#include "core/AngleConversions.h"
#include "core/Exceptions.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Routine = std::string (*)(const std::string&);

struct Conversion {
    const char* name;
    Routine routine;
    bool writesDms;
};

const Conversion Conversions[] = {
    {"DegToRad", DegToRad, false}, {"DegToDms", DegToDms, true},  {"DegToPi", DegToPi, false},
    {"RadToDeg", RadToDeg, false}, {"RadToDms", RadToDms, true},  {"RadToPi", RadToPi, false},
    {"DmsToDeg", DmsToDeg, false}, {"DmsToRad", DmsToRad, false}, {"DmsToPi", DmsToPi, false},
    {"PiToDeg", PiToDeg, false},   {"PiToRad", PiToRad, false},   {"PiToDms", PiToDms, true},
};

// A written number must read back as a finite value.
void RequireReadable(const std::string& text, const std::string& context)
{
    try {
        Require(std::isfinite(TextToNumber(text)), context + " wrote " + Shown(text) + ", which reads as no finite value");
    } catch (const EConvertError&) {
        Require(false, context + " wrote " + Shown(text) + ", which does not read back");
    }
}

std::vector<std::string> DmsFields(const std::string& text)
{
    std::vector<std::string> fields(1);
    for (const char c : text) {
        if (c == '/')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

void CheckTextToNumber(const std::string& text)
{
    long double value;
    try {
        value = TextToNumber(text);
    } catch (const EConvertError& error) {
        Require(error.Message() == "'" + text + "' is not a valid floating point value",
                "TextToNumber(" + Shown(text) + ") failed with " + Shown(error.Message()));
        return;
    }
    Require(std::isfinite(value), "TextToNumber(" + Shown(text) + ") gave no finite value");
    RequireReadable(NumberToText(value), "NumberToText(TextToNumber(" + Shown(text) + "))");
}

void CheckConversion(const Conversion& conversion, const std::string& text)
{
    const std::string context = std::string(conversion.name) + "(" + Shown(text) + ")";
    std::string result;
    try {
        result = conversion.routine(text);
    } catch (const EConvertError&) {
        return;
    } catch (const EOverflow&) {
        return;
    }
    if (!conversion.writesDms) {
        RequireReadable(result, context);
        return;
    }
    const std::vector<std::string> fields = DmsFields(result);
    Require(fields.size() == 3, context + " wrote " + Shown(result) + ", not three fields");
    for (const std::string& field : fields)
        RequireReadable(field, context);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the separator: Russian settings write ",", others ".".
    SetDecimalSeparator(data[0] & 1 ? '.' : ',');
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    CheckTextToNumber(text);
    for (const Conversion& conversion : Conversions)
        CheckConversion(conversion, text);
    return 0;
}
