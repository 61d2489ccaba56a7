#pragma once

#include "core/ByteWords.h"
#include "core/Utf8.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Reads UTF-8 piece by piece: ASCII runs and characters go to the sink as they are, each
// maximal ill-formed subsequence as U+FFFD. A piece may end inside a character, whose bytes
// wait for the next piece.
class TUtf8Reader {
public:
    template <typename Sink>
    void Read(std::string_view bytes, Sink& sink);

    // After the last piece: the start of a character that the bytes ended inside is U+FFFD.
    template <typename Sink>
    void Finish(Sink& sink)
    {
        if (heldLength_ != 0)
            IllFormed(sink);
        heldLength_ = 0;
    }

    // Every step so far was a character.
    bool Valid() const { return valid_; }
    // The start of a character waits for the next piece.
    bool Holding() const { return heldLength_ != 0; }

private:
    // How far eight bytes of ASCII and two-byte characters, as Cyrillic text is, reach: 8, or 7
    // when the last is the lead byte of a character that goes on; 0 when they hold anything else.
    static std::size_t AsciiAndTwoByteCharacters(std::uint64_t word)
    {
        if constexpr (std::endian::native != std::endian::little)
            return 0;
        using byte_words::HighBits;
        // Each byte's top bits, shifted within it: 10 continues, 110 leads a two-byte character.
        const std::uint64_t continuations = word & ~(word << 1) & HighBits;
        const std::uint64_t leads = word & (word << 1) & ~(word << 2) & HighBits;
        // Bits 1-4 of a lead are clear only in C0 and C1, which lead overlong forms.
        const std::uint64_t longEnough = ((word & 0x1E1E1E1E1E1E1E1E) + 0x7F7F7F7F7F7F7F7F) & HighBits;
        if ((word & HighBits) != (continuations | leads) || (leads << 8) != continuations || (leads & ~longEnough) != 0)
            return 0;
        return 8 - static_cast<std::size_t>(leads >> 63);
    }

    template <typename Sink>
    void IllFormed(Sink& sink)
    {
        sink.Replacement();
        valid_ = false;
    }

    std::array<char, 4> held_{};
    std::size_t heldLength_ = 0;
    bool valid_ = true;
};

template <typename Sink>
void TUtf8Reader::Read(std::string_view bytes, Sink& sink)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    if (heldLength_ != 0) {
        // The held start takes this piece's bytes one at a time until it is judged; a byte that
        // breaks it is read again as the start of what follows.
        TUtf8Step step{TUtf8Step::Truncated, 0, 0};
        while (step.kind == TUtf8Step::Truncated && p != end) {
            held_[heldLength_++] = *p++;
            step = ReadUtf8NonAscii(held_.data(), held_.data() + heldLength_);
        }
        if (step.kind == TUtf8Step::Truncated)
            return;
        if (step.kind == TUtf8Step::Character) {
            sink.Append(held_.data(), step.length);
        } else {
            IllFormed(sink);
            p -= heldLength_ - step.length;
        }
        heldLength_ = 0;
    }
    // Runs of text go to the sink whole: a valid file is copied in one piece. Eight bytes at a
    // time where they are ASCII, ASCII and Cyrillic letters, or single-byte text with no
    // continuation byte in them or after them, where each high byte is ill-formed on its own.
    const char* run = p;
    while (p != end) {
        if (end - p > 8) {
            const std::uint64_t word = byte_words::Load(p);
            const std::uint64_t high = word & byte_words::HighBits;
            if (high == 0) {
                p += 8;
                continue;
            }
            const bool noContinuation = (word & ~(word << 1) & byte_words::HighBits) == 0;
            if (noContinuation && !IsContinuationByte(static_cast<unsigned char>(p[8]))) {
                sink.Append(run, static_cast<std::size_t>(p - run));
                sink.ReplaceHighBytes(p, 8, static_cast<std::size_t>(((high >> 7) * byte_words::EveryByte) >> 56));
                valid_ = false;
                p += 8;
                run = p;
                continue;
            }
            if (const std::size_t length = AsciiAndTwoByteCharacters(word)) {
                p += length;
                continue;
            }
        }
        if (static_cast<unsigned char>(*p) < 0x80) {
            ++p;
            continue;
        }
        const TUtf8Step step = ReadUtf8NonAscii(p, end);
        if (step.kind == TUtf8Step::Character) {
            p += step.length;
            continue;
        }
        sink.Append(run, static_cast<std::size_t>(p - run));
        if (step.kind == TUtf8Step::IllFormed) {
            IllFormed(sink);
        } else {
            std::memcpy(held_.data(), p, step.length);
            heldLength_ = step.length;
        }
        p += step.length;
        run = p;
    }
    sink.Append(run, static_cast<std::size_t>(p - run));
}
