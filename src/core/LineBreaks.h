#pragma once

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

// The text with every line break in the given style, handed to `append` piece by piece.
void ConvertLineBreaks(std::string_view text, TLineBreak style, const std::function<void(std::string_view)>& append);
