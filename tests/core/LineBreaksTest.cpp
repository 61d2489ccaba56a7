/*
 * Tests the helpers for the three line-break styles: their names and bytes, the first break of a
 * text, whether a text mixes styles, and conversion to one style. They share one rule: CR LF is a
 * single break, while a CR with no LF after it or an LF with no CR before it is a break of its
 * own. To find a mix, TLineBreakBytes is first fed the text piece by piece through Count, and
 * Mixed is then given the number of line breaks, which the tests supply by hand.
 */
#include "core/LineBreaks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(LineBreaks, NamesAndTexts)
{
    EXPECT_EQ(LineBreakName(TLineBreak::CrLf), "CR LF");
    EXPECT_EQ(LineBreakName(TLineBreak::Lf), "LF");
    EXPECT_EQ(LineBreakName(TLineBreak::Cr), "CR");
    EXPECT_EQ(LineBreakText(TLineBreak::CrLf), "\r\n");
    EXPECT_EQ(LineBreakText(TLineBreak::Lf), "\n");
    EXPECT_EQ(LineBreakText(TLineBreak::Cr), "\r");
}

TEST(LineBreaks, TheFirstLineBreakGivesTheStyle)
{
    // No break at all gives nullopt, not a default style, and breaks after the first have no say.
    // In "a\r\r\nb" the first CR is followed by another CR, so it stands alone and the style is
    // CR.
    const struct {
        const char* name;
        std::string text;
        std::optional<TLineBreak> style;
    } cases[] = {
        {"empty", "", std::nullopt},
        {"one line", "Пункт 1\t6012345.678", std::nullopt},
        {"CR LF", "a\r\nb\nc", TLineBreak::CrLf},
        {"LF", "a\nb\r\nc", TLineBreak::Lf},
        {"CR", "a\rb\r\nc", TLineBreak::Cr},
        {"CR CR LF: a lone CR first", "a\r\r\nb", TLineBreak::Cr},
        {"LF CR: a lone LF first", "a\n\rb", TLineBreak::Lf},
        {"CR LF at the very end", "abc\r\n", TLineBreak::CrLf},
        {"CR at the very end", "abc\r", TLineBreak::Cr},
        // Found eight bytes at a time: past whole words of text.
        {"after a long line", std::string(37, 'x') + "\r\n", TLineBreak::CrLf},
        {"CR LF across a word boundary", std::string(7, 'x') + "\r\n", TLineBreak::CrLf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FirstLineBreak(c.text), c.style);
    }
}

std::string Repeated(const std::string& text, std::size_t times)
{
    std::string repeated;
    for (std::size_t i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// Counted in pieces cut anywhere, even inside a CR LF, and in blocks with a tail.
TEST(LineBreaks, BytesAndLineBreaksTellAMix)
{
    const std::string longLine(150, 'x');
    const struct {
        const char* name;
        std::string text;
        // A CR LF counts one.
        std::size_t lineBreaks;
        // The bytes alone would not tell: "a\n\rb" has one CR and one LF, just like a text with a
        // single CR LF, but it has two line breaks where that has one, and so it is a mix.
        bool mixed;
    } cases[] = {
        {"none", "abc", 0, false},
        {"CR LF", "a\r\nb\r\n", 2, false},
        {"LF", "a\nb\n", 2, false},
        {"CR", "a\rb\r", 2, false},
        {"CR LF and a lone LF", "a\r\nb\nc", 2, true},
        {"CR LF and a lone CR", "a\r\nb\rc", 2, true},
        {"LF and CR", "a\nb\rc", 2, true},
        {"LF CR", "a\n\rb", 2, true},
        {"CR CR LF", "a\r\r\nb", 2, true},
        {"CR LF between long lines", longLine + "\r\n" + longLine + "\r\n" + longLine, 2, false},
        {"a lone LF after long lines", longLine + "\r\n" + longLine + "\r\n" + longLine + "\n", 3, true},
        // More line breaks than a byte counts, in every lane of the count.
        {"many CR LFs", Repeated("\r\n", 3000), 3000, false},
        {"many CR LFs and a lone LF", Repeated("\r\n", 3000) + "\n", 3001, true},
    };
    for (const auto& c : cases) {
        // Size 1 separates every CR from its LF, and the last size takes the text in one piece.
        for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{64}, c.text.size() + 1}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            TLineBreakBytes bytes;
            for (std::size_t at = 0; at < c.text.size(); at += piece)
                bytes.Count(std::string_view(c.text).substr(at, piece));
            EXPECT_EQ(bytes.Mixed(c.lineBreaks), c.mixed);
        }
    }
}

// Keeps the pieces apart as the callback receives them, so that a test can also see how many there
// were. They are copied, so nothing depends on a view outliving its call.
std::vector<std::string> Converted(std::string_view text, TLineBreak style)
{
    std::vector<std::string> pieces;
    ConvertLineBreaks(text, style, [&pieces](std::string_view piece) { pieces.emplace_back(piece); });
    return pieces;
}

std::string Joined(const std::vector<std::string>& pieces)
{
    std::string text;
    for (const std::string& piece : pieces)
        text += piece;
    return text;
}

TEST(LineBreaks, ConvertingGivesEveryLineBreakTheStyle)
{
    // Puts the awkward sequences side by side: "\r\r\n" and "\n\r" are two breaks each, and the
    // final CR has nothing after it to look at.
    const std::string mixed = "a\r\nb\nc\rd\r\r\ne\n\rf\n\n" + std::string(20, 'x') + "\r";
    const std::string x20(20, 'x');
    const struct {
        TLineBreak style;
        std::string text;
    } cases[] = {
        {TLineBreak::CrLf, "a\r\nb\r\nc\r\nd\r\n\r\ne\r\n\r\nf\r\n\r\n" + x20 + "\r\n"},
        {TLineBreak::Lf, "a\nb\nc\nd\n\ne\n\nf\n\n" + x20 + "\n"},
        {TLineBreak::Cr, "a\rb\rc\rd\r\re\r\rf\r\r" + x20 + "\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(LineBreakName(c.style)));
        // Joined first, because where the converter cuts a mixed text is not part of what is
        // tested.
        EXPECT_EQ(Joined(Converted(mixed, c.style)), c.text);
        // Converting again changes nothing, and hands the text on whole.
        EXPECT_EQ(Converted(c.text, c.style), std::vector<std::string>{c.text});
    }
    // An empty text never reaches the callback, not even as an empty piece.
    EXPECT_TRUE(Converted("", TLineBreak::Lf).empty());
    EXPECT_EQ(Converted("Пункт", TLineBreak::Cr), std::vector<std::string>{"Пункт"});
}

} // namespace
