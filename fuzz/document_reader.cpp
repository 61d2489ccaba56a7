// Random bytes read as a document file is, piece by piece: detected, then decoded in the
// detected encoding and in every other, in pieces of sizes drawn from the bytes themselves:
// - each piece is decoded into exactly the room the decoder asks for (AddressSanitizer sees
//   any byte beyond it), and the pieces give what the whole decoding gives;
// - the detected encoding holds every byte, and the text encodes back through EncodeInto to
//   the file's bytes, byte-order mark included;
// - the detector's text size is the decoded length, or a bound for UTF-16 without its mark,
//   and its answer does not depend on the pieces.

#include "Require.h"

#include "core/TextEncoding.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>

namespace {

// Piece sizes of 0 to 64 bytes, drawn the same way for the same input.
class TPieces {
public:
    explicit TPieces(std::string_view bytes)
        : random_(static_cast<std::uint32_t>(std::hash<std::string_view>{}(bytes)))
    {
    }
    std::size_t Next() { return random_() % 65; }

private:
    std::minstd_rand random_;
};

std::string Described(const TFileEncoding& encoding)
{
    return std::string(EncodingName(encoding.encoding)) + (encoding.byteOrderMark ? " with its mark" : "");
}

TEncodingDetector DetectInPieces(std::string_view bytes, TPieces& pieces)
{
    TEncodingDetector detector;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t size = std::min(pieces.Next(), bytes.size() - at);
        detector.Feed(bytes.substr(at, size));
        at += size;
    }
    return detector;
}

struct TRead {
    std::string text;
    bool valid;
};

TRead DecodeInPieces(std::string_view bytes, const TFileEncoding& encoding, TPieces& pieces)
{
    TTextDecoder decoder(encoding);
    TRead read;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t size = std::min(pieces.Next(), bytes.size() - at);
        const auto buffer = std::make_unique<char[]>(TTextDecoder::Room(size));
        read.text.append(buffer.get(), decoder.Decode(bytes.substr(at, size), buffer.get()));
        at += size;
    }
    const auto buffer = std::make_unique<char[]>(TTextDecoder::Room(0));
    read.text.append(buffer.get(), decoder.Finish(buffer.get()));
    read.valid = decoder.Valid();
    return read;
}

std::string EncodedInto(std::string_view text, const TFileEncoding& encoding)
{
    const auto buffer = std::make_unique<char[]>(MaxEncodedBytesPerByte * text.size());
    const std::size_t length = EncodeInto(text, encoding.encoding, buffer.get());
    const std::string_view mark = encoding.byteOrderMark ? ByteOrderMark(encoding.encoding) : "";
    return std::string(mark) + std::string(buffer.get(), length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TPieces pieces(bytes);
    const TEncodingDetector detector = DetectInPieces(bytes, pieces);
    const TFileEncoding detected = detector.Result();
    TEncodingDetector whole;
    whole.Feed(bytes);
    Require(whole.Result() == detected, Shown(bytes) + " is detected as " + Described(detected) + " in pieces but as " +
                                            Described(whole.Result()) + " whole");

    const TRead read = DecodeInPieces(bytes, detected, pieces);
    const std::string context = Shown(bytes) + " read as " + Described(detected);
    Require(read.valid, context + " has bytes that are no text in it");
    Require(EncodedInto(read.text, detected) == bytes,
            context + " saves back as " + Shown(EncodedInto(read.text, detected)));

    for (const TEncoding encoding : Encodings) {
        const TFileEncoding as = detector.As(encoding);
        const TRead other = DecodeInPieces(bytes, as, pieces);
        const std::string otherContext = Shown(bytes) + " read as " + Described(as);
        Require(other.text == DecodeText(bytes, as), otherContext + " differs in pieces");
        const bool bound = (encoding == TEncoding::Utf16LE || encoding == TEncoding::Utf16BE) && !as.byteOrderMark;
        const std::size_t textSize = detector.TextSize(as);
        Require(bound ? textSize >= other.text.size() : textSize == other.text.size(),
                otherContext + ": the text size " + std::to_string(textSize) + " for " +
                    std::to_string(other.text.size()));
    }
    return 0;
}
