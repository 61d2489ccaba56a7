#pragma once

#include <cstddef>
#include <string_view>

class TSearchPattern;
class TTextRoom;

// What replacing every occurrence came to. Offsets are UTF-8 byte offsets.
struct TReplacement {
    std::size_t count = 0;
    // Where the given position of the old text stands in the new one.
    std::size_t position = 0;
};

// Every occurrence of the pattern in text, as its FindForward steps through them from the start
// (each search beginning at the end of the occurrence before), replaced by with, in one pass
// that writes the whole new text into room, a piece of about a megabyte at a time. Nothing is
// written when there is no occurrence.
// Occurrences are judged in the old text, so a replacement never makes or spoils another one.
// position: a position of the old text to carry over; inside an occurrence it moves to the end
// of that occurrence's replacement, elsewhere it keeps its place among the characters.
TReplacement ReplaceAll(std::string_view text, const TSearchPattern& pattern, std::string_view with,
                        std::size_t position, TTextRoom& room);
