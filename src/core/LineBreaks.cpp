#include "core/LineBreaks.h"

#include "core/ByteWords.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

// The offset of the next CR or LF at or after `from`, or the text's size: eight bytes at a
// time, as lines of coordinates are long runs without either.
std::size_t NextBreakByte(std::string_view text, std::size_t from)
{
    using byte_words::HasByte;
    using byte_words::Load;
    std::size_t i = from;
    while (i + 8 <= text.size()) {
        const std::uint64_t word = Load(text.data() + i);
        if ((HasByte(word, '\r') | HasByte(word, '\n')) != 0)
            break;
        i += 8;
    }
    while (i < text.size() && text[i] != '\r' && text[i] != '\n')
        ++i;
    return i;
}

}  // namespace

std::string_view LineBreakName(TLineBreak lineBreak)
{
    switch (lineBreak) {
    case TLineBreak::CrLf:
        return "CR LF";
    case TLineBreak::Lf:
        return "LF";
    case TLineBreak::Cr:
        return "CR";
    }
    return {};
}

std::string_view LineBreakText(TLineBreak lineBreak)
{
    switch (lineBreak) {
    case TLineBreak::CrLf:
        return "\r\n";
    case TLineBreak::Lf:
        return "\n";
    case TLineBreak::Cr:
        return "\r";
    }
    return {};
}

std::optional<TLineBreak> FirstLineBreak(std::string_view text)
{
    const std::size_t at = NextBreakByte(text, 0);
    if (at == text.size())
        return std::nullopt;
    if (text[at] == '\n')
        return TLineBreak::Lf;
    return at + 1 < text.size() && text[at + 1] == '\n' ? TLineBreak::CrLf : TLineBreak::Cr;
}

void TLineBreakBytes::Count(std::string_view piece)
{
    // Counted in sixteen lanes of bytes, summed once a lane may be full: compilers keep the
    // lanes in a vector register at -O2, and counting runs over every piece of an open.
    constexpr std::size_t kLanes = 16;
    constexpr std::size_t kRounds = 255;
    std::size_t i = 0;
    while (i + kLanes <= piece.size()) {
        std::array<unsigned char, kLanes> crs{};
        std::array<unsigned char, kLanes> lfs{};
        const std::size_t rounds = std::min(kRounds, (piece.size() - i) / kLanes);
        for (std::size_t round = 0; round < rounds; ++round, i += kLanes) {
            std::array<unsigned char, kLanes> bytes;
            std::memcpy(bytes.data(), piece.data() + i, kLanes);
            for (std::size_t lane = 0; lane < kLanes; ++lane) {
                crs[lane] = static_cast<unsigned char>(crs[lane] + (bytes[lane] == '\r'));
                lfs[lane] = static_cast<unsigned char>(lfs[lane] + (bytes[lane] == '\n'));
            }
        }
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            cr += crs[lane];
            lf += lfs[lane];
        }
    }
    for (; i < piece.size(); ++i) {
        cr += piece[i] == '\r';
        lf += piece[i] == '\n';
    }
}

// Every CR LF pair makes one line break of two bytes, every other CR or LF one of its own, so
// the line breaks are all CR LF exactly when there are as many as CRs and as LFs.
bool TLineBreakBytes::Mixed(std::size_t lineBreaks) const
{
    return cr != 0 && lf != 0 && (cr != lineBreaks || lf != lineBreaks);
}

void ConvertLineBreaks(std::string_view text, TLineBreak style, const std::function<void(std::string_view)>& append)
{
    const std::string_view wanted = LineBreakText(style);
    // Line breaks already in the style stay inside the pieces handed on, so a text that needs
    // no change goes in one piece.
    std::size_t pieceStart = 0;
    for (std::size_t at = NextBreakByte(text, 0); at != text.size(); at = NextBreakByte(text, at)) {
        const std::size_t length = text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
        if (text.substr(at, length) != wanted) {
            if (at != pieceStart)
                append(text.substr(pieceStart, at - pieceStart));
            append(wanted);
            pieceStart = at + length;
        }
        at += length;
    }
    if (pieceStart != text.size())
        append(text.substr(pieceStart));
}
