/*
 * Tests how numbers are shown and how a typed line number is read. GroupDigits splits long numbers
 * into groups of three, and ParseLineNumber accepts spaces between digits, so a grouped number can
 * be typed back; it answers with a verdict, and with a line when that is valid.
 */
#include "core/DigitGroups.h"
#include "core/LineNumber.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(DigitGroups, GroupsOfThreeFromFiveDigitsOn)
{
    // Four digits stay together, so 9999 and 10000 mark the boundary. The last value is the
    // largest of 64 bits.
    const std::pair<std::uint64_t, std::string_view> cases[] = {
        {0, "0"},           {7, "7"},           {999, "999"},          {1000, "1000"},
        {9999, "9999"},     {10000, "10 000"},  {18204, "18 204"},     {100000, "100 000"},
        {999999, "999 999"}, {1000000, "1 000 000"}, {6312004, "6 312 004"},
        {18446744073709551615u, "18 446 744 073 709 551 615"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(GroupDigits(value), expected) << value;
}

TEST(LineNumber, ValidNotANumberAndOutOfRange)
{
    using Verdict = TLineNumber::Verdict;
    struct Case {
        std::string_view text;
        std::size_t lineCount;
        Verdict verdict;
        std::size_t line;
    };
    // Literals are split after a space's bytes because a hex escape would swallow the digits that
    // follow. The number of many nines overflows 64 bits, yet must be out of range, not wrapped
    // round.
    const Case cases[] = {
        {"1", 1, Verdict::Valid, 1},
        {"3", 5, Verdict::Valid, 3},
        {"5", 5, Verdict::Valid, 5},
        {" 42 ", 100, Verdict::Valid, 42},
        {"18 204", 20000, Verdict::Valid, 18204},
        {"18\xC2\xA0" "204", 20000, Verdict::Valid, 18204},
        {"6\xE2\x80\xAF" "312\xE2\x80\x89" "004", 7000000, Verdict::Valid, 6312004},
        {"007", 10, Verdict::Valid, 7},
        {"0", 5, Verdict::OutOfRange, 0},
        {"6", 5, Verdict::OutOfRange, 0},
        {"99999999999999999999999", 5, Verdict::OutOfRange, 0},
        {"", 5, Verdict::NotANumber, 0},
        {"   ", 5, Verdict::NotANumber, 0},
        {"abc", 5, Verdict::NotANumber, 0},
        {"-1", 5, Verdict::NotANumber, 0},
        {"+1", 5, Verdict::NotANumber, 0},
        {"1,5", 5, Verdict::NotANumber, 0},
        {"2x", 5, Verdict::NotANumber, 0},
        {"три", 5, Verdict::NotANumber, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        const TLineNumber parsed = ParseLineNumber(c.text, c.lineCount);
        EXPECT_EQ(parsed.verdict, c.verdict);
        // The line is compared for valid input alone; the zeros in the other rows promise nothing.
        if (c.verdict == Verdict::Valid)
            EXPECT_EQ(parsed.line, c.line);
    }
}

}  // namespace
