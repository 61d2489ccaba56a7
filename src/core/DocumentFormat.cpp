#include "core/DocumentFormat.h"

#include "core/ByteWords.h"
#include "core/Utf8.h"

#include <cstdint>

using byte_words::HighBits;
using byte_words::Load;

std::size_t CountCharacters(std::string_view utf8Text)
{
    // Eight bytes at a time: a column on a line of megabytes is counted on every caret move.
    // A continuation byte has its top bit set and the one below it clear; each byte of the sum
    // counts those of its lane, for up to 255 words, then the lanes are added up.
    constexpr std::uint64_t EveryOtherByte = 0x00FF00FF00FF00FF;
    std::size_t continuations = 0;
    std::size_t i = 0;
    while (i + 8 <= utf8Text.size()) {
        std::uint64_t lanes = 0;
        for (int word = 0; word < 255 && i + 8 <= utf8Text.size(); ++word, i += 8) {
            const std::uint64_t bytes = Load(utf8Text.data() + i);
            lanes += (bytes & ~(bytes << 1) & HighBits) >> 7;
        }
        const std::uint64_t pairs = (lanes & EveryOtherByte) + ((lanes >> 8) & EveryOtherByte);
        continuations += static_cast<std::size_t>((pairs * 0x0001000100010001) >> 48);
    }
    for (; i < utf8Text.size(); ++i)
        continuations += IsContinuationByte(static_cast<unsigned char>(utf8Text[i])) ? 1 : 0;
    return utf8Text.size() - continuations;
}
