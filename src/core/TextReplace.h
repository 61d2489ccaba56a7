#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class TSearchPattern;

// The outcome of replacing every occurrence: the part of the text from the start of the first
// occurrence to the end of the last, as it reads with each occurrence replaced. Offsets are
// UTF-8 byte offsets into the text before the replacement. No occurrence: count 0, start and
// end equal, replaced empty.
struct TReplacement {
    std::size_t start = 0;
    std::size_t end = 0;
    std::string replaced;
    std::size_t count = 0;
    // Where a given position of the old text stands in the new one.
    std::size_t position = 0;
};

// Every occurrence of the pattern in text, as its FindForward steps through them from the start
// (each search beginning at the end of the occurrence before), replaced by with, in one pass.
// Occurrences are judged in the old text, so a replacement never makes or spoils another one.
// position: a position of the old text to carry over; inside an occurrence it moves to the end
// of that occurrence's replacement, elsewhere it keeps its place among the characters.
TReplacement ReplaceAll(std::string_view text, const TSearchPattern& pattern, std::string_view with,
                        std::size_t position);
