#include "core/TextReplace.h"

#include "core/TextSearch.h"

#include <string>

namespace {

// Replacements gather in a buffer of about this size before they go out; an unchanged run at
// least this long goes out as it is.
constexpr std::size_t kPieceSize = 1 << 20;

class PieceWriter {
public:
    explicit PieceWriter(const TextPieces& pieces) : pieces_(pieces) { buffer_.reserve(kPieceSize + kPieceSize / 4); }

    void Copy(std::string_view run)
    {
        if (run.size() >= kPieceSize) {
            Flush();
            pieces_(run);
            return;
        }
        Add(run);
    }

    void Add(std::string_view text)
    {
        buffer_.append(text);
        if (buffer_.size() >= kPieceSize)
            Flush();
    }

    void Flush()
    {
        if (!buffer_.empty())
            pieces_(buffer_);
        buffer_.clear();
    }

private:
    const TextPieces& pieces_;
    std::string buffer_;
};

}  // namespace

TReplacement ReplaceAll(std::string_view text, const TSearchPattern& pattern, std::string_view with,
                        std::size_t position, const TextPieces& pieces)
{
    TReplacement result;
    result.position = position;
    const std::size_t length = pattern.Length();
    PieceWriter writer(pieces);
    // The length of the new text written so far, and the end of the old text it stands for.
    std::size_t written = 0;
    std::size_t copied = 0;
    pattern.FindEach(text, 0, [&](std::size_t at) {
        writer.Copy(text.substr(copied, at - copied));
        writer.Add(with);
        written += at - copied + with.size();
        copied = at + length;
        ++result.count;
        if (position > at)
            result.position = position >= copied ? position - copied + written : written;
        return true;
    });
    if (result.count == 0)
        return result;
    writer.Copy(text.substr(copied));
    writer.Flush();
    return result;
}
