#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

class TSearchPattern;

// What replacing every occurrence came to. Offsets are UTF-8 byte offsets.
struct TReplacement {
    std::size_t count = 0;
    // Where the given position of the old text stands in the new one.
    std::size_t position = 0;
};

// Receives the new text piece by piece, in order.
using TextPieces = std::function<void(std::string_view piece)>;

// Every occurrence of the pattern in text, as its FindForward steps through them from the start
// (each search beginning at the end of the occurrence before), replaced by with, in one pass:
// the whole new text goes to pieces, long unchanged runs as views of text itself, so that no
// second copy of it need exist. Nothing goes to pieces when there is no occurrence.
// Occurrences are judged in the old text, so a replacement never makes or spoils another one.
// position: a position of the old text to carry over; inside an occurrence it moves to the end
// of that occurrence's replacement, elsewhere it keeps its place among the characters.
TReplacement ReplaceAll(std::string_view text, const TSearchPattern& pattern, std::string_view with,
                        std::size_t position, const TextPieces& pieces);
