/*
 * Runs FindForward over UTF-8 texts and compares the byte offset it returns with an expected one,
 * where -1 stands for no occurrence. The hand-written tables go through Check, which searches each
 * text as given and again between spaces. A separate test places needles in a text of just over 64
 * KiB, at its beginning, around the 64 KiB mark and at its end. The last test draws random texts
 * and takes its expected offsets from CharacterSearch, a slow search over whole characters that
 * shares no code with FindForward.
 */
#include "core/TextSearch.h"
#include "support/SearchOptions.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Offsets are UTF-8 bytes; naming the text before a position keeps Cyrillic cases readable.
constexpr std::ptrdiff_t After(std::string_view prefix)
{
    // Counts bytes, not letters: After("п") is 2 and After("пункт ") is 11, five two-byte letters
    // and a space.
    return static_cast<std::ptrdiff_t>(prefix.size());
}

// One search and its outcome. The views own nothing, so a string built at run time must outlive
// the cases that refer to it. Both start and expected are byte offsets into text, and expected is
// -1 when nothing is to be found.
struct Case {
    const char* label;
    std::string_view text;
    std::ptrdiff_t start;
    std::string_view what;
    bool wholeWord;
    bool matchCase;
    std::ptrdiff_t expected;
};

// Takes the text and start apart from the case, so that Check can pass the padded text with a
// shifted start. Only what and the two options are read from c.
std::ptrdiff_t Find(std::string_view text, std::ptrdiff_t start, const Case& c)
{
    // The start must not be negative here: the cast would turn it into a huge offset.
    return FindForward(text, static_cast<std::size_t>(start), c.what, c.wholeWord, c.matchCase);
}

// Each case runs again with spaces around its text, which must not change the outcome: the
// short texts alone would never reach the eight-byte scan.
void Check(const Case& c)
{
    const std::string context = std::string(c.label) + ": text \"" + std::string(c.text) + "\", what \"" +
        std::string(c.what) + "\", whole word " + std::to_string(c.wholeWord) + ", match case " +
        std::to_string(c.matchCase);
    EXPECT_EQ(Find(c.text, c.start, c), c.expected) << context;

    // A space is no word character, so the padding leaves whole-word results at the edges of the
    // text as they were. Sixteen bytes on either side make even a one-letter text longer than two
    // eight-byte blocks.
    const std::string spaces(16, ' ');
    const std::string padded = spaces + std::string(c.text) + spaces;
    const std::ptrdiff_t shift = static_cast<std::ptrdiff_t>(spaces.size());
    // An offset moves with the padding but -1 does not. For "abcabc" from 3, the padded search
    // starts at 19 and must return 19; a failed search must still return -1, not 15.
    EXPECT_EQ(Find(padded, c.start + shift, c), c.expected < 0 ? -1 : c.expected + shift) << context << ", padded";
}

TEST(TextSearch, StartPositionAndNoWrapAround)
{
    // The start is a lower bound for the first byte of an occurrence, and the search never returns
    // to the beginning: "abcabc" from 1 gives 3, from 4 gives -1. An earlier occurrence that
    // overlaps the start does not matter, so "aaaa" from 1 gives 1. An empty what is never found,
    // even in an empty text.
    const Case cases[] = {
        {"first step from the beginning", "abcabc", 0, "abc", kAnyPart, kAnyCase, 0},
        {"second step from the end of the first", "abcabc", 3, "abc", kAnyPart, kAnyCase, 3},
        {"third step from the end of the text", "abcabc", 6, "abc", kAnyPart, kAnyCase, -1},
        {"start inside the first occurrence", "abcabc", 1, "abc", kAnyPart, kAnyCase, 3},
        {"start inside the last occurrence", "abcabc", 4, "abc", kAnyPart, kAnyCase, -1},
        {"occurrence only before start", "abc xyz", 4, "abc", kAnyPart, kAnyCase, -1},
        {"start beyond the text", "abcabc", 7, "abc", kAnyPart, kAnyCase, -1},
        {"occurrence ending the text", "xyabc", 0, "abc", kAnyPart, kMatchCase, 2},
        {"what is the whole text", "пункт", 0, "пункт", kWholeWord, kMatchCase, 0},
        {"start inside a Cyrillic occurrence", "пункт пункт", After("п"), "пункт", kAnyPart, kAnyCase,
         After("пункт ")},
        {"empty what", "abc", 0, "", kAnyPart, kAnyCase, -1},
        {"empty what in empty text", "", 0, "", kAnyPart, kMatchCase, -1},
        {"what longer than the text", "ab", 0, "abc", kAnyPart, kAnyCase, -1},
        {"anything in empty text", "", 0, "a", kAnyPart, kMatchCase, -1},
        {"overlapping occurrences", "aaaa", 1, "aa", kAnyPart, kMatchCase, 1},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST(TextSearch, MatchCase)
{
    // Case folding cannot be a change of one bit in one byte for every letter: Д and д are D0 94
    // and D0 B4, but Р and р are D0 A0 and D1 80, so "РЯД" covers a changing lead byte. In the
    // last case the start, 1, falls on the second byte of the first letter, and the next word at
    // 11 must be found.
    const Case cases[] = {
        {"other case, case ignored", "Abc", 0, "abc", kAnyPart, kAnyCase, 0},
        {"other case, case matched", "Abc", 0, "abc", kAnyPart, kMatchCase, -1},
        {"same case later", "xAbc abc", 0, "abc", kAnyPart, kMatchCase, 5},
        {"upper-case what", "abc", 0, "ABC", kAnyPart, kAnyCase, 0},
        {"Cyrillic capital, case ignored", "Пункт", 0, "пункт", kAnyPart, kAnyCase, 0},
        {"Cyrillic capital, case matched", "Пункт", 0, "пункт", kAnyPart, kMatchCase, -1},
        {"Cyrillic capitals throughout", "ПУНКТ", 0, "пункт", kAnyPart, kAnyCase, 0},
        {"Cyrillic capitals in what", "на пункте", 0, "ПУНКТ", kAnyPart, kAnyCase, After("на ")},
        {"yo", "Ёлка", 0, "ёлка", kAnyPart, kAnyCase, 0},
        {"yo, case matched", "Ёлка", 0, "ёлка", kAnyPart, kMatchCase, -1},
        {"ghe with upturn", "ҐАНОК", 0, "ґанок", kAnyPart, kAnyCase, 0},
        {"letters whose capital has another lead byte", "РЯД", 0, "ряд", kAnyPart, kAnyCase, 0},
        {"mixed Latin and Cyrillic", "Пикет PK-12а", 0, "пикет pk-12А", kAnyPart, kAnyCase, 0},
        {"mixed Latin and Cyrillic, case matched", "Пикет PK-12а", 0, "Пикет pk-12а", kAnyPart, kMatchCase, -1},
        {"a Latin letter is not its Cyrillic look-alike", "PEPEP", 0, "репер", kAnyPart, kAnyCase, -1},
        {"the first occurrence in either case", "пункт ПУНКТ", 1, "Пункт", kAnyPart, kAnyCase, After("пункт ")},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST(TextSearch, EveryCasePairOfTheCodePage)
{
    // The capital comes first in each pair. The loops below search both ways, so folding must work
    // whether the capital stands in the text or in what.
    const std::pair<std::string_view, std::string_view> pairs[] = {
        {"A", "a"}, {"Z", "z"}, {"А", "а"}, {"П", "п"}, {"Р", "р"}, {"Я", "я"}, {"Ё", "ё"}, {"Ђ", "ђ"},
        {"Ѓ", "ѓ"}, {"Є", "є"}, {"Ѕ", "ѕ"}, {"І", "і"}, {"Ї", "ї"}, {"Ј", "ј"}, {"Љ", "љ"}, {"Њ", "њ"},
        {"Ћ", "ћ"}, {"Ќ", "ќ"}, {"Ў", "ў"}, {"Џ", "џ"}, {"Ґ", "ґ"},
    };
    for (const auto& [upper, lower] : pairs) {
        for (const auto& [letter, other] : {std::pair{upper, lower}, std::pair{lower, upper}}) {
            // The cases below hold views of this string, so it has to live until Check has run on
            // them. The letter stands at offset 2, after "1 ", and the spaces around it let the
            // whole-word searches succeed.
            const std::string text = "1 " + std::string(letter) + " 2";
            const Case cases[] = {
                {"partner, case ignored", text, 0, other, kWholeWord, kAnyCase, 2},
                {"partner, case matched", text, 0, other, kAnyPart, kMatchCase, -1},
                {"itself, case matched", text, 0, letter, kWholeWord, kMatchCase, 2},
            };
            for (const Case& c : cases)
                Check(c);
        }
    }
}

TEST(TextSearch, CharactersThatAreNotLettersNeverFold)
{
    // Each pair differs only in a bit that folds some letter, so a fold applied by byte
    // pattern alone would equate them.
    const std::pair<std::string_view, std::string_view> pairs[] = {
        {"1", "\x11"}, {"@", "`"}, {"[", "{"}, {"^", "~"}, {"«", "»"}, {"’", "‹"}, {"‚", "›"}, {"¦", "¶"},
    };
    // For example, "@" is 0x40 and "`" is 0x60, which differ by 0x20 just as "A" and "a" do. Each
    // character is also searched for itself with case ignored, so that a search which finds
    // nothing at all would fail too.
    for (const auto& [one, other] : pairs) {
        for (const auto& [text, what] : {std::pair{one, other}, std::pair{other, one}}) {
            const Case cases[] = {
                {"case ignored", text, 0, what, kAnyPart, kAnyCase, -1},
                {"case matched", text, 0, what, kAnyPart, kMatchCase, -1},
                {"itself, case ignored", text, 0, text, kAnyPart, kAnyCase, 0},
            };
            for (const Case& c : cases)
                Check(c);
        }
    }
    // Ѐ and ѐ are a capital and its small letter in Unicode, yet the search is expected to keep
    // them apart: only the pairs listed in the test above, and the plain Latin and Russian
    // alphabets, fold.
    const Case cases[] = {
        {"letters outside the code page", "Ѐ Ѝ", 0, "ѐ", kAnyPart, kAnyCase, -1},
        {"letters outside the code page, other case", "ѐ ѝ", 0, "Ѝ", kAnyPart, kAnyCase, -1},
        {"numero sign and digits", "Пункт №12", 0, "ПУНКТ №12", kWholeWord, kAnyCase, 0},
        {"numero sign is not N", "Пункт N12", 0, "пункт №12", kAnyPart, kAnyCase, -1},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST(TextSearch, WholeWord)
{
    // Only the characters next to the occurrence decide whether it stands apart; those inside what
    // are not judged. So "abc," is refused in "abc,d" because of the d, although the comma itself
    // is a separator. The character before the start counts as well: "xabc" from 1 gives -1. A
    // letter that does not fold, such as Ѐ, is no word character either, so "abc" after it is
    // found at 2.
    const Case cases[] = {
        {"prefix of a word, whole word", "abcd", 0, "abc", kWholeWord, kAnyCase, -1},
        {"prefix of a word, any part", "abcd", 0, "abc", kAnyPart, kAnyCase, 0},
        {"whole word after a longer word", "abcd abc", 0, "abc", kWholeWord, kAnyCase, 5},
        {"letter before", "xabc abc", 0, "abc", kWholeWord, kMatchCase, 5},
        {"digit before", "1abc", 0, "abc", kWholeWord, kAnyCase, -1},
        {"digit after", "abc1", 0, "abc", kWholeWord, kAnyCase, -1},
        {"underscore before", "_abc", 0, "abc", kWholeWord, kAnyCase, -1},
        {"underscore after", "abc_", 0, "abc", kWholeWord, kAnyCase, -1},
        {"text edges", "abc", 0, "abc", kWholeWord, kAnyCase, 0},
        {"spaces", "x abc y", 0, "abc", kWholeWord, kAnyCase, 2},
        {"brackets", "(abc)", 0, "abc", kWholeWord, kAnyCase, 1},
        {"punctuation", "a,abc.", 0, "abc", kWholeWord, kAnyCase, 2},
        {"tabs", "1\tabc\t2", 0, "abc", kWholeWord, kAnyCase, 2},
        {"line breaks", "x\r\nabc\r\ny", 0, "abc", kWholeWord, kAnyCase, 3},
        {"Cyrillic letter after", "пунктА", 0, "пункт", kWholeWord, kAnyCase, -1},
        {"Cyrillic letter before", "Апункт", 0, "пункт", kWholeWord, kAnyCase, -1},
        {"Cyrillic word apart", "пунктА пункт А", 0, "пункт", kWholeWord, kAnyCase, After("пунктА ")},
        {"Cyrillic letter before a Latin word", "ёabc", 0, "abc", kWholeWord, kAnyCase, -1},
        {"Cyrillic letter after a Latin word", "abcЯ", 0, "abc", kWholeWord, kAnyCase, -1},
        {"ghe with upturn before", "ґabc", 0, "abc", kWholeWord, kAnyCase, -1},
        {"Serbian letter after", "abcџ", 0, "abc", kWholeWord, kAnyCase, -1},
        {"numero sign before digits", "№12", 0, "12", kWholeWord, kAnyCase, After("№")},
        {"degree sign after digits", "12° 30'", 0, "12", kWholeWord, kAnyCase, 0},
        {"no-break space", "\u00A0abc\u00A0", 0, "abc", kWholeWord, kAnyCase, After("\u00A0")},
        {"guillemets", "«пункт»", 0, "пункт", kWholeWord, kAnyCase, After("«")},
        {"em dash", "пункт—репер", 0, "репер", kWholeWord, kAnyCase, After("пункт—")},
        {"letter outside the code page", "Ѐabc", 0, "abc", kWholeWord, kAnyCase, After("Ѐ")},
        {"micro sign is not Latin or Cyrillic", "5µm", 0, "m", kWholeWord, kAnyCase, After("5µ")},
        {"what ending in a separator, space after", "abc, d", 0, "abc,", kWholeWord, kAnyCase, 0},
        {"what ending in a separator, letter after", "abc,d", 0, "abc,", kWholeWord, kAnyCase, -1},
        {"word before start still counts", "xabc", 1, "abc", kWholeWord, kAnyCase, -1},
    };
    for (const Case& c : cases)
        Check(c);
}

// Exactly size bytes of survey-like text made of whole characters, beginning and ending with a space.
std::string Filler(std::size_t size)
{
    // None of the needles occurs in this pattern, in any case, so the filler adds no occurrence of
    // its own.
    const std::string_view pattern = " пикет 12,5;";
    std::string text;
    for (std::size_t i = 0;; i = (i + 1) % pattern.size()) {
        // A byte from 0xC0 up begins a two-byte character here, since the pattern holds only ASCII
        // and Cyrillic.
        const std::size_t length = static_cast<unsigned char>(pattern[i]) >= 0xC0 ? 2 : 1;
        if (text.size() + length >= size)
            break;
        // Room for at least one more byte is left after each character, which the resize below
        // fills with spaces. With size 4 the result is a space, "п" and a space; with size 3 "п"
        // no longer fits and all three bytes are spaces. Size 0 gives an empty string.
        text += pattern.substr(i, length);
        i += length - 1;
    }
    text.resize(size, ' ');
    return text;
}

TEST(TextSearch, OccurrencesAtEveryOffsetOfALongText)
{
    // Offsets near the beginning, around 64 KiB and at the very end, at every alignment, each
    // occurrence after a near miss.
    constexpr std::size_t kSize = (64u << 10) + 100;
    // The near miss is put right before the occurrence and ends with a space, so that the
    // occurrence is still a whole word. It shares its beginning with the occurrence, which makes
    // the search give up on a partial match and go on.
    struct Needle {
        std::string_view nearMiss;
        std::string_view inText;
        std::string_view what;
        bool matchCase;
    };
    const Needle needles[] = {
        {"Репер 1 ", "Репер 7", "Репер 7", kMatchCase},
        {"РЕПЕР 1 ", "РЕПЕР 7", "репер 7", kAnyCase},
        {"", "q", "Q", kAnyCase},
        {"ЁЗ ", "ёж", "ЁЖ", kAnyCase},
        {"AB ", "Ab", "Ab", kMatchCase},
    };
    for (const Needle& needle : needles) {
        std::vector<std::size_t> offsets;
        for (std::size_t i = 0; i < 40; ++i) {
            offsets.push_back(i);
            offsets.push_back((64u << 10) - 20 + i);
            // With i at 0 the occurrence ends on the last byte of the text: "Репер 7" takes 12
            // bytes and starts at 65624 of 65636.
            offsets.push_back(kSize - needle.inText.size() - i);
        }
        for (const std::size_t offset : offsets) {
            // Near the beginning the near miss does not fit and is left out; otherwise the
            // subtraction would wrap around.
            const std::string before = offset >= needle.nearMiss.size()
                ? Filler(offset - needle.nearMiss.size()) + std::string(needle.nearMiss)
                : Filler(offset);
            const std::string text = before + std::string(needle.inText) + Filler(kSize - offset - needle.inText.size());
            const auto expected = static_cast<std::ptrdiff_t>(offset);
            const std::string context = "offset " + std::to_string(offset) + ", what " + std::string(needle.what);
            EXPECT_EQ(FindForward(text, 0, needle.what, kWholeWord, needle.matchCase), expected) << context;
            // Starts at every alignment up to the occurrence itself.
            for (std::size_t back = 0; back < 8 && back <= offset; ++back) {
                EXPECT_EQ(FindForward(text, offset - back, needle.what, kAnyPart, needle.matchCase), expected)
                    << context << ", start " << offset - back;
            }
            // One byte past its beginning the only occurrence is out of reach. For "q" on the last
            // byte this start equals the size of the text, which must give -1 as well.
            EXPECT_EQ(FindForward(text, offset + 1, needle.what, kAnyPart, needle.matchCase), -1) << context;
        }
    }
}

// Joins the first count characters, so the size of the result is also the byte offset of character
// number count: for "п", "a" and a count of 1 it is 2.
std::string Join(const std::vector<std::string>& characters, std::size_t count)
{
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes += characters[i];
    return bytes;
}

// A search by whole characters against which the byte-wise search is compared on random texts.
class CharacterSearch {
public:
    // Capitals of both alphabets lie 0x20 before their small letters, as with А at U+0410 and а at
    // U+0430. Ё at U+0401 and ё at U+0451 do not, so such letters are listed in pairs, capital
    // first; the list must keep an even length.
    CharacterSearch()
    {
        for (char32_t c = U'A'; c <= U'Z'; ++c)
            AddPair(c, c + 0x20);
        for (char32_t c = U'А'; c <= U'Я'; ++c)
            AddPair(c, c + 0x20);
        const std::u32string others = U"ЁёЂђЃѓЄєЅѕІіЇїЈјЉљЊњЋћЌќЎўЏџҐґ";
        for (std::size_t i = 0; i < others.size(); i += 2)
            AddPair(others[i], others[i + 1]);
    }

    // Each element of text and what is one whole character, and startCharacter counts characters,
    // while the result is in bytes like that of FindForward. An empty what ends the loop at once
    // and gives -1.
    std::ptrdiff_t Find(const std::vector<std::string>& text, std::size_t startCharacter,
                        const std::vector<std::string>& what, bool wholeWord, bool matchCase) const
    {
        for (std::size_t i = startCharacter; i + what.size() <= text.size() && !what.empty(); ++i) {
            bool equal = true;
            for (std::size_t k = 0; k < what.size() && equal; ++k)
                equal = matchCase ? text[i + k] == what[k] : Lower(text[i + k]) == Lower(what[k]);
            // The neighbour before i is looked at even when it lies before startCharacter, and an
            // edge of the text counts as a separator.
            const bool apart = !wholeWord || ((i == 0 || !IsWordCharacter(text[i - 1])) &&
                                              (i + what.size() == text.size() || !IsWordCharacter(text[i + what.size()])));
            if (equal && apart)
                return static_cast<std::ptrdiff_t>(Join(text, i).size());
        }
        return -1;
    }

private:
    // Covers one- and two-byte characters, up to U+07FF, which is enough for the letters added. Ґ,
    // U+0490, becomes D2 90.
    static std::string Utf8(char32_t c)
    {
        if (c < 0x80)
            return std::string(1, static_cast<char>(c));
        return {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    }

    // The small letter is mapped to itself, so that both letters of a pair are keys and
    // IsWordCharacter recognises either.
    void AddPair(char32_t upper, char32_t lower)
    {
        lower_[Utf8(upper)] = Utf8(lower);
        lower_[Utf8(lower)] = Utf8(lower);
    }

    // A character without a pair comes back unchanged and so equals only itself.
    std::string Lower(const std::string& character) const
    {
        const auto found = lower_.find(character);
        return found == lower_.end() ? character : found->second;
    }

    bool IsWordCharacter(const std::string& character) const
    {
        // Needs a character that is not empty. Testing the first byte is enough for digits, since
        // no multi-byte UTF-8 character begins with an ASCII byte.
        return lower_.count(character) != 0 || (character[0] >= '0' && character[0] <= '9') || character == "_";
    }

    // Serves both as the folding table and as the set of letters that count as part of a word.
    std::map<std::string, std::string> lower_;
};

TEST(TextSearch, AgreesWithACharacterByCharacterSearch)
{
    const std::vector<std::string> alphabet = {"a", "A", "b", "п", "П", "р", "Р", "ё", "Ё", "ґ", "Ґ",
                                               "1", "_", " ", "\t", "\r", "\n", "№", "«", "’", "‹", "µ"};
    const CharacterSearch reference;
    // The seed is fixed and the C++ standard defines the sequence of this generator, so a failing
    // trial comes up again on the next run.
    std::mt19937 random(20240607);
    for (int trial = 0; trial < 20000; ++trial) {
        // A few characters per trial, so that occurrences and near misses are frequent.
        std::vector<std::string> few(4);
        for (std::string& character : few)
            character = alphabet[random() % alphabet.size()];
        std::vector<std::string> text(random() % 40);
        for (std::string& character : text)
            character = few[random() % few.size()];
        std::vector<std::string> what(1 + random() % 3);
        for (std::string& character : what)
            character = few[random() % few.size()];
        // The added one allows a start at the very end and keeps the divisor from being zero when
        // the text is empty.
        const std::size_t startCharacter = random() % (text.size() + 1);

        const std::string textBytes = Join(text, text.size());
        const std::string whatBytes = Join(what, what.size());
        const std::size_t startByte = Join(text, startCharacter).size();
        for (const bool wholeWord : {false, true}) {
            for (const bool matchCase : {false, true}) {
                EXPECT_EQ(FindForward(textBytes, startByte, whatBytes, wholeWord, matchCase),
                          reference.Find(text, startCharacter, what, wholeWord, matchCase))
                    << "text \"" << textBytes << "\", start " << startByte << ", what \"" << whatBytes
                    << "\", whole word " << wholeWord << ", match case " << matchCase;
            }
        }
    }
}

} // namespace
