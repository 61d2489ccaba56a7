#pragma once

#include "core/ByteWords.h"
#include "core/Utf8.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Reads UTF-16 piece by piece into UTF-8: a surrogate pair is one character, a surrogate
// without its partner U+FFFD. A piece may end inside a code unit or between the two halves of
// a pair, which wait for the next piece.
class TUtf16Reader {
public:
    explicit TUtf16Reader(bool bigEndian) : bigEndian_(bigEndian) {}

    template <typename Sink>
    void Read(std::string_view bytes, Sink& sink)
    {
        if (bigEndian_)
            ReadAs<true>(bytes, sink);
        else
            ReadAs<false>(bytes, sink);
    }

    // After the last piece: a high surrogate still waiting for its partner, an odd last byte,
    // or both (a pair cut inside its second half) are one U+FFFD.
    template <typename Sink>
    void Finish(Sink& sink)
    {
        if (high_ != 0 || oddByteHeld_)
            IllFormed(sink);
        high_ = 0;
        oddByteHeld_ = false;
    }

    // An even length so far, with surrogates in pairs.
    bool Valid() const { return valid_; }
    // A code unit or a pair waits for the next piece.
    bool Holding() const { return high_ != 0 || oddByteHeld_; }

private:
    template <bool BigEndian>
    static char16_t Unit(char first, char second)
    {
        const auto a = static_cast<unsigned char>(first);
        const auto b = static_cast<unsigned char>(second);
        return static_cast<char16_t>(BigEndian ? (a << 8 | b) : (b << 8 | a));
    }

    template <bool BigEndian, typename Sink>
    void ReadAs(std::string_view bytes, Sink& sink);

    template <typename Sink>
    void Take(char16_t unit, Sink& sink);

    template <typename Sink>
    void IllFormed(Sink& sink)
    {
        sink.Replacement();
        valid_ = false;
    }

    bool bigEndian_;
    // A high surrogate waiting for its low one; 0 for none.
    char16_t high_ = 0;
    char oddByte_ = 0;
    bool oddByteHeld_ = false;
    bool valid_ = true;
};

template <bool BigEndian, typename Sink>
void TUtf16Reader::ReadAs(std::string_view bytes, Sink& sink)
{
    // Four ASCII code units in eight bytes: the high byte of each is 0 and the low one below 0x80.
    constexpr bool HighByteLowestInWord = BigEndian == (std::endian::native == std::endian::little);
    constexpr std::uint64_t NotAscii = HighByteLowestInWord ? 0x80FF80FF80FF80FF : 0xFF80FF80FF80FF80;
    constexpr std::size_t Low = BigEndian ? 1 : 0;

    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    if (oddByteHeld_ && p != end) {
        oddByteHeld_ = false;
        Take(Unit<BigEndian>(oddByte_, *p++), sink);
    }
    while (end - p >= 2) {
        if (high_ == 0 && end - p >= 8 && (byte_words::Load(p) & NotAscii) == 0) {
            const char ascii[4] = {p[Low], p[2 + Low], p[4 + Low], p[6 + Low]};
            sink.Append(ascii, 4);
            p += 8;
            continue;
        }
        Take(Unit<BigEndian>(p[0], p[1]), sink);
        p += 2;
    }
    if (p != end) {
        oddByte_ = *p;
        oddByteHeld_ = true;
    }
}

template <typename Sink>
void TUtf16Reader::Take(char16_t unit, Sink& sink)
{
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (high_ != 0) {
        if (low) {
            char utf8[4];
            const char32_t c = 0x10000 + ((char32_t{high_} - 0xD800) << 10) + (unit - 0xDC00);
            sink.Append(utf8, WriteUtf8(c, utf8));
            high_ = 0;
            return;
        }
        IllFormed(sink);
        high_ = 0;
    }
    if (high) {
        high_ = unit;
    } else if (low) {
        IllFormed(sink);
    } else {
        char utf8[3];
        sink.Append(utf8, WriteUtf8(unit, utf8));
    }
}
