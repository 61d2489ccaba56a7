#pragma once

#include <cstddef>

// A UTF-8 continuation byte has its top bit set and the one below it clear; every other byte
// starts a character, so stepping back over these finds a character's start.
constexpr bool IsContinuationByte(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// What starts at a non-ASCII byte of UTF-8: a character, the maximal ill-formed subsequence
// there (the longest start of a well-formed sequence, or one byte, as Unicode recommends), or
// the start of a well-formed sequence that the bytes end inside.
struct TUtf8Step {
    enum TKind { Character, IllFormed, Truncated };
    TKind kind;
    std::size_t length;
    char32_t codePoint;  // of a character
};

// Checked as Unicode's Table 3-7 says.
inline TUtf8Step ReadUtf8NonAscii(const char* p, const char* end)
{
    const auto lead = static_cast<unsigned char>(*p);
    if (lead < 0xC2 || lead > 0xF4)
        return {TUtf8Step::IllFormed, 1, 0};  // a continuation byte, an overlong lead C0/C1, or beyond U+10FFFF
    // Cyrillic takes two bytes: the common case first.
    if (lead < 0xE0 && end - p >= 2 && IsContinuationByte(static_cast<unsigned char>(p[1])))
        return {TUtf8Step::Character, 2, (char32_t{lead} & 0x1F) << 6 | (static_cast<unsigned char>(p[1]) & 0x3F)};
    std::size_t length;
    char32_t codePoint;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0xE0) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead < 0xF0) {
        length = 3;
        codePoint = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;  // overlong
        else if (lead == 0xED)
            high = 0x9F;  // surrogates
    } else {
        length = 4;
        codePoint = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;  // overlong
        else if (lead == 0xF4)
            high = 0x8F;  // beyond U+10FFFF
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (p + i == end)
            return {TUtf8Step::Truncated, i, 0};
        const auto byte = static_cast<unsigned char>(p[i]);
        if (byte < low || byte > high)
            return {TUtf8Step::IllFormed, i, 0};
        codePoint = (codePoint << 6) | (byte & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {TUtf8Step::Character, length, codePoint};
}

// Writes the UTF-8 form of a code point below 0x110000 to `out` and returns its length.
inline std::size_t WriteUtf8(char32_t c, char* out)
{
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}
