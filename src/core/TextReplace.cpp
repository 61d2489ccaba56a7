#include "core/TextReplace.h"

#include "core/TextRoom.h"
#include "core/TextSearch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>

namespace {

// The room asked for at a time: large enough that asking costs nothing, small enough that what
// is written is still in the cache when the room's owner reads it.
constexpr std::size_t kPieceSize = 1 << 20;

// Occurrences are found this many at a time, between the copies.
constexpr std::size_t kFoundAtOnce = 256;

// Asks for room a piece at a time, and no more than the text is expected to need, so that a room
// that sized itself by the expected text never grows for the last piece.
class RoomWriter {
public:
    // Short pieces are copied in blocks of this size, which the compiler does without a call.
    static constexpr std::size_t kBlock = 16;

    RoomWriter(TTextRoom& room, std::size_t expected) : room_(room), expected_(expected) {}

    // readable: how many bytes from the piece's start may be read, at least its size. A short
    // piece goes as two blocks where both its source and the room go on that far: what lands
    // past its end is room that the next piece writes over.
    void Put(std::string_view piece, std::size_t readable)
    {
        if (piece.size() <= 2 * kBlock && readable >= 2 * kBlock &&
            static_cast<std::size_t>(end_ - at_) >= 2 * kBlock) {
            std::memcpy(at_, piece.data(), kBlock);
            std::memcpy(at_ + kBlock, piece.data() + kBlock, kBlock);
            at_ += piece.size();
            return;
        }
        while (piece.size() > static_cast<std::size_t>(end_ - at_)) {
            const std::size_t part = static_cast<std::size_t>(end_ - at_);
            if (part != 0)
                std::memcpy(at_, piece.data(), part);
            at_ += part;
            piece.remove_prefix(part);
            Refill(std::min(kPieceSize, piece.size()));
        }
        if (!piece.empty())
            std::memcpy(at_, piece.data(), piece.size());
        at_ += piece.size();
    }

    // The next `size` bytes of the text, in one place, to be written by the caller.
    char* Take(std::size_t size)
    {
        if (size > static_cast<std::size_t>(end_ - at_))
            Refill(size);
        char* taken = at_;
        at_ += size;
        return taken;
    }

    void Flush()
    {
        if (at_ != begin_)
            room_.Written(static_cast<std::size_t>(at_ - begin_));
        written_ += static_cast<std::size_t>(at_ - begin_);
        begin_ = at_;
    }

private:
    // A new room of at least `size` bytes, a piece where the text is expected to go on that far.
    void Refill(std::size_t size)
    {
        Flush();
        const std::size_t expectedLeft = expected_ > written_ ? expected_ - written_ : 0;
        size = std::max(std::min(kPieceSize, expectedLeft), size);
        begin_ = at_ = room_.Room(size);
        end_ = at_ + size;
    }

    TTextRoom& room_;
    const std::size_t expected_;
    std::size_t written_ = 0;
    char* begin_ = nullptr;
    char* at_ = nullptr;
    char* end_ = nullptr;
};

// A run between occurrences at least this long is copied on its own rather than with them.
constexpr std::size_t kLongRun = 4 << 10;

// Occurrences replaced by a text of their own length, from `copied` to the end of the last one:
// the old text is copied whole, a group of close occurrences at a time, and each occurrence
// written over in the copy, so that dense occurrences cost a short copy each, not two.
void WriteOver(RoomWriter& writer, std::string_view text, std::size_t copied, std::span<const std::size_t> found,
               std::string_view with)
{
    const std::size_t length = with.size();
    for (std::size_t first = 0; first < found.size();) {
        if (found[first] - copied >= kLongRun) {
            writer.Put({text.data() + copied, found[first] - copied}, text.size() - copied);
            copied = found[first];
        }
        std::size_t end = found[first] + length;
        std::size_t last = first + 1;
        for (; last < found.size() && found[last] - end < kLongRun && found[last] + length - copied <= kPieceSize;
             ++last)
            end = found[last] + length;
        char* group = writer.Take(end - copied);
        std::memcpy(group, text.data() + copied, end - copied);
        for (std::size_t i = first; i < last; ++i)
            std::memcpy(group + (found[i] - copied), with.data(), length);
        copied = end;
        first = last;
    }
}

// Every byte that the anchor passes, swapped for `with` in the copy from `from` to `to`; returns
// how many were swapped.
std::size_t SwapBytes(const char* from, std::size_t size, text_search_detail::Anchor sought, char with, char* to)
{
    const auto replacement = static_cast<unsigned char>(with);
    // Blocks of a fixed size through local arrays, which compilers turn into vector code at -O2.
    constexpr std::size_t kSwapBlock = 64;
    std::size_t count = 0;
    std::size_t i = 0;
    for (; i + kSwapBlock <= size; i += kSwapBlock) {
        std::array<unsigned char, kSwapBlock> block;
        std::memcpy(block.data(), from + i, kSwapBlock);
        // At most 64, so the sum stays in bytes, as the vector code keeps it.
        unsigned char hits = 0;
        for (unsigned char& b : block) {
            const bool found = sought.Passes(b);
            b = found ? replacement : b;
            hits = static_cast<unsigned char>(hits + found);
        }
        std::memcpy(to + i, block.data(), kSwapBlock);
        count += hits;
    }
    for (; i < size; ++i) {
        const bool found = sought.Passes(static_cast<unsigned char>(from[i]));
        to[i] = found ? with : from[i];
        count += found;
    }
    return count;
}

// One byte for another, the commonest replacement (a decimal separator for the other): the text
// is copied with each occurrence swapped on the way. Returns how many there were.
std::size_t SwapEach(std::string_view text, text_search_detail::Anchor sought, char with, TTextRoom& room)
{
    RoomWriter writer(room, text.size());
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += kPieceSize) {
        const std::size_t piece = std::min(kPieceSize, text.size() - at);
        count += SwapBytes(text.data() + at, piece, sought, with, writer.Take(piece));
    }
    writer.Flush();
    return count;
}

}  // namespace

TReplacement ReplaceAll(std::string_view text, const TSearchPattern& pattern, std::string_view with,
                        std::size_t position, TTextRoom& room)
{
    TReplacement result;
    result.position = position;
    if (const auto sole = pattern.SoleByte(); sole && with.size() == 1) {
        if (pattern.FindForward(text, 0) >= 0)
            result.count = SwapEach(text, *sole, with.front(), room);
        // An occurrence of one byte has no position inside it, so the position stays.
        return result;
    }
    const std::size_t length = pattern.Length();
    // What each replacement adds to the length of the text, modulo 2^64 where it takes away.
    const std::size_t growth = with.size() - length;
    // No larger than the old text unless the replacement is longer.
    RoomWriter writer(room, text.size());
    // The end of the old text written so far.
    std::size_t copied = 0;
    // The replacement with readable bytes after it, for the writer's blocks.
    std::string padded(with);
    padded.resize(with.size() + 2 * RoomWriter::kBlock);
    std::array<std::size_t, kFoundAtOnce> found;
    for (std::size_t count = found.size(); count == found.size();) {
        count = pattern.FindSome(text, copied, found);
        const std::span<const std::size_t> batch = std::span(found).first(count);
        for (const std::size_t at : batch) {
            ++result.count;
            if (position > at)
                result.position = std::max(position, at + length) + result.count * growth;
        }
        if (batch.empty())
            break;
        if (with.size() == length) {
            WriteOver(writer, text, copied, batch, with);
            copied = batch.back() + length;
        } else {
            for (const std::size_t at : batch) {
                // Views made without substr's check, which this loop would pay at each occurrence.
                writer.Put({text.data() + copied, at - copied}, text.size() - copied);
                writer.Put({padded.data(), with.size()}, padded.size());
                copied = at + length;
            }
        }
    }
    if (result.count == 0)
        return result;
    writer.Put(text.substr(copied), text.size() - copied);
    writer.Flush();
    return result;
}
