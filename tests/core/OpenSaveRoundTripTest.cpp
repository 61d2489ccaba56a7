#include "core/TextEncoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

// A file opened and saved without an edit is written back byte for byte, whatever its
// encoding and line breaks: the bytes are detected and decoded in pieces of random sizes, as
// the reader does, and encoded back in the detected encoding.

namespace {

constexpr char Guard = '#';

// The text of the bytes in the encoding, each piece decoded into exactly the room the decoder
// asks for, with a guard after it.
std::string DecodeInRandomPieces(std::string_view bytes, const TFileEncoding& encoding, std::mt19937& random)
{
    TTextDecoder decoder(encoding);
    std::string text;
    std::size_t at = 0;
    while (true) {
        const std::size_t size = std::min<std::size_t>(bytes.size() - at, random() % 40);
        const std::string_view piece = bytes.substr(at, size);
        const std::size_t room = TTextDecoder::Room(size);
        std::string buffer(room + 8, Guard);
        const std::size_t length =
            at == bytes.size() ? decoder.Finish(buffer.data()) : decoder.Decode(piece, buffer.data());
        EXPECT_LE(length, room);
        EXPECT_EQ(buffer.substr(room), std::string(8, Guard));
        text += buffer.substr(0, length);
        if (at == bytes.size())
            return text;
        at += size;
    }
}

std::string EncodeWithGuard(std::string_view text, const TFileEncoding& encoding)
{
    const std::size_t room = MaxEncodedBytesPerByte * text.size();
    std::string buffer(room + 8, Guard);
    const std::size_t length = EncodeInto(text, encoding.encoding, buffer.data());
    EXPECT_EQ(buffer.substr(room), std::string(8, Guard));
    return std::string(encoding.byteOrderMark ? ByteOrderMark(encoding.encoding) : "") + buffer.substr(0, length);
}

TFileEncoding DetectInRandomPieces(std::string_view bytes, std::mt19937& random, TEncodingDetector& detector)
{
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t size = std::min<std::size_t>(bytes.size() - at, 1 + random() % 40);
        detector.Feed(bytes.substr(at, size));
        at += size;
    }
    return detector.Result();
}

// Opens and saves; returns the detected encoding.
TFileEncoding ExpectRoundTrip(const std::string& bytes, std::mt19937& random)
{
    TEncodingDetector detector;
    const TFileEncoding encoding = DetectInRandomPieces(bytes, random, detector);
    const std::string text = DecodeInRandomPieces(bytes, encoding, random);
    const std::string saved = EncodeWithGuard(text, encoding);
    EXPECT_EQ(saved, bytes) << "read as " << EncodingName(encoding.encoding)
                            << (encoding.byteOrderMark ? " with its mark" : "");
    EXPECT_EQ(FindUnencodable(text, encoding.encoding), std::nullopt);
    return encoding;
}

TEST(OpenSaveRoundTrip, RandomBytes)
{
    std::mt19937 random(20);
    const std::string marks[] = {"", "", "", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
    for (int file = 0; file < 1500; ++file) {
        SCOPED_TRACE(file);
        std::string bytes = marks[random() % std::size(marks)];
        const std::size_t size = random() % 300;
        // Now any byte, now mostly high bytes, now mostly ASCII.
        const unsigned kind = random() % 3;
        while (bytes.size() < size) {
            const auto byte = static_cast<unsigned char>(random());
            const bool asIs = kind == 0 || (kind == 2 && random() % 8 == 0);
            bytes += static_cast<char>(asIs ? byte : kind == 1 ? byte | 0x80 : byte & 0x7F);
        }
        ExpectRoundTrip(bytes, random);
        // Read in any other encoding, the pieces still give the whole text.
        TEncodingDetector detector;
        detector.Feed(bytes);
        for (const TEncoding encoding : Encodings) {
            const TFileEncoding as = detector.As(encoding);
            const std::string text = DecodeInRandomPieces(bytes, as, random);
            EXPECT_EQ(text, DecodeText(bytes, as)) << EncodingName(encoding);
        }
    }
}

// Texts of survey files in every encoding and line-break style; what the encoding cannot hold
// is left out of its texts.
TEST(OpenSaveRoundTrip, RandomTextsInEveryEncodingAndLineBreakStyle)
{
    std::mt19937 random(21);
    const std::vector<std::string> words = {
        "Пункт", "репер", "заложен", "у", "дороги", "на", "отметке", "съёмка", "ХОД", "Ёлкино", "ТРИАНГУЛЯЦИИ",
        "X=6012345.678", "Y=2345678.901", "12", "°", "\t", " ", "Latin", "\0", "№", "«", "»", "—", "±", "€",
        "²", "≈", "░▒▓", "′″", "漢字", "😀", "\u0098", "\uFEFF"};
    const std::string breaks[] = {"\r\n", "\n", "\r"};
    for (int file = 0; file < 600; ++file) {
        SCOPED_TRACE(file);
        const TEncoding encoding = Encodings[random() % Encodings.size()];
        const bool mark = !ByteOrderMark(encoding).empty() && random() % 2 == 0;
        // One style, or any of them at each line.
        const int style = static_cast<int>(random() % 4);
        std::string text;
        const std::size_t lines = random() % 12;
        for (std::size_t line = 0; line < lines; ++line) {
            for (std::size_t count = random() % 10; count > 0; --count) {
                const std::string& word = words[random() % words.size()];
                if (!FindUnencodable(word, encoding) && !(word == "\uFEFF" && text.empty()))
                    text += word;
            }
            text += breaks[style == 3 ? random() % 3 : static_cast<unsigned>(style)];
        }
        const TFileEncoding written{encoding, mark};
        const std::string bytes = EncodeText(text, written);
        const TFileEncoding read = ExpectRoundTrip(bytes, random);
        // Unicode is always read as what it is, once it holds more than ASCII.
        const bool beyondAscii =
            std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        if (mark || (encoding == TEncoding::Utf8 && beyondAscii))
            EXPECT_EQ(read, written);
        if (read == written)
            EXPECT_EQ(DecodeText(bytes, read), text);
    }
}

} // namespace
