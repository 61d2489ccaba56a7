#include "core/DocumentReader.h"
#include "core/TextEncoding.h"
#include "support/MemoryByteSource.h"
#include "support/ReadWhole.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::string_literals;

std::string Shown(const TFileEncoding& encoding)
{
    return std::string(EncodingName(encoding.encoding)) + (encoding.byteOrderMark ? " with its mark" : "");
}

struct TReading {
    std::string text;
    TFileEncoding encoding;
    bool valid;
    int restarts;
    std::size_t bytesRead;
};

// What a document is when it is read as Document::Open reads it. Every third read gives a single
// byte, as a pipe may give less than a piece, which is no end.
TReading ReadInPieces(std::string_view bytes, std::size_t pieceSize, std::optional<TEncoding> given = {})
{
    TMemoryByteSource source(bytes, [reads = 0]() mutable {
        return ++reads % 3 == 0 ? 1 : std::numeric_limits<std::size_t>::max();
    });
    TDocumentReader reader(source, pieceSize, given);
    std::string text = ReadWhole(reader);
    return {std::move(text), reader.Encoding(), reader.Valid(), source.Rewinds(), reader.BytesRead()};
}

// The first piece beyond ASCII decides, in pieces small enough for the rest to come long after.
TEST(DocumentReader, ARestBeliesTheFirstPiecesOnceAndTheWholeIsReadAgainInItsEncoding)
{
    std::string utf8;
    for (int line = 0; line < 20; ++line)
        utf8 += "Пункт 12\t6000000,000\r\n";
    const struct {
        const char* name;
        std::string bytes;
        TFileEncoding encoding;
        int restarts;
        std::vector<std::size_t> pieceSizes = {1, 2, 5, 64};
    } cases[] = {
        {"UTF-8 until a byte that UTF-8 has not", utf8 + "\xC0\r\n", {TEncoding::Windows1251, false}, 1},
        {"UTF-8 with its mark until such a byte", "\xEF\xBB\xBF" + utf8 + "\xFF", {TEncoding::Windows1251, false}, 1},
        {"UTF-8 cut inside its last character", utf8 + "\xD0", {TEncoding::Windows1251, false}, 1},
        // Valid UTF-8 of rare characters reads as Windows-1251, in pieces that hold them whole,
        // until the Russian after them.
        {"rare characters, then Russian in UTF-8", "\xD4\x80\xD4\x80 " + utf8, {TEncoding::Utf8, false}, 1, {2, 4}},
        {"ASCII until UTF-8", std::string(100, 'a') + "Пункт", {TEncoding::Utf8, false}, 0},
        {"UTF-8 throughout", utf8, {TEncoding::Utf8, false}, 0},
    };
    for (const auto& c : cases) {
        for (const std::size_t pieceSize : c.pieceSizes) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(pieceSize));
            const TReading read = ReadInPieces(c.bytes, pieceSize);
            EXPECT_EQ(Shown(read.encoding), Shown(c.encoding));
            EXPECT_EQ(read.restarts, c.restarts);
            EXPECT_EQ(read.text, DecodeText(c.bytes, c.encoding));
            EXPECT_TRUE(read.valid);
            EXPECT_EQ(read.bytesRead, c.bytes.size());
        }
    }
}

// A given encoding is never second-guessed: bytes that are no text in it are U+FFFD and the
// reading is not valid.
TEST(DocumentReader, AGivenEncodingReadsTheBytesAsTheyAreWithItsMarkWhenTheyBeginWithIt)
{
    const std::string utf16 = "\x1F\x04\x43\x04\x3D\x04\x3A\x04\x42\x04"s;
    const struct {
        const char* name;
        TEncoding given;
        std::string bytes;
        TFileEncoding encoding;
        std::string text;
        bool valid;
    } cases[] = {
        {"UTF-16 LE with its mark", TEncoding::Utf16LE, "\xFF\xFE" + utf16, {TEncoding::Utf16LE, true}, "Пункт", true},
        {"UTF-16 LE without", TEncoding::Utf16LE, utf16, {TEncoding::Utf16LE, false}, "Пункт", true},
        {"UTF-16 LE of an odd length", TEncoding::Utf16LE, utf16 + "\x41", {TEncoding::Utf16LE, false}, "Пункт\uFFFD",
         false},
        {"UTF-8 with its mark", TEncoding::Utf8, "\xEF\xBB\xBFПункт", {TEncoding::Utf8, true}, "Пункт", true},
        {"UTF-8 of Windows-1251 bytes", TEncoding::Utf8, "\xCF\xF3\xED\xEA\xF2 1", {TEncoding::Utf8, false},
         "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD 1", false},
        {"UTF-8 cut inside its last character", TEncoding::Utf8, "Пунк\xD1", {TEncoding::Utf8, false}, "Пунк\uFFFD",
         false},
        {"Windows-1251 of UTF-8 with its mark", TEncoding::Windows1251, "\xEF\xBB\xBF\xD0\x9F",
         {TEncoding::Windows1251, false}, "п»їРџ", true},
        {"KOI8-R", TEncoding::Koi8R, "\xF0\xD5\xCE\xCB\xD4", {TEncoding::Koi8R, false}, "Пункт", true},
    };
    for (const auto& c : cases) {
        for (std::size_t pieceSize = 1; pieceSize <= c.bytes.size() + 1; ++pieceSize) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(pieceSize));
            const TReading read = ReadInPieces(c.bytes, pieceSize, c.given);
            EXPECT_EQ(Shown(read.encoding), Shown(c.encoding));
            EXPECT_EQ(read.text, c.text);
            EXPECT_EQ(read.valid, c.valid);
            EXPECT_EQ(read.restarts, 0);
            EXPECT_EQ(read.bytesRead, c.bytes.size());
        }
    }
}

}  // namespace
