#pragma once

#include <array>
#include <cstddef>

// Windows-1251, the code page of the documents. Bytes 0x00-0x7F are ASCII.
// The lookups live in this header so that the converters of whole documents inline them.

namespace cp1251_detail {

// The code page is fixed, so a hand-written table is exact and beats iconv, which also rejects 0x98.
inline constexpr std::array<char32_t, 128> kHighBytes = {
    // 0x80
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    // 0x90; 0x98 has no character and stands for U+0098.
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    // 0xA0
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    // 0xB0
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    // 0xC0
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    // 0xD0
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    // 0xE0
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    // 0xF0
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Every character of the code page lies below this, so the way back needs only its pages.
inline constexpr char32_t kCodePointLimit = 0x2180;
inline constexpr std::size_t kPageSize = 128;
inline constexpr std::size_t kPageCount = kCodePointLimit / kPageSize;

constexpr bool IsInjectiveAndInRange()
{
    for (std::size_t i = 0; i < kHighBytes.size(); ++i) {
        if (kHighBytes[i] < 0x80 || kHighBytes[i] >= kCodePointLimit)
            return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (kHighBytes[j] == kHighBytes[i])
                return false;
        }
    }
    return true;
}
static_assert(IsInjectiveAndInRange(), "every high byte needs its own non-ASCII character for the way back");

constexpr std::size_t CountUsedPages()
{
    std::array<bool, kPageCount> used{};
    std::size_t count = 0;
    for (char32_t codePoint : kHighBytes) {
        if (!used[codePoint / kPageSize]) {
            used[codePoint / kPageSize] = true;
            ++count;
        }
    }
    return count;
}

// The way back, derived from the table so the two cannot disagree: pages of 128 code points,
// each holding the byte of its characters or 0 (no non-ASCII character encodes as 0).
// Page 0 of `pages` is empty and serves every code-point page without characters.
struct ReverseTable {
    std::array<unsigned char, kPageCount> pageOf{};
    std::array<std::array<unsigned char, kPageSize>, CountUsedPages() + 1> pages{};
};

constexpr ReverseTable BuildReverseTable()
{
    ReverseTable table;
    std::size_t nextPage = 1;
    for (std::size_t i = 0; i < kHighBytes.size(); ++i) {
        const std::size_t page = kHighBytes[i] / kPageSize;
        if (table.pageOf[page] == 0)
            table.pageOf[page] = static_cast<unsigned char>(nextPage++);
        table.pages[table.pageOf[page]][kHighBytes[i] % kPageSize] = static_cast<unsigned char>(0x80 + i);
    }
    return table;
}

inline constexpr ReverseTable kReverse = BuildReverseTable();

} // namespace cp1251_detail

// The character of a byte; 0x98, which has no character in the code page, gives U+0098
// so that every byte value survives a load and a save.
constexpr char32_t Cp1251ToUnicode(unsigned char byte)
{
    return byte < 0x80 ? byte : cp1251_detail::kHighBytes[byte - 0x80];
}

// The byte 0..255 that holds codePoint, or -1 when the code page has no such character;
// U+0098 gives 0x98.
constexpr int UnicodeToCp1251(char32_t codePoint)
{
    using namespace cp1251_detail;
    if (codePoint < 0x80)
        return static_cast<int>(codePoint);
    if (codePoint >= kCodePointLimit)
        return -1;
    const unsigned char byte = kReverse.pages[kReverse.pageOf[codePoint / kPageSize]][codePoint % kPageSize];
    return byte == 0 ? -1 : byte;
}
