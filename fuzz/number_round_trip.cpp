// Random 80-bit patterns through NumberToText and back: a finite value written with 15 digits
// reads back as a value that is written with the same 15 digits.

#include "Require.h"

#include "core/AngleConversions.h"
#include "core/Exceptions.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr std::size_t kExtendedBytes = 10;

// The digits of a written number without its sign, point, leading zeros and exponent.
std::size_t SignificantDigits(const std::string& text)
{
    std::size_t count = 0;
    for (const char c : text) {
        if (c == 'E')
            break;
        if (c >= '1' && c <= '9')
            ++count;
        else if (c == '0' && count > 0)
            ++count;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 + kExtendedBytes)
        return 0;
    SetDecimalSeparator(data[0] & 1 ? '.' : ',');
    // Every pattern, the x87's invalid encodings included, must be written without harm.
    long double value = 0;
    std::memcpy(&value, data + 1, kExtendedBytes);
    const std::string text = NumberToText(value);
    if (!std::isfinite(value))
        return 0;

    const std::string context = "pattern written " + Shown(text);
    if (text == "0") {
        Require(value == 0 || std::fpclassify(value) == FP_SUBNORMAL, context + ": neither zero nor denormal");
        return 0;
    }
    Require(SignificantDigits(text) >= 1 && SignificantDigits(text) <= 15, context + ": not 1 to 15 digits");
    long double readBack = 0;
    try {
        readBack = TextToNumber(text);
    } catch (const EConvertError&) {
        Require(false, context + ": does not read back");
    }
    // The smallest normal values share their 15 digits with it, and those digits stand for a value
    // just below it: they read back as a denormal, and every denormal is written 0.
    const std::string smallestNormal = NumberToText(std::numeric_limits<long double>::min());
    if (text == smallestNormal || text == "-" + smallestNormal) {
        Require(std::fpclassify(readBack) == FP_SUBNORMAL, context + ": does not read back as a denormal");
        Require(NumberToText(readBack) == "0", context + ": a denormal is not written 0");
        return 0;
    }
    Require(NumberToText(readBack) == text, context + ": read back and written again as " + Shown(NumberToText(readBack)));
    return 0;
}
