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
            Flush();
            const std::size_t expectedLeft = expected_ > written_ ? expected_ - written_ : 0;
            const std::size_t size = std::max(std::min(kPieceSize, expectedLeft), std::min(kPieceSize, piece.size()));
            begin_ = at_ = room_.Room(size);
            end_ = at_ + size;
        }
        if (!piece.empty())
            std::memcpy(at_, piece.data(), piece.size());
        at_ += piece.size();
    }

    void Flush()
    {
        if (at_ != begin_)
            room_.Written(static_cast<std::size_t>(at_ - begin_));
        written_ += static_cast<std::size_t>(at_ - begin_);
        begin_ = at_;
    }

private:
    TTextRoom& room_;
    const std::size_t expected_;
    std::size_t written_ = 0;
    char* begin_ = nullptr;
    char* at_ = nullptr;
    char* end_ = nullptr;
};

}  // namespace

TReplacement ReplaceAll(std::string_view text, const TSearchPattern& pattern, std::string_view with,
                        std::size_t position, TTextRoom& room)
{
    TReplacement result;
    result.position = position;
    const std::size_t length = pattern.Length();
    // No larger than the old text unless the replacement is longer.
    RoomWriter writer(room, text.size());
    // The length of the new text written so far, and the end of the old text it stands for.
    std::size_t written = 0;
    std::size_t copied = 0;
    // The replacement with readable bytes after it, for the writer's blocks.
    std::string padded(with);
    padded.resize(with.size() + 2 * RoomWriter::kBlock);
    std::array<std::size_t, kFoundAtOnce> found;
    for (std::size_t count = found.size(); count == found.size();) {
        count = pattern.FindSome(text, copied, found);
        for (const std::size_t at : std::span(found).first(count)) {
            // Views made without substr's check, which this loop would pay at each occurrence.
            writer.Put({text.data() + copied, at - copied}, text.size() - copied);
            writer.Put({padded.data(), with.size()}, padded.size());
            written += at - copied + with.size();
            copied = at + length;
            if (position > at)
                result.position = position >= copied ? position - copied + written : written;
        }
        result.count += count;
    }
    if (result.count == 0)
        return result;
    writer.Put(text.substr(copied), text.size() - copied);
    writer.Flush();
    return result;
}
