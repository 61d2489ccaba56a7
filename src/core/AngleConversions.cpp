#include "core/AngleConversions.h"

#include "core/Exceptions.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

// Every step below rounds exactly once, to the format its type names (x87 80-bit
// extended for long double, IEEE single for float), and the digits the user sees
// depend on each of those roundings. Fast-math, fused multiply-adds or reassociation
// would drop or move one of them, so src/CMakeLists.txt compiles this file with
// -fno-fast-math -ffp-contract=off; and the constants are assembled from their exact
// significands and exponents, so that no decimal literal's rounding decides a last bit.
static_assert(std::numeric_limits<long double>::digits == 64, "needs the x87 80-bit extended format");
static_assert(std::numeric_limits<float>::is_iec559, "needs IEEE single precision");

namespace {

char separator = '.';

// value = significand * 2^(biasedExponent - bias - 63), as the 80-bit format stores it.
long double Extended(std::uint64_t significand, int biasedExponent)
{
    return std::ldexp(static_cast<long double>(significand), biasedExponent - 16383 - 63);
}

const long double kOneOver180 = Extended(0xB60B60B60B60B60B, 0x3FF7);
// Deliberately the double-precision pi, and 1/pi taken from it, not their extended
// values: the last digits of every radian text depend on this choice.
const long double kPi = Extended(0xC90FDAA22168C000, 0x4000);
const long double kOneOverPi = Extended(0xA2F9836E4E4416F4, 0x3FFD);
const long double kOneOver60 = Extended(0x8888888888888889, 0x3FF9);
const long double kOneOver3600 = Extended(0x91A2B3C4D5E6F809, 0x3FF3);
const float k180 = 180.0f;
const float k60 = 60.0f;

// Exponent digits are read only while the exponent is below this.
constexpr long long kExponentCutOff = 500;

[[noreturn]] void ThrowNotANumber(const std::string& text)
{
    throw EConvertError("'" + text + "' is not a valid floating point value");
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// 10^0 .. 10^27 are exact in the 64-bit significand (5^27 < 2^64).
constexpr int kExactPowers = 28;
constexpr std::array<long double, kExactPowers> kPowersOfTen = [] {
    std::array<long double, kExactPowers> powers{};
    long double power = 1;
    for (long double& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// The extended value nearest 10^exponent (glibc's strtold rounds correctly);
// infinite beyond the extended range.
long double PowerOfTen(long long exponent)
{
    if (exponent < kExactPowers) {
        return kPowersOfTen[static_cast<std::size_t>(exponent)];
    }
    return std::strtold(("1e" + std::to_string(exponent)).c_str(), nullptr);
}

// integer / 10^exponent rounded once, for divisors too large for the extended range:
// the quotient may still be a denormal worth keeping. The integer is printed exactly.
long double QuotientByHugePowerOfTen(long double integer, long long exponent)
{
    const int length = std::snprintf(nullptr, 0, "%.0Lf", integer);
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.0Lf", integer);
    text += "e-" + std::to_string(exponent);
    return std::strtold(text.c_str(), nullptr);
}

long double ScaleByPowerOfTen(long double integer, long long exponent)
{
    if (exponent >= 0) {
        // Zero times an unrepresentable power would be NaN; zero it stays.
        return integer == 0 ? integer : integer * PowerOfTen(exponent);
    }
    const long double divisor = PowerOfTen(-exponent);
    return std::isinf(divisor) ? QuotientByHugePowerOfTen(integer, -exponent) : integer / divisor;
}

// Written texts keep 15 significant digits: the value is rounded to 18 digits (to
// nearest), and the 16th then rounds the 15th half away from zero. Both roundings
// together round up exactly when the digits after the 15th are worth at least
// 0.4995 of a unit in the 15th place.
constexpr std::uint64_t kOneE14 = 100000000000000;
constexpr std::uint64_t kOneE15 = 1000000000000000;
constexpr long double kRoundingPoint = 0.4995L;

// Sets digits15 (1E14..1E15) and the exponent E of 0.d1d2... x 10^E.
void RoundTo15DigitsExactly(long double magnitude, std::uint64_t& digits15, int& exponent)
{
    // glibc prints a long double from its exact binary value, rounding to nearest, so
    // this is the value rounded once to 18 significant digits: "d.<17 digits>e<exp>".
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17Le", magnitude);
    std::uint64_t digits18 = static_cast<std::uint64_t>(buffer[0] - '0');
    for (int i = 2; i < 19; ++i) {
        digits18 = digits18 * 10 + static_cast<std::uint64_t>(buffer[i] - '0');
    }
    digits15 = digits18 / 1000 + (digits18 % 1000 >= 500 ? 1 : 0);
    exponent = std::atoi(buffer + 20) + 1;
}

// Printing exactly costs about half a microsecond, so magnitudes for which an exact
// power of ten brings the first 15 digits before the point are scaled in one
// rounding instead. That rounding errs by at most 2^-15 of a unit in the 15th
// place; only a rest that close to the rounding point needs the exact digits.
bool TryRoundTo15DigitsQuickly(long double magnitude, std::uint64_t& digits15, int& exponent)
{
    const auto scaled = [&](int e, long double& result) {
        const int shift = 15 - e;
        if (shift <= -kExactPowers || shift >= kExactPowers) {
            return false;
        }
        result = shift >= 0 ? magnitude * kPowersOfTen[static_cast<std::size_t>(shift)]
                            : magnitude / kPowersOfTen[static_cast<std::size_t>(-shift)];
        return true;
    };
    int binaryExponent = 0;
    std::frexp(magnitude, &binaryExponent);
    // At most one below the exponent sought, since magnitude >= 2^(binaryExponent - 1).
    exponent = static_cast<int>(std::floor((binaryExponent - 1) * 0.30102999566398120)) + 1;
    long double y = 0;
    if (!scaled(exponent, y)) {
        return false;
    }
    if (y >= static_cast<long double>(kOneE15)) {
        ++exponent;
        if (!scaled(exponent, y)) {
            return false;
        }
    }
    const long double whole = std::floor(y);
    const long double rest = y - whole;
    if (std::fabs(rest - kRoundingPoint) < 0x1p-12L) {
        return false;
    }
    digits15 = static_cast<std::uint64_t>(whole) + (rest > kRoundingPoint ? 1 : 0);
    return true;
}

float ToSingle(long double value)
{
    const float single = static_cast<float>(value);
    if (std::isinf(single)) {
        throw EOverflow();
    }
    return single;
}

long double WithinRange(long double value)
{
    if (std::isinf(value)) {
        throw EOverflow();
    }
    return value;
}

} // namespace

void SetDecimalSeparator(char newSeparator)
{
    separator = newSeparator;
}

char DecimalSeparator()
{
    return separator;
}

long double TextToNumber(const std::string& text)
{
    const std::size_t end = text.size();
    std::size_t pos = 0;
    const auto skipSpaces = [&] {
        while (pos < end && text[pos] == ' ') {
            ++pos;
        }
    };
    const auto signAt = [&](bool& negative) {
        if (pos < end && (text[pos] == '+' || text[pos] == '-')) {
            negative = text[pos] == '-';
            ++pos;
        }
    };

    skipSpaces();
    bool negative = false;
    signAt(negative);

    const std::size_t mantissaStart = pos;
    long double integer = 0;
    long long fractionDigits = 0;
    const auto accumulateDigits = [&] {
        long long count = 0;
        for (; pos < end && IsDigit(text[pos]); ++pos, ++count) {
            integer = integer * 10 + (text[pos] - '0');
        }
        return count;
    };
    accumulateDigits();
    if (pos < end && text[pos] == separator) {
        ++pos;
        fractionDigits = accumulateDigits();
    }
    if (pos == mantissaStart) {
        ThrowNotANumber(text);
    }

    long long exponent = 0;
    if (pos < end && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        bool negativeExponent = false;
        signAt(negativeExponent);
        for (; pos < end && IsDigit(text[pos]) && exponent < kExponentCutOff; ++pos) {
            exponent = exponent * 10 + (text[pos] - '0');
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }

    skipSpaces();
    if (pos != end) {
        ThrowNotANumber(text);
    }

    const long double magnitude = ScaleByPowerOfTen(integer, exponent - fractionDigits);
    if (std::isinf(magnitude)) {
        ThrowNotANumber(text);
    }
    return negative ? -magnitude : magnitude;
}

std::string NumberToText(long double value)
{
    // The x87 reads the pseudo-denormal encoding (exponent field 0, integer bit 1) as the normal
    // value it stands for but never writes it, while glibc's printf drops its integer bit. An
    // addition on the FPU writes the normal encoding; adding zero changes no other value but -0.
    value += 0.0L;
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    if (value == 0 || std::fpclassify(value) == FP_SUBNORMAL) {
        return "0";
    }

    std::uint64_t digits15 = 0;
    int exponent = 0;
    if (!TryRoundTo15DigitsQuickly(std::fabs(value), digits15, exponent)) {
        RoundTo15DigitsExactly(std::fabs(value), digits15, exponent);
    }
    if (digits15 == kOneE15) {
        digits15 = kOneE14;
        ++exponent;
    }
    std::string digits = std::to_string(digits15);
    digits.erase(digits.find_last_not_of('0') + 1);

    const int count = static_cast<int>(digits.size());
    std::string text = value < 0 ? "-" : "";
    if (exponent > 15 || exponent < -3) {
        text += digits[0];
        if (count > 1) {
            text += separator;
            text.append(digits, 1);
        }
        text += 'E';
        text += std::to_string(exponent - 1);
    } else if (exponent <= 0) {
        text += '0';
        text += separator;
        text.append(static_cast<std::size_t>(-exponent), '0');
        text += digits;
    } else if (count <= exponent) {
        text += digits;
        text.append(static_cast<std::size_t>(exponent - count), '0');
    } else {
        text.append(digits, 0, static_cast<std::size_t>(exponent));
        text += separator;
        text.append(digits, static_cast<std::size_t>(exponent));
    }
    return text;
}

std::string DegToRad(const std::string& degrees)
{
    return NumberToText(TextToNumber(degrees) * kOneOver180 * kPi);
}

std::string DegToPi(const std::string& degrees)
{
    return NumberToText(TextToNumber(degrees) * kOneOver180);
}

std::string RadToDeg(const std::string& radians)
{
    return NumberToText(WithinRange(TextToNumber(radians) * kOneOverPi * k180));
}

std::string PiToDeg(const std::string& pi)
{
    return NumberToText(WithinRange(TextToNumber(pi) * k180));
}

std::string DegToDms(const std::string& degrees)
{
    const float angle = ToSingle(TextToNumber(degrees));
    const float wholeDegrees = static_cast<float>(std::floor(static_cast<double>(angle)));
    const long double minutes = (static_cast<long double>(angle) - wholeDegrees) * k60;
    const float wholeMinutes = static_cast<float>(std::floor(static_cast<double>(minutes)));
    const float seconds = static_cast<float>((minutes - wholeMinutes) * k60);
    return NumberToText(wholeDegrees) + "/" + NumberToText(wholeMinutes) + "/" + NumberToText(seconds);
}

std::string DmsToDeg(const std::string& dms)
{
    const std::size_t first = dms.find('/');
    if (first == std::string::npos) {
        return NumberToText(ToSingle(TextToNumber(dms)));
    }

    const std::string degreesText = dms.substr(0, first);
    const std::size_t second = dms.find('/', first + 1);
    if (second == std::string::npos) {
        const std::string minutesText = dms.substr(first + 1);
        const long double degrees = TextToNumber(degreesText);
        const long double minutes = TextToNumber(minutesText);
        return NumberToText(ToSingle(minutes * kOneOver60 + degrees));
    }

    // Anything after a third "/" stays in the seconds text, which then fails.
    const std::string minutesText = dms.substr(first + 1, second - first - 1);
    const std::string secondsText = dms.substr(second + 1);
    const long double degrees = TextToNumber(degreesText);
    const long double minutes = TextToNumber(minutesText);
    const long double seconds = TextToNumber(secondsText);
    const long double withMinutes = minutes * kOneOver60 + degrees;
    return NumberToText(ToSingle(seconds * kOneOver3600 + withMinutes));
}

// The chains hand the degrees on as text, so they are rounded to 15 digits in between.
std::string RadToDms(const std::string& radians)
{
    return DegToDms(RadToDeg(radians));
}

std::string RadToPi(const std::string& radians)
{
    return DegToPi(RadToDeg(radians));
}

std::string DmsToRad(const std::string& dms)
{
    return DegToRad(DmsToDeg(dms));
}

std::string DmsToPi(const std::string& dms)
{
    return DegToPi(DmsToDeg(dms));
}

std::string PiToRad(const std::string& pi)
{
    return DegToRad(PiToDeg(pi));
}

std::string PiToDms(const std::string& pi)
{
    return DegToDms(PiToDeg(pi));
}

std::string ConvertAngle(const std::string& text, TAngleUnit from, TAngleUnit to)
{
    using Routine = std::string (*)(const std::string&);
    static constexpr Routine routines[4][4] = {
        {nullptr, DegToDms, DegToRad, DegToPi},
        {DmsToDeg, nullptr, DmsToRad, DmsToPi},
        {RadToDeg, RadToDms, nullptr, RadToPi},
        {PiToDeg, PiToDms, PiToRad, nullptr},
    };
    const Routine routine = routines[static_cast<int>(from)][static_cast<int>(to)];
    return routine ? routine(text) : text;
}
