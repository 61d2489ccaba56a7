/*
 * Checks the conversion of angles from one unit to another, first a word at a time through
 * ConvertAngleWord, then over chosen ranges of a text through ConvertAngles. The cases are mostly
 * tables whose rows give the input and the exact result. ConvertAngles asks a StringRoom for space
 * and then tells it how much was filled, so its output can be compared as a plain string. Both
 * functions depend on the decimal separator, which is shared state: the fixture sets a comma
 * before each test and puts the old one back afterwards.
 */
#include "core/TextAngles.h"
#include "core/TextRoom.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using enum TAngleUnit;
using Verdict = TAngleWord::Verdict;

// The new text, written into a string.
struct StringRoom : TTextRoom {
    std::string text;
    std::size_t asked = 0;

    // Grows the text by the size asked and hands out the start of the new tail. The pointer is
    // good only until the string grows again, as that may move its bytes.
    char* Room(std::size_t size) override
    {
        asked = size;
        text.resize(text.size() + size);
        return text.data() + text.size() - size;
    }

    // Cuts the tail to what was filled: 10 bytes of text with a room of 8 make 18, and 5 written
    // leave 15. With asked back at zero, a second call without a new room fails the check unless
    // it reports zero bytes.
    void Written(std::size_t size) override
    {
        EXPECT_LE(size, asked) << "written beyond the room";
        text.resize(text.size() - asked + size);
        asked = 0;
    }
};

class TextAngles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The separator outlives a test, so it is kept before it is changed; TearDown runs even
        // when an assertion ends the test early.
        saved_ = DecimalSeparator();
        SetDecimalSeparator(',');
    }
    void TearDown() override { SetDecimalSeparator(saved_); }

private:
    char saved_ = '.';
};

struct WordCase {
    std::string_view word;
    TAngleForm form;
    Verdict verdict;
    // Empty unless the verdict is Converted.
    std::string_view text;
};

// The empty last member sets no number of decimals. With D/M/S as the target that gives slashes,
// while a number there gives the degree, minute and second signs.
const TAngleForm DmsToDegrees{Dms, Degrees, {}};

TEST_F(TextAngles, WordsAreAnglesOfTheSourceUnitOrLeftAlone)
{
    // A D/M/S word is degrees + minutes/60 + seconds/3600, so -0/30/0 is 0 + 0,5 and has no minus
    // left. 12,3456001281738 is the 32-bit float nearest to 12,3456, printed to 15 digits, whereas
    // the radian rows have double precision. 1E39, refused for D/M/S, lies above the float range
    // of about 3,4E38.
    const WordCase cases[] = {
        {"12/20/44,16", DmsToDegrees, Verdict::Converted, "12,3456001281738"},
        {"12°20′44,16″", DmsToDegrees, Verdict::Converted, "12,3456001281738"},
        {"12°20'44,16\"", DmsToDegrees, Verdict::Converted, "12,3456001281738"},
        {"12°30′", DmsToDegrees, Verdict::Converted, "12,5"},
        {"12°", DmsToDegrees, Verdict::Converted, "12"},
        {"12/30", DmsToDegrees, Verdict::Converted, "12,5"},
        {"-0/30/0", DmsToDegrees, Verdict::Converted, "0,5"},
        {"+3", {Degrees, Radians, {}}, Verdict::Converted, "0,0523598775598299"},
        {"1E2", {Pi, Degrees, {}}, Verdict::Converted, "18000"},
        {"30", {Degrees, Dms, {}}, Verdict::Converted, "30/0/0"},
        {"1", {Radians, Pi, {}}, Verdict::Converted, "0,318309886183791"},
        // Written as numbers, but not numbers of the unit or beyond its range: counted.
        {"12.5", {Degrees, Radians, {}}, Verdict::Refused, ""},
        {"1,2,3", {Degrees, Radians, {}}, Verdict::Refused, ""},
        {"1/2/3/4", DmsToDegrees, Verdict::Refused, ""},
        {"12/", DmsToDegrees, Verdict::Refused, ""},
        {"1E39", {Degrees, Dms, {}}, Verdict::Refused, ""},
        {"1E5000", {Degrees, Radians, {}}, Verdict::Refused, ""},
        {"12°20″", DmsToDegrees, Verdict::Refused, ""},
        {"12′30°", DmsToDegrees, Verdict::Refused, ""},
        {"12°20′30″5", DmsToDegrees, Verdict::Refused, ""},
        {"12°3°0′", DmsToDegrees, Verdict::Refused, ""},
        {"1/2°3′", DmsToDegrees, Verdict::Refused, ""},
        {"12°30′", {Degrees, Radians, {}}, Verdict::Refused, ""},
        {"12/30", {Degrees, Radians, {}}, Verdict::Refused, ""},
        {"18.12.2026", DmsToDegrees, Verdict::Refused, ""},
        // Point names, words and signs without a digit are no angles.
        {"п12", DmsToDegrees, Verdict::NotAnAngle, ""},
        {"T-1", {Degrees, Radians, {}}, Verdict::NotAnAngle, ""},
        {"12а", {Degrees, Radians, {}}, Verdict::NotAnAngle, ""},
        {"-", {Degrees, Radians, {}}, Verdict::NotAnAngle, ""},
        {"0x10", {Degrees, Radians, {}}, Verdict::NotAnAngle, ""},
        {"10:40", {Degrees, Radians, {}}, Verdict::NotAnAngle, ""},
    };
    for (const WordCase& c : cases) {
        const TAngleWord word = ConvertAngleWord(c.word, c.form);
        EXPECT_EQ(word.verdict, c.verdict) << c.word;
        // Compared for refused words too, so a refusal must not leave a half-built result behind.
        EXPECT_EQ(word.text, c.text) << c.word;
    }
}

// One form gives opposite verdicts before and after the separator changes, so the separator has to
// be looked up at each conversion. It rules the reading of the word and the writing of the result
// alike.
TEST_F(TextAngles, TheRegionalSeparatorDecidesWhatIsANumber)
{
    const TAngleForm degreesToPi{Degrees, Pi, {}};
    EXPECT_EQ(ConvertAngleWord("90,5", degreesToPi).text, "0,502777777777778");
    EXPECT_EQ(ConvertAngleWord("90.5", degreesToPi).verdict, Verdict::Refused);
    SetDecimalSeparator('.');
    EXPECT_EQ(ConvertAngleWord("90.5", degreesToPi).text, "0.502777777777778");
    EXPECT_EQ(ConvertAngleWord("90,5", degreesToPi).verdict, Verdict::Refused);
    EXPECT_EQ(ConvertAngleWord("12°20′44.16″", DmsToDegrees).text, "12.3456001281738");
}

// The seconds as the converter shows them, rounded half up on those digits; seconds that round
// to 60 carry into the minutes and the degrees.
TEST_F(TextAngles, TheSymbolFormRoundsTheConvertersSeconds)
{
    struct Case {
        std::string_view degrees;
        int decimals;
        std::string_view expected;
    };
    // By exact arithmetic 359,9999 has 59,64 seconds, but the converter's 59,67041 give 59,7 at
    // one decimal. With no decimals they become 60, and the carry ends at 360 degrees without
    // wrapping to zero. For -1E-12 the 60 seconds make 60 minutes, which lift the degrees from -1
    // to 0.
    const Case cases[] = {
        {"12,3456", 3, "12°20′44,160″"},  // 12/20/44,1604614257813
        {"12,3456", 2, "12°20′44,16″"},  {"12,3456", 0, "12°20′44″"},
        {"359,9999", 1, "359°59′59,7″"},                                  // 359/59/59,67041015625
        {"359,9999", 0, "360°00′00″"},   {"-30,5", 3, "-31°30′00,000″"},  // -31/30/0, the degrees being the floor
        {"-1E-12", 0, "0°00′00″"},                                        // -1/59/60
        {"1,0001", 2, "1°00′00,36″"},    {"0", 1, "0°00′00,0″"},
    };
    for (const Case& c : cases) {
        const TAngleWord word = ConvertAngleWord(c.degrees, {Degrees, Dms, c.decimals});
        EXPECT_EQ(word.verdict, Verdict::Converted) << c.degrees;
        EXPECT_EQ(word.text, c.expected) << c.degrees << " to " << c.decimals << " decimals";
    }
    // D/M/S into D/M/S rewrites the fields as they are, and refuses those that have no such form.
    const TAngleForm symbols{Dms, Dms, 1};
    // 15,25 is exact in binary, so this is a true tie and shows the half going up.
    EXPECT_EQ(ConvertAngleWord("45/30/15,25", symbols).text, "45°30′15,3″");
    // A missing seconds field counts as zero, and minutes and seconds are padded to two digits.
    EXPECT_EQ(ConvertAngleWord("45/5", symbols).text, "45°05′00,0″");
    // 70 minutes are refused here, not carried into the degrees.
    EXPECT_EQ(ConvertAngleWord("10/70/0", symbols).verdict, Verdict::Refused);
    EXPECT_EQ(ConvertAngleWord("12,5", symbols).verdict, Verdict::Refused);
    EXPECT_EQ(ConvertAngleWord("45°30′15″", {Dms, Dms, {}}).text, "45/30/15");
}

struct TextCase {
    const char* label;
    std::string_view text;
    // Byte offsets with the end excluded: {2, 6} of "a 1/30/0" covers 1/30, which becomes 1,5 and
    // leaves /0 behind it.
    std::vector<TTextRange> ranges;
    std::string_view expected;
    std::size_t converted;
    std::size_t refused;
};

TEST_F(TextAngles, EveryWordInTheRangesBetweenSeparators)
{
    // Semicolons, tabs, spaces and line breaks part the words and must come out untouched. Three
    // words convert, 12.5 is refused, and п1, x and п2 count as neither.
    const std::string_view sheet = "п1;10/30/0\tx 20°15′\r\nп2 12.5 30/0/0;\n";
    const TextCase cases[] = {
        {"the whole text", sheet, {{0, sheet.size()}}, "п1;10,5\tx 20,25\r\nп2 12.5 30;\n", 3, 1},
        {"a part of a line: its ends separate", "a 1/30/0", {{2, 6}}, "a 1,5/0", 1, 0},
        {"nothing selected", sheet, {}, sheet, 0, 0},
        {"a column of lines",
         "1 1/30/0 7\r\n2 2/30/0 8\r\n3 ab 9",
         {{2, 8}, {14, 20}, {26, 28}},
         "1 1,5 7\r\n2 2,5 8\r\n3 ab 9",
         2,
         0},
        {"a column past the end of short lines", "1 1/30/0\r\n2\r\n", {{2, 8}, {11, 11}}, "1 1,5\r\n2\r\n", 1, 0},
        {"spaces and tabs only", " \t ;; ", {{0, 6}}, " \t ;; ", 0, 0},
    };
    for (const TextCase& c : cases) {
        StringRoom written;
        // What lies outside the ranges is copied too, so the room receives the whole text even
        // when no range is given.
        const TAnglesConverted result = ConvertAngles(c.text, c.ranges, DmsToDegrees, 0, written);
        EXPECT_EQ(written.text, c.expected) << c.label;
        EXPECT_EQ(result.converted, c.converted) << c.label;
        EXPECT_EQ(result.refused, c.refused) << c.label;
    }
}

TEST_F(TextAngles, TheFirstRefusedWordAndAPositionAreFoundInTheNewText)
{
    const std::string_view text = "1/30/0 1/30/0 1.5 2/30/0 x";
    StringRoom written;
    const TAngleForm form = DmsToDegrees;
    // Inside the second angle, at the start of the last one, and at the end.
    const std::size_t positions[] = {9, 18, 26};
    // Position 9 lies in the word at 7 to 13, whose new form fills 4 to 7, and moves to the end of
    // that form. Position 18 becomes 12, as two words before it each lost three bytes.
    const std::size_t expected[] = {7, 12, 17};
    for (int i = 0; i < 3; ++i) {
        StringRoom w;
        const TAnglesConverted result =
            ConvertAngles(text, std::vector<TTextRange>{{0, text.size()}}, form, positions[i], w);
        // Offsets into a wrong text would mean nothing, so the test stops here.
        ASSERT_EQ(w.text, "1,5 1,5 1.5 2,5 x");
        EXPECT_EQ(result.position, expected[i]) << "from " << positions[i];
        // An offset in the new text; the same word stood at 14 in the old one.
        EXPECT_EQ(result.firstRefused, 8u);
    }
    // A caret before any change keeps its place.
    EXPECT_EQ(ConvertAngles(text, std::vector<TTextRange>{{7, 13}}, form, 3, written).position, 3u);
}

// A text of megabytes, whose second half a second thread converts: as a whole and as a column of
// a range a line, with a word refused in each half and the caret near the end.
TEST_F(TextAngles, ALongTextIsConvertedInTwoHalvesAsInOne)
{
    constexpr int kLines = 200000;
    std::string text;
    std::string expected;
    std::vector<TTextRange> column;
    for (int i = 0; i < kLines; ++i) {
        const bool refused = i == 1000 || i == kLines - 1000;
        const std::string name = "т" + std::to_string(i) + " ";
        // Taken before the line is appended, while text.size() is still the start of the line.
        // Both spellings of the angle have seven bytes, so one width fits every line.
        column.push_back({text.size() + name.size(), text.size() + name.size() + 7});
        text += name + (refused ? "10.30.0" : "10/30/0") + " м\r\n";
        expected += name + (refused ? "10.30.0" : "10,5") + " м\r\n";
    }
    // Just before the last line break, two bytes from the end in the old text and in the new one.
    const std::size_t caret = text.size() - 2;
    const std::size_t firstRefused = expected.find("10.30.0");
    for (const auto& ranges : {std::vector<TTextRange>{{0, text.size()}}, column}) {
        StringRoom written;
        const TAnglesConverted result = ConvertAngles(text, ranges, DmsToDegrees, caret, written);
        EXPECT_EQ(written.text, expected) << ranges.size() << " ranges";
        EXPECT_EQ(result.converted, std::size_t(kLines - 2));
        EXPECT_EQ(result.refused, 2u);
        // The refusal in the first half has to win over the later one, and the caret found in the
        // second half has to be shifted by the new length of the first.
        EXPECT_EQ(result.firstRefused, firstRefused);
        EXPECT_EQ(result.position, expected.size() - 2);
    }
}

}  // namespace
