// Random bytes read as a document file is, by the document reader over the bytes in memory,
// in pieces of sizes drawn from the bytes themselves, with reads cut shorter still, as a pipe
// gives them: in the encoding it detects, reading again when the rest belies the first
// pieces, and in every encoding given:
// - each piece is decoded into exactly the room the reader asks for (AddressSanitizer sees
//   any byte beyond it), and the pieces give what the whole decoding gives;
// - the detected encoding holds every byte, and the text encodes back through EncodeInto to
//   the file's bytes, byte-order mark included;
// - the reader's answer, and the detector's fed in pieces, do not depend on the pieces: they
//   are the detector's on the whole file, after at most one reading again; a given encoding
//   is never read again, and its text is valid as the whole decoding is.

#include "Require.h"

#include "core/DocumentReader.h"
#include "core/TextEncoding.h"
#include "support/MemoryByteSource.h"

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

struct TRead {
    std::string text;
    TFileEncoding encoding;
    bool valid;
    int restarts;
    std::size_t bytesRead;
};

// As Document::Open reads: again while misread, the text of a misread reading let go first.
TRead ReadAsTheEditorDoes(std::string_view bytes, std::optional<TEncoding> given, TPieces& pieces)
{
    TMemoryByteSource source(bytes, [&pieces] { return pieces.Next(); });
    TDocumentReader reader(source, 1 + pieces.Next(), given);
    for (;;) {
        std::string text;
        for (;;) {
            const auto room = std::make_unique<char[]>(reader.PieceRoom());
            const std::optional<std::size_t> length = reader.NextPiece(room.get());
            if (!length)
                break;
            text.append(room.get(), *length);
        }
        if (!reader.Misread())
            return {text, reader.Encoding(), reader.Valid(), source.Rewinds(), reader.BytesRead()};
        reader.Restart();
    }
}

bool DecodesValid(std::string_view bytes, const TFileEncoding& encoding)
{
    TTextDecoder decoder(encoding);
    const auto text = std::make_unique<char[]>(TTextDecoder::Room(bytes.size()));
    const std::size_t length = decoder.Decode(bytes, text.get());
    decoder.Finish(text.get() + length);
    return decoder.Valid();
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
    TEncodingDetector whole;
    whole.Feed(bytes);
    const TFileEncoding detected = whole.Result();
    const TFileEncoding inPieces = DetectInPieces(bytes, pieces).Result();
    Require(inPieces == detected, Shown(bytes) + " is detected as " + Described(inPieces) + " in pieces but as " +
                                      Described(detected) + " whole");

    const TRead read = ReadAsTheEditorDoes(bytes, {}, pieces);
    Require(read.encoding == detected, Shown(bytes) + " is read as " + Described(read.encoding) + " but detected as " +
                                           Described(detected) + " whole");
    const std::string context = Shown(bytes) + " read as " + Described(detected);
    Require(read.restarts <= 1, context + " was read again " + std::to_string(read.restarts) + " times");
    Require(read.bytesRead == bytes.size(), context + " ended after " + std::to_string(read.bytesRead) + " bytes");
    Require(read.text == DecodeText(bytes, detected), context + " differs in pieces");
    Require(read.valid, context + " has bytes that are no text in it");
    Require(EncodedInto(read.text, detected) == bytes,
            context + " saves back as " + Shown(EncodedInto(read.text, detected)));

    for (const TEncoding encoding : Encodings) {
        const TFileEncoding as = whole.As(encoding);
        const TRead other = ReadAsTheEditorDoes(bytes, encoding, pieces);
        const std::string otherContext = Shown(bytes) + " read as " + Described(as);
        Require(other.encoding == as, otherContext + " is read as " + Described(other.encoding));
        Require(other.restarts == 0, otherContext + " was read again");
        Require(other.bytesRead == bytes.size(), otherContext + " ended after " + std::to_string(other.bytesRead));
        Require(other.text == DecodeText(bytes, as), otherContext + " differs in pieces");
        Require(other.valid == DecodesValid(bytes, as), otherContext + " is valid in pieces but not whole, or the reverse");
    }
    return 0;
}
