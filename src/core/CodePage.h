#pragma once

#include <array>
#include <cstddef>

// A single-byte code page: ASCII below 0x80 and a table of 128 characters above. The lookups
// live in this header so that the converters of whole documents inline them.

using THighBytes = std::array<char32_t, 128>;

namespace code_page_detail {

// Every character of the Russian code pages lies below this (the last is U+25A0 of the box
// drawing), so the way back needs only the pages of 128 code points below it.
inline constexpr char32_t kCodePointLimit = 0x2600;
inline constexpr std::size_t kPageSize = 128;
inline constexpr std::size_t kPageCount = kCodePointLimit / kPageSize;

constexpr bool IsInjectiveAndInRange(const THighBytes& highBytes)
{
    for (std::size_t i = 0; i < highBytes.size(); ++i) {
        if (highBytes[i] < 0x80 || highBytes[i] >= kCodePointLimit)
            return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (highBytes[j] == highBytes[i])
                return false;
        }
    }
    return true;
}

constexpr std::size_t CountUsedPages(const THighBytes& highBytes)
{
    std::array<bool, kPageCount> used{};
    std::size_t count = 0;
    for (char32_t codePoint : highBytes) {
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
template <std::size_t UsedPages>
struct ReverseTable {
    std::array<unsigned char, kPageCount> pageOf{};
    std::array<std::array<unsigned char, kPageSize>, UsedPages + 1> pages{};
};

template <std::size_t UsedPages>
constexpr ReverseTable<UsedPages> BuildReverseTable(const THighBytes& highBytes)
{
    ReverseTable<UsedPages> table;
    std::size_t nextPage = 1;
    for (std::size_t i = 0; i < highBytes.size(); ++i) {
        const std::size_t page = highBytes[i] / kPageSize;
        if (table.pageOf[page] == 0)
            table.pageOf[page] = static_cast<unsigned char>(nextPage++);
        table.pages[table.pageOf[page]][highBytes[i] % kPageSize] = static_cast<unsigned char>(0x80 + i);
    }
    return table;
}

// The UTF-8 form of a byte's character, one to three bytes: every character of the code pages
// lies in the Basic Multilingual Plane. Decoding copies the four bytes of the form whole and
// moves on by the length, which spares a branch per byte.
struct Utf8Form {
    std::array<char, 3> bytes;
    unsigned char length;
};
static_assert(sizeof(Utf8Form) == 4);

constexpr std::array<Utf8Form, 256> BuildUtf8Forms(const THighBytes& highBytes)
{
    std::array<Utf8Form, 256> forms{};
    for (std::size_t byte = 0; byte < 0x80; ++byte)
        forms[byte] = {{static_cast<char>(byte), 0, 0}, 1};
    for (std::size_t i = 0; i < highBytes.size(); ++i) {
        const char32_t c = highBytes[i];
        Utf8Form& form = forms[0x80 + i];
        if (c < 0x800)
            form = {{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), 0}, 2};
        else
            form = {{static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                     static_cast<char>(0x80 | (c & 0x3F))},
                    3};
    }
    return forms;
}

}  // namespace code_page_detail

// The conversions of the code page whose high bytes hold the characters of `HighBytes`.
template <const THighBytes& HighBytes>
struct TCodePage {
    static_assert(code_page_detail::IsInjectiveAndInRange(HighBytes),
                  "every high byte needs its own non-ASCII character for the way back");

    static constexpr char32_t ToUnicode(unsigned char byte) { return byte < 0x80 ? byte : HighBytes[byte - 0x80]; }

    // The byte 0..255 that holds codePoint, or -1 when the code page has no such character.
    static constexpr int FromUnicode(char32_t codePoint)
    {
        using namespace code_page_detail;
        if (codePoint < 0x80)
            return static_cast<int>(codePoint);
        if (codePoint >= kCodePointLimit)
            return -1;
        const unsigned char byte = kReverse.pages[kReverse.pageOf[codePoint / kPageSize]][codePoint % kPageSize];
        return byte == 0 ? -1 : byte;
    }

    static constexpr const code_page_detail::Utf8Form& Utf8(unsigned char byte) { return kUtf8Forms[byte]; }

private:
    static constexpr auto kReverse =
        code_page_detail::BuildReverseTable<code_page_detail::CountUsedPages(HighBytes)>(HighBytes);
    static constexpr auto kUtf8Forms = code_page_detail::BuildUtf8Forms(HighBytes);
};
