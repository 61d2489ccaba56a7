/*
 * Checks the conversions between decimal degrees, degree/minute/second texts, radians and
 * multiples of pi, which take a text and return a text, along with the reading and writing of the
 * numbers themselves. Tables pair a routine and its input with the exact text wanted, and a loop
 * over the rows names the one that fails. The decimal separator is shared state, so the fixture
 * sets the comma before each of its tests and puts the former one back afterwards. Errors are
 * compared by message, through helpers that turn the exception into text. The expected digits rest
 * on a long double in the 80-bit extended format.
 */
#include "core/AngleConversions.h"
#include "core/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using Routine = std::string (*)(const std::string&);

// One call and the text wanted from it. The name only labels a failure, since a function pointer
// prints nothing useful. In the table of invalid texts, expected holds just the part quoted in the
// error message.
struct Conversion {
    const char* name;
    Routine routine;
    std::string input;
    std::string expected;
};

// A call that must overflow. There is no expected text, because the message is the same for every
// row.
struct Failure {
    const char* name;
    Routine routine;
    std::string input;
};

// Users with Russian regional settings write ",", the case every table below uses.
class AngleConversions : public ::testing::Test {
protected:
    // The separator outlives a test, so without the save and restore the comma would leak into
    // AngleSeparator, which expects the point.
    void SetUp() override
    {
        saved_ = DecimalSeparator();
        SetDecimalSeparator(',');
    }
    void TearDown() override { SetDecimalSeparator(saved_); }

    // EXPECT_EQ does not stop at a mismatch, so one run reports every wrong row.
    static void ExpectConversions(const std::vector<Conversion>& cases)
    {
        for (const auto& c : cases) {
            EXPECT_EQ(c.routine(c.input), c.expected) << c.name << "(\"" << c.input << "\")";
        }
    }

private:
    char saved_ = '.';
};

// Gives the message of the EConvertError, or "returned ..." with the result when nothing was
// thrown, so that a failed comparison shows what came back instead. An exception of another type
// passes through and fails the test.
std::string ConvertErrorMessage(Routine routine, const std::string& input)
{
    try {
        return "returned " + routine(input);
    } catch (const EConvertError& e) {
        return e.what();
    }
}

std::string OverflowMessage(Routine routine, const std::string& input)
{
    try {
        return "returned " + routine(input);
    } catch (const EOverflow& e) {
        return e.what();
    }
}

// Shows what survives both directions: the writer keeps at most 15 significant digits, so equal
// texts do not prove that the value was read exactly.
std::string ReadAndWrite(const std::string& text)
{
    return NumberToText(TextToNumber(text));
}

// A plain TEST, not one of the fixture, whose SetUp would have replaced the default by the comma.
TEST(AngleSeparator, IsPointUntilSet)
{
    EXPECT_EQ(DecimalSeparator(), '.');
}

// Degrees are split by flooring: 12,3456 gives 12, then 0,3456 * 60 = 20,736 gives 20, then 0,736
// * 60 = 44,16, written with the digits of its nearest single value. The floor goes down for
// negatives too, so -30,5 becomes -31 and the half degree left over, 30 minutes. Minutes of 60 and
// more are accepted on the way back: 10/70/0 is 10 + 70/60.
TEST_F(AngleConversions, WorkedExamples)
{
    ExpectConversions({
        {"DegToRad", DegToRad, "180", "3,14159265358979"},
        {"DegToRad", DegToRad, "12,3456", "0,215471368134212"},
        {"DegToPi", DegToPi, "90", "0,5"},
        {"DegToPi", DegToPi, "30", "0,166666666666667"},
        {"RadToDeg", RadToDeg, "1", "57,2957795130823"},
        {"RadToDeg", RadToDeg, "3,14159265358979", "180"},
        {"PiToDeg", PiToDeg, "0,0685866666666667", "12,3456"},
        {"DegToDms", DegToDms, "12,3456", "12/20/44,1604614257813"},
        {"DegToDms", DegToDms, "359,9999", "359/59/59,67041015625"},
        {"DegToDms", DegToDms, "-30,5", "-31/30/0"},
        {"DmsToDeg", DmsToDeg, "12/20/44,16", "12,3456001281738"},
        {"DmsToDeg", DmsToDeg, "12/30", "12,5"},
        {"DmsToDeg", DmsToDeg, "10/70/0", "11,1666669845581"},
        {"RadToDms", RadToDms, "1", "57/17/44,8086547851563"},
        {"RadToPi", RadToPi, "1", "0,318309886183791"},
        {"DmsToRad", DmsToRad, "12/20/44,16", "0,215471370371267"},
        {"DmsToPi", DmsToPi, "12/20/44,16", "0,0685866673787433"},
        {"PiToRad", PiToRad, "0,5", "1,5707963267949"},
        {"PiToDms", PiToDms, "1,5", "270/0/0"},
    });
}

TEST_F(AngleConversions, ZeroAndNegativeZeroHaveNoSign)
{
    for (const std::string zero : {"0", "-0"}) {
        ExpectConversions({
            {"DegToRad", DegToRad, zero, "0"},
            {"DegToPi", DegToPi, zero, "0"},
            {"RadToDeg", RadToDeg, zero, "0"},
            {"PiToDeg", PiToDeg, zero, "0"},
            {"DegToDms", DegToDms, zero, "0/0/0"},
            {"DmsToDeg", DmsToDeg, zero, "0"},
        });
    }
}

// 16777217 is 2^24 + 1, which no single value holds, so it becomes 16777216. Small negatives floor
// to -1 and leave almost a full degree: for -1E-12 the minutes are just under 60 and floor to 59,
// while the seconds, 60 - 3,6E-9, round up to 60. For -1E-30 the rest is already exactly 1 in
// extended precision, hence 60 minutes and 0 seconds.
TEST_F(AngleConversions, DmsFieldsAreSinglePrecision)
{
    ExpectConversions({
        {"DegToDms", DegToDms, "16777217", "16777216/0/0"},
        {"DegToDms", DegToDms, "1E38", "9,99999968028569E37/0/0"},
        {"DegToDms", DegToDms, "-0,0001", "-1/59/59,6399993896484"},
        {"DegToDms", DegToDms, "-1E-12", "-1/59/60"},
        {"DegToDms", DegToDms, "-1E-30", "-1/60/0"},
        // The minutes are floored as a double, which rounds 60 - 6E-16 up to 60; the
        // seconds come from the extended minutes and keep the tiny negative rest.
        {"DegToDms", DegToDms, "-1E-17", "-1/60/-3,58046925441613E-14"},
        {"DmsToDeg", DmsToDeg, "12,3456", "12,3456001281738"},
        {"DmsToDeg", DmsToDeg, DegToDms("12,3456"), "12,3456001281738"},
    });
}

// A minus on the degrees does not carry over to the minutes: -31/30/0 is -31 + 0,5 = -30,5, which
// undoes the floored split of DegToDms. It follows that -0/30/0 is plus a half, as a zero has no
// sign to pass on.
TEST_F(AngleConversions, DmsFieldsAreAddedWithTheirOwnSigns)
{
    ExpectConversions({
        {"DmsToDeg", DmsToDeg, "-31/30/0", "-30,5"},
        {"DmsToDeg", DmsToDeg, "-30/30/0", "-29,5"},
        {"DmsToDeg", DmsToDeg, "-0/30/0", "0,5"},
        {"DmsToDeg", DmsToDeg, "0/0/3600", "1"},
        {"DmsToDeg", DmsToDeg, "1/-30", "0,5"},
        {"DmsToDeg", DmsToDeg, " 12 / 20 / 30 ", "12,3416662216187"},
        {"DmsToDeg", DmsToDeg, "0/1,5E1/0", "0,25"},
    });
}

TEST_F(AngleConversions, RadiansUseTheDoublePrecisionPi)
{
    // With the extended pi and its reciprocal the last digits would be 753 and 152.
    ExpectConversions({
        {"DegToRad", DegToRad, "22", "0,383972435438752"},
        {"RadToDeg", RadToDeg, "14", "802,140913183153"},
    });
}

// In the first row 119,99857... / 60 lies midway between 1,99997615814209 and 1,99997627735138 and
// must go up; in the last, 450,00077... / 3600 must go down to 0,125000208616257. Dividing by 60
// or 3600 instead of multiplying would leave these ties to the rounding rule.
TEST_F(AngleConversions, DmsFieldsAreScaledByTheStoredReciprocals)
{
    // Each exact quotient lies halfway between two single values; the stored 1/60
    // (a hair high) and 1/3600 (a hair low) decide which way it rounds.
    ExpectConversions({
        {"DmsToDeg", DmsToDeg, "0/119,9985730648040771484375", "1,99997627735138"},
        {"DmsToDeg", DmsToDeg, "0/119,9985730648040771484375/0", "1,99997627735138"},
        {"DmsToDeg", DmsToDeg, "0/0/450,00077784061431884765625", "0,125000208616257"},
    });
}

// The rounding in the middle shows in the result: 3,14159265358979 radians become the text 180 and
// so exactly 1 pi, where a direct division by pi would give 0,999999999999999.
TEST_F(AngleConversions, ChainsPassDegreesRoundedTo15Digits)
{
    ExpectConversions({
        {"RadToPi", RadToPi, "3,14159265358979", "1"},
        {"PiToRad", PiToRad, "1", "3,14159265358979"},
        {"DmsToRad", DmsToRad, "12/20/44,16", DegToRad("12,3456001281738")},
        {"PiToDms", PiToDms, "-0,5", "-90/0/0"},
    });
}

// Digits may be missing on either side of the separator, or on both, which reads as 0. An exponent
// without digits counts as 0, and a value too small for the format becomes 0 without an error.
TEST_F(AngleConversions, ReadsNumberTexts)
{
    const std::vector<std::pair<std::string, long double>> cases = {
        {" 7 ", 7},       {"+3", 3},     {"-2,5", -2.5L}, {",5", 0.5L},   {"5,", 5},
        {",", 0},         {"-,", 0},     {"1E", 1},       {"1e+", 1},     {"2E3", 2000},
        {"1,5e-1", 0.15L}, {"0E4999", 0}, {"1E-4999", 0},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(TextToNumber(text), expected) << '"' << text << '"';
    }
}

// A 64-bit significand holds any 19-digit integer below 2^64 exactly, so here only the last two
// digits bring rounding in.
TEST_F(AngleConversions, AccumulatesMantissaDigitsOneByOne)
{
    // Rounded after each digit, this 21-digit integer ends one unit in the last place
    // above the nearest extended value.
    const std::string digits = "926325471441701108668";
    const long double nearest = std::strtold(digits.c_str(), nullptr);
    EXPECT_EQ(TextToNumber(digits), std::nextafter(nearest, std::numeric_limits<long double>::infinity()));
}

// A further exponent digit is taken only while the exponent so far is below 500. So 4999 is read
// whole, as 499 still lets the last 9 in, but 5000 stops at 500 and the 0 left over makes the text
// invalid, whichever sign the exponent has.
TEST_F(AngleConversions, StopsReadingTheExponentAt500)
{
    EXPECT_EQ(ReadAndWrite("1E600"), "1E600");
    EXPECT_EQ(ReadAndWrite("1E0000499"), "1E499");
    EXPECT_EQ(ReadAndWrite("1E-4999"), "0");
    EXPECT_EQ(ConvertErrorMessage(DegToPi, "1E5000"), "'1E5000' is not a valid floating point value");
    EXPECT_EQ(ConvertErrorMessage(DegToPi, "1E-5000"), "'1E-5000' is not a valid floating point value");
}

// An 80-bit value from its fields, for encodings that no arithmetic produces.
long double FromFields(bool negative, std::uint16_t biasedExponent, std::uint64_t significand)
{
    // The sign is the top bit, above the 15 bits of the exponent.
    const std::uint16_t signAndExponent = static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biasedExponent);
    unsigned char bytes[sizeof(long double)] = {};
    // The extended format in memory on x86: eight bytes of significand, lowest first, then two of
    // sign and exponent. What remains of the long double is padding, left zero.
    std::memcpy(bytes, &significand, sizeof significand);
    std::memcpy(bytes + sizeof significand, &signAndExponent, sizeof signAndExponent);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Plain notation covers 0,0001 up to 15 digits before the separator, and an exponent is used
// outside that. The choice follows the rounding: 999999999999999.9 rounds to 1E15 and gets an
// exponent, while 0.000099999999999999999 rounds up to 0,0001 and gets none.
TEST_F(AngleConversions, WritesNumberTexts)
{
    const std::vector<std::pair<long double, std::string>> cases = {
        {100, "100"},
        {123456789012345, "123456789012345"},
        {57.295779513082320876L, "57,2957795130823"},
        {0.5L, "0,5"},
        {0.0001L, "0,0001"},
        {0.00872664625997165L, "0,00872664625997165"},
        {0.00001L, "1E-5"},
        {2.5E-7L, "2,5E-7"},
        {1E15L, "1E15"},
        {999999999999999.9L, "1E15"},
        {0.000099999999999999999L, "0,0001"},
        {1234567890123456, "1,23456789012346E15"},
        {-1E20L, "-1E20"},
        // Exact tie on the 16th digit: away from zero.
        {44.16046142578125L, "44,1604614257813"},
        {-44.16046142578125L, "-44,1604614257813"},
        // 18 digits first (...455), then 15: not the same as rounding straight to 15.
        {1.234567890123454996L, "1,23456789012346"},
        {-0.0L, "0"},
        {std::numeric_limits<long double>::denorm_min(), "0"},
        {std::numeric_limits<long double>::max(), "1,18973149535723E4932"},
        // Pseudo-denormals: exponent field 0 with the integer bit set, worth 2^-16382 times 1.f.
        {FromFields(false, 0, 0x8000000000000001), "3,36210314311209E-4932"},
        {FromFields(true, 0, 0xFFFFFFFFFFFFFFFF), "-6,72420628622419E-4932"},
        {std::numeric_limits<long double>::infinity(), "INF"},
        {-std::numeric_limits<long double>::infinity(), "-INF"},
        {std::numeric_limits<long double>::quiet_NaN(), "NAN"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(NumberToText(value), expected);
    }
}

// The largest extended value is about 1,18973E4932, so 1,2E4932 is refused while being read, as an
// invalid text and not as an overflow. Below the smallest normal value, about 3,3621E-4932,
// reading still keeps a denormal, but writing gives 0.
TEST_F(AngleConversions, ExtendedRangeLimits)
{
    EXPECT_EQ(ReadAndWrite("1,18973149535723E4932"), "1,18973149535723E4932");
    EXPECT_EQ(ConvertErrorMessage(DegToRad, "1,2E4932"), "'1,2E4932' is not a valid floating point value");
    EXPECT_EQ(ReadAndWrite("3,3621031431121E-4932"), "3,3621031431121E-4932");

    const long double denormal = TextToNumber("1E-4940");
    EXPECT_EQ(std::fpclassify(denormal), FP_SUBNORMAL);
    EXPECT_EQ(NumberToText(denormal), "0");

    ExpectConversions({
        // A denormal argument that the product lifts back into the normal range.
        {"RadToDeg", RadToDeg, "1E-4933", "5,72957795130823E-4932"},
        {"RadToDeg", RadToDeg, "2,0764E4930", "1,18968956580964E4932"},
        {"PiToDeg", PiToDeg, "6,6096E4929", "1,189728E4932"},
        {"DegToDms", DegToDms, "3,4028235E38", "3,40282346638529E38/0/0"},
        {"DmsToDeg", DmsToDeg, "3,4028235E38", "3,40282346638529E38"},
    });
}

// Limits apply to steps on the way, not only to the result. 3E38/3E39/0 has minutes worth 5E37,
// yet the sum 3,5E38 exceeds the largest single value, about 3,4028235E38. RadToPi and PiToRad
// fail in the degrees between their two units, though their own results would fit.
TEST_F(AngleConversions, ValuesBeyondTheirPrecisionOverflow)
{
    const std::vector<Failure> cases = {
        {"DegToDms", DegToDms, "1E39"},
        {"DegToDms", DegToDms, "3,4028236E38"},
        {"DegToDms", DegToDms, "-3,4028236E38"},
        {"RadToDms", RadToDms, "1E39"},
        {"PiToDms", PiToDms, "1E37"},
        {"DmsToDeg", DmsToDeg, "3,4028236E38"},
        {"DmsToDeg", DmsToDeg, "3E38/3E39/0"},
        {"DmsToDeg", DmsToDeg, "1,18E4932/1E4932"},
        {"DmsToRad", DmsToRad, "0/0/1E43"},
        {"DmsToPi", DmsToPi, "1E39"},
        {"RadToDeg", RadToDeg, "2,0766E4930"},
        {"RadToDeg", RadToDeg, "-2,0766E4930"},
        {"RadToPi", RadToPi, "2,0766E4930"},
        {"PiToDeg", PiToDeg, "6,6097E4929"},
        {"PiToRad", PiToRad, "6,6097E4929"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OverflowMessage(c.routine, c.input), "Floating point overflow") << c.name << "(\"" << c.input << "\")";
    }
}

// Only the field that failed is quoted, its spaces included, and the leftmost one when several are
// bad. The text is split at the first two slashes, so 1/2/3/4 has 3/4 as its seconds. A field may
// be left out with its slash, but 12/ has empty minutes and fails.
TEST_F(AngleConversions, NotANumberQuotesTheFailingText)
{
    const std::vector<Conversion> cases = {
        {"DegToRad", DegToRad, "12.5", "12.5"},
        {"DegToRad", DegToRad, "", ""},
        {"DegToPi", DegToPi, " ", " "},
        {"RadToDeg", RadToDeg, "-", "-"},
        {"RadToDeg", RadToDeg, "E5", "E5"},
        {"PiToDeg", PiToDeg, "1,2,3", "1,2,3"},
        {"PiToDeg", PiToDeg, "0x10", "0x10"},
        {"DegToDms", DegToDms, "\t7", "\t7"},
        {"DegToDms", DegToDms, " 1E4933 ", " 1E4933 "},
        {"DmsToDeg", DmsToDeg, "12,5.5", "12,5.5"},
        {"DmsToDeg", DmsToDeg, "1/2/3/4", "3/4"},
        {"DmsToDeg", DmsToDeg, "12/", ""},
        {"DmsToDeg", DmsToDeg, "/30", ""},
        {"DmsToDeg", DmsToDeg, "12//", ""},
        {"DmsToDeg", DmsToDeg, "x/y/z", "x"},
        {"DmsToDeg", DmsToDeg, "1/y/z", "y"},
        {"DmsToDeg", DmsToDeg, "1/2/ z", " z"},
        {"DmsToRad", DmsToRad, "1/2/3/4", "3/4"},
        {"DmsToPi", DmsToPi, "1/-/0", "-"},
        {"RadToDms", RadToDms, "abc", "abc"},
        {"RadToPi", RadToPi, "1 2", "1 2"},
        {"PiToRad", PiToRad, "+", "+"},
        {"PiToDms", PiToDms, "1e5x", "1e5x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConvertErrorMessage(c.routine, c.input), "'" + c.expected + "' is not a valid floating point value")
            << c.name << "(\"" << c.input << "\")";
    }
}

// The separator is switched for reading and writing alike, and the comma then becomes invalid.
// TearDown restores the saved value, so the change needs no undoing here.
TEST_F(AngleConversions, PointSeparatorReadsAndWrites)
{
    SetDecimalSeparator('.');
    ExpectConversions({
        {"DegToRad", DegToRad, "12.3456", "0.215471368134212"},
        {"DegToDms", DegToDms, "12.3456", "12/20/44.1604614257813"},
        {"PiToRad", PiToRad, "0.5", "1.5707963267949"},
        {"DmsToDeg", DmsToDeg, "-1/30.0/0", "-0.5"},
        {"PiToDeg", PiToDeg, "1.5E-7", "2.7E-5"},
    });
    EXPECT_EQ(ConvertErrorMessage(DegToPi, "12,5"), "'12,5' is not a valid floating point value");
}

} // namespace
