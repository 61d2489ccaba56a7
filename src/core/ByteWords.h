#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Eight bytes at a time: the word-at-a-time scans of the codec and the search.
namespace byte_words {

constexpr std::uint64_t EveryByte = 0x0101010101010101;
constexpr std::uint64_t HighBits = 0x8080808080808080;

inline std::uint64_t Load(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The high bit of every zero byte is set; a byte above a zero byte may be flagged too, so
// the result is nonzero exactly when some byte is zero.
constexpr std::uint64_t ZeroBytes(std::uint64_t word)
{
    return (word - EveryByte) & ~word & HighBits;
}

// Nonzero exactly when some byte of the word equals value.
constexpr std::uint64_t HasByte(std::uint64_t word, unsigned char value)
{
    return ZeroBytes(word ^ (EveryByte * value));
}

// The length of the ASCII run at `begin`: survey files are mostly digits, so it is scanned
// eight bytes at a time.
inline std::size_t AsciiRun(const char* begin, const char* end)
{
    const char* p = begin;
    while (end - p >= 8 && (Load(p) & HighBits) == 0)
        p += 8;
    while (p != end && static_cast<unsigned char>(*p) < 0x80)
        ++p;
    return static_cast<std::size_t>(p - begin);
}

}  // namespace byte_words
