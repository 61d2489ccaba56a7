#pragma once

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

}  // namespace byte_words
