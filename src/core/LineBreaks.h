#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

// A document keeps the line breaks of its file; the style of its first one is the style of the
// line breaks it adds.
enum class TLineBreak { CrLf, Lf, Cr };

// "CR LF", "LF", "CR".
std::string_view LineBreakName(TLineBreak lineBreak);
// "\r\n", "\n", "\r".
std::string_view LineBreakText(TLineBreak lineBreak);

// The style of the text's first line break; none when it has none. CR LF, a lone CR and a lone
// LF are each one line break.
std::optional<TLineBreak> FirstLineBreak(std::string_view text);

// The CR and LF bytes of a text, counted piece by piece as it is written. With the text's count
// of line breaks (a CR LF is one), they tell whether the line breaks are all of one style
// without a second look at where each stands.
struct TLineBreakBytes {
    std::size_t cr = 0;
    std::size_t lf = 0;

    void Count(std::string_view piece);
    bool Mixed(std::size_t lineBreaks) const;
};

// The text with every line break in the given style, handed to `append` piece by piece.
void ConvertLineBreaks(std::string_view text, TLineBreak style, const std::function<void(std::string_view)>& append);
