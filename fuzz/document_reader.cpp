// Random bytes read as a document file is, piece by piece: detected, then decoded in the
// detected encoding and in every other, in pieces of sizes drawn from the bytes themselves:
// - each piece is decoded into exactly the room the decoder asks for (AddressSanitizer sees
//   any byte beyond it), and the pieces give what the whole decoding gives;
// - the detected encoding holds every byte, and the text encodes back through EncodeInto to
//   the file's bytes, byte-order mark included;
// - the detector's answer does not depend on the pieces, nor on whether it reads the UTF-8
//   itself or takes the verdict of a UTF-8 decoder that began on the first piece beyond ASCII,
//   as the document reader has it.

#include "Require.h"

#include "core/TextEncoding.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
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

TFileEncoding DetectAsTheReaderDoes(std::string_view bytes, TPieces& pieces)
{
    TEncodingDetector detector;
    std::optional<TTextDecoder> decoder;
    TFileEncoding soFar;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::string_view piece = bytes.substr(at, std::min(pieces.Next(), bytes.size() - at));
        at += piece.size();
        if (!decoder) {
            detector.Feed(piece);
            if (std::all_of(piece.begin(), piece.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
                continue;
            soFar = detector.SoFar();
            decoder.emplace(soFar);
        } else if (soFar.encoding == TEncoding::Utf8) {
            detector.FeedLeavingUtf8(piece);
        } else {
            detector.Feed(piece);
        }
        const auto buffer = std::make_unique<char[]>(TTextDecoder::Room(piece.size()));
        decoder->Decode(piece, buffer.get());
    }
    if (decoder && soFar.encoding == TEncoding::Utf8) {
        const auto buffer = std::make_unique<char[]>(TTextDecoder::Room(0));
        decoder->Finish(buffer.get());
        detector.Utf8Checked(decoder->Valid());
    }
    return detector.Result();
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

    const TFileEncoding asTheReaderDoes = DetectAsTheReaderDoes(bytes, pieces);
    Require(asTheReaderDoes == detected, Shown(bytes) + " is detected as " + Described(asTheReaderDoes) +
                                             " as the reader does but as " + Described(detected) + " in pieces");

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
    }
    return 0;
}
