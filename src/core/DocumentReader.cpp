#include "core/DocumentReader.h"

#include "core/ByteWords.h"

#include <cstring>
#include <string_view>
#include <utility>

TDocumentReader::TDocumentReader(TByteSource& source, std::size_t pieceSize, std::optional<TEncoding> encoding)
    : source_(source), pieceSize_(pieceSize), bytes_(pieceSize, '\0'), given_(encoding)
{
}

std::optional<std::size_t> TDocumentReader::NextPiece(char* text)
{
    const std::size_t read = atEnd_ ? 0 : source_.Read(bytes_.data(), pieceSize_);
    atEnd_ = read == 0;
    bytesRead_ += read;
    const std::string_view bytes(bytes_.data(), read);
    if (bytes.empty()) {
        if (std::exchange(finished_, true))
            return std::nullopt;
        if (!decoder_)
            Decide();
        const std::size_t length = decoder_->Finish(text);
        // For a given encoding known only now.
        encoding_.byteOrderMark = decoder_->SkippedMark();
        if (!given_ && encoding_.encoding == TEncoding::Utf8)
            detector_.Utf8Checked(decoder_->Valid());
        return length;
    }
    if (!decoder_) {
        if (!given_) {
            detector_.Feed(bytes);
            if (byte_words::AsciiRun(bytes.data(), bytes.data() + bytes.size()) == bytes.size()) {
                std::memcpy(text, bytes.data(), bytes.size());
                return bytes.size();
            }
        }
        Decide();
    } else if (!given_) {
        // A UTF-8 decoder judges the bytes as UTF-8 anyway.
        if (encoding_.encoding == TEncoding::Utf8)
            detector_.FeedLeavingUtf8(bytes);
        else
            detector_.Feed(bytes);
    }
    return decoder_->Decode(bytes, text);
}

void TDocumentReader::Decide()
{
    // The first piece may end inside a given encoding's byte-order mark, so the decoder is to skip
    // the mark should the bytes begin with it, and tells at the end whether they did.
    encoding_ = given_ ? TFileEncoding{*given_, !ByteOrderMark(*given_).empty()} : detector_.SoFar();
    decoder_.emplace(encoding_);
}

bool TDocumentReader::Misread() const
{
    return !given_ && detector_.Result() != encoding_;
}

void TDocumentReader::Restart()
{
    encoding_ = given_ ? encoding_ : detector_.Result();
    given_ = encoding_.encoding;
    decoder_.emplace(encoding_);
    finished_ = false;
    bytesRead_ = 0;
    // Should the rewind fail, the text just ends early, as after any read error.
    atEnd_ = !source_.Rewind();
}
