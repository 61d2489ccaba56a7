#include "core/TextReplace.h"
#include "core/TextRoom.h"
#include "core/TextSearch.h"
#include "support/SearchOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace {

struct Case {
    const char* label;
    std::string_view text;
    std::string_view what;
    std::string_view with;
    bool wholeWord;
    bool matchCase;
    std::string_view expected;
    std::size_t count;
};

// The new text, written into a string, and what replacing came to.
struct Replaced : TTextRoom {
    std::string text;
    TReplacement replacement;
    std::size_t pieces = 0;
    std::size_t asked = 0;
    // How far the rooms asked for reached.
    std::size_t reached = 0;

    char* Room(std::size_t size) override
    {
        asked = size;
        const std::size_t used = text.size();
        reached = std::max(reached, used + size);
        text.resize(used + size);
        return text.data() + used;
    }

    void Written(std::size_t size) override
    {
        EXPECT_LE(size, asked) << "written beyond the room";
        text.resize(text.size() - asked + size);
        asked = 0;
        ++pieces;
    }
};

Replaced Replace(std::string_view text, std::string_view what, std::string_view with, bool wholeWord, bool matchCase,
                 std::size_t position = 0)
{
    Replaced result;
    result.replacement = ReplaceAll(text, TSearchPattern(what, wholeWord, matchCase), with, position, result);
    return result;
}

TEST(TextReplace, ReplacesEveryOccurrenceUnderTheFindsRules)
{
    const Case cases[] = {
        {"decimal points to commas", "1.5\t2.25\r\n3.0", ".", ",", kAnyPart, kMatchCase, "1,5\t2,25\r\n3,0", 3},
        {"Cyrillic in the other case", "Пункт ПУНКТ пункт", "пункт", "Репер", kAnyPart, kAnyCase,
         "Репер Репер Репер", 3},
        {"Cyrillic, match case", "Пункт ПУНКТ пункт", "пункт", "Репер", kAnyPart, kMatchCase, "Пункт ПУНКТ Репер", 1},
        {"Ё and ё fold", "Ёлка ёлка", "ЁЛКА", "ель", kAnyPart, kAnyCase, "ель ель", 2},
        {"whole word at the line ends", "ход\r\nход 2\r\nпереход\r\nход", "ход", "ХОД", kWholeWord, kAnyCase,
         "ХОД\r\nХОД 2\r\nпереход\r\nХОД", 3},
        {"whole word next to _ and digits", "т1 т _т т_ т", "т", "Т", kWholeWord, kMatchCase, "т1 Т _т т_ Т", 2},
        {"whole word judged in the old text", "a a", "a", "ab", kWholeWord, kMatchCase, "ab ab", 2},
        {"find text inside the replacement", "ab ab", "ab", "xaby", kAnyPart, kMatchCase, "xaby xaby", 2},
        {"a byte one bit from what right after each occurrence", "1,-2,-3,-4,-5", ",", ";", kAnyPart, kAnyCase,
         "1;-2;-3;-4;-5", 4},
        {"a Latin letter in either case", "Aa bA", "a", "x", kAnyPart, kAnyCase, "xx bx", 3},
        {"a Latin letter, match case", "Aa bA", "a", "x", kAnyPart, kMatchCase, "Ax bA", 1},
        {"replacement longer", "1.2", ".", "...", kAnyPart, kMatchCase, "1...2", 1},
        {"replacement shorter", "Угол здания, Угол здания", "Угол здания", "У", kAnyPart, kMatchCase, "У, У", 2},
        {"empty replacement deletes", "a-b-c", "-", "", kAnyPart, kMatchCase, "abc", 2},
        {"occurrences do not overlap", "aaaaa", "aa", "b", kAnyPart, kMatchCase, "bba", 2},
        {"line breaks inside what", "a\r\nb\r\n", "\r\n", " ", kAnyPart, kMatchCase, "a b ", 2},
        {"no occurrence", "Пункт 1", "Репер", "x", kAnyPart, kAnyCase, "Пункт 1", 0},
        {"empty what", "abc", "", "x", kAnyPart, kAnyCase, "abc", 0},
        {"empty text", "", "a", "b", kAnyPart, kAnyCase, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Replaced r = Replace(c.text, c.what, c.with, c.wholeWord, c.matchCase);
        EXPECT_EQ(r.replacement.count, c.count);
        // Nothing is written when nothing is replaced, so the editor keeps its text.
        EXPECT_EQ(r.text, c.count == 0 ? "" : c.expected);
    }
}

// A large text is written in pieces of about a megabyte, never all at once, whether its
// occurrences are dense or it has long unchanged runs.
TEST(TextReplace, LargeTextsGoOutInPieces)
{
    std::string dense;
    for (int i = 0; i < 400000; ++i)
        dense += "1,5\t";
    const Replaced denseResult = Replace(dense, ",", ".", kAnyPart, kMatchCase);
    EXPECT_EQ(denseResult.replacement.count, 400000u);
    EXPECT_EQ(denseResult.text.find(','), std::string::npos);
    EXPECT_EQ(denseResult.text.size(), dense.size());
    EXPECT_GE(denseResult.pieces, 2u);
    // A text that does not grow never asks for room past its size, which would make a room
    // sized for it grow.
    EXPECT_EQ(denseResult.reached, dense.size());

    const std::string sparse = "a," + std::string(3 << 20, 'x') + ",b";
    const Replaced sparseResult = Replace(sparse, ",", ";", kAnyPart, kMatchCase);
    EXPECT_EQ(sparseResult.text, "a;" + std::string(3 << 20, 'x') + ";b");
    EXPECT_GE(sparseResult.pieces, 3u);
}

TEST(TextReplace, CarriesAPositionOver)
{
    // "ab" becomes "xyz" twice in "0ab3ab6"; the new text reads "0xyz3xyz6".
    struct PositionCase {
        std::size_t before;
        std::size_t after;
    };
    const PositionCase cases[] = {
        {0, 0}, {1, 1},  // before the first occurrence, and at its start
        {2, 4},          // inside it: to the end of its replacement
        {3, 4},          // right after it
        {4, 5},          // between the two
        {5, 5 + 3},      // inside the second
        {7, 9},          // at the end of the text
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.before);
        EXPECT_EQ(Replace("0ab3ab6", "ab", "xyz", kAnyPart, kMatchCase, c.before).replacement.position, c.after);
    }
    EXPECT_EQ(Replace("none", "ab", "xyz", kAnyPart, kMatchCase, 3).replacement.position, 3u);
    // A replacement of the same length, which is written over a copy of the old text.
    const PositionCase sameLength[] = {{1, 1}, {2, 3}, {3, 3}, {5, 6}, {7, 7}};
    for (const PositionCase& c : sameLength) {
        SCOPED_TRACE(c.before);
        const Replaced r = Replace("0ab3ab6", "ab", "xy", kAnyPart, kMatchCase, c.before);
        EXPECT_EQ(r.text, "0xy3xy6");
        EXPECT_EQ(r.replacement.position, c.after);
    }
}

// Every occurrence FindForward steps through, and no other: checked on a text long enough for
// the eight-byte scans, with occurrences at every offset.
TEST(TextReplace, AgreesWithStepsOfTheFind)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += std::string(static_cast<std::size_t>(i % 11), 'x') + (i % 3 == 0 ? "Пт" : "пт") + (i % 5 ? " " : "_") +
            (i % 7 == 0 ? (i % 2 ? "x " : "X ") : "");
    for (const std::string_view what : {"пт", "x"}) {
        for (const bool wholeWord : {kAnyPart, kWholeWord}) {
            for (const bool matchCase : {kAnyCase, kMatchCase}) {
                SCOPED_TRACE(testing::Message() << what << ", whole word " << wholeWord << ", match case " << matchCase);
                // Shorter or of the same length, and longer.
                for (const std::string with : {"#", "ПТ"}) {
                    std::string expected;
                    std::size_t count = 0;
                    std::size_t copied = 0;
                    for (std::ptrdiff_t at = FindForward(text, 0, what, wholeWord, matchCase); at >= 0;
                         at = FindForward(text, copied, what, wholeWord, matchCase)) {
                        expected += text.substr(copied, static_cast<std::size_t>(at) - copied) + with;
                        copied = static_cast<std::size_t>(at) + what.size();
                        ++count;
                    }
                    expected += text.substr(copied);
                    const Replaced r = Replace(text, what, with, wholeWord, matchCase);
                    EXPECT_EQ(r.text, expected) << "with " << with;
                    EXPECT_EQ(r.replacement.count, count);
                    EXPECT_GT(count, 0u);
                }
            }
        }
    }
}

}  // namespace
