#include "core/LineBreaks.h"

#include "core/ByteWords.h"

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
    // Blocks of a fixed size through a local array, which compilers turn into vector code at
    // -O2: counting runs over every piece of an open.
    constexpr std::size_t kBlock = 64;
    std::size_t i = 0;
    for (; i + kBlock <= piece.size(); i += kBlock) {
        std::array<unsigned char, kBlock> block;
        std::memcpy(block.data(), piece.data() + i, kBlock);
        // At most 64, so the sums stay in bytes.
        unsigned char crs = 0;
        unsigned char lfs = 0;
        for (const unsigned char b : block) {
            crs = static_cast<unsigned char>(crs + (b == '\r'));
            lfs = static_cast<unsigned char>(lfs + (b == '\n'));
        }
        cr += crs;
        lf += lfs;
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
