#pragma once

#include "core/Encoding.h"
#include "core/TextSinks.h"
#include "core/Utf16Reader.h"
#include "core/Utf8Reader.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How a file holds its text: the encoding, and whether its bytes begin with the encoding's
// byte-order mark.
struct TFileEncoding {
    TEncoding encoding = TEncoding::Windows1251;
    bool byteOrderMark = false;

    friend bool operator==(const TFileEncoding&, const TFileEncoding&) = default;
};

// The name the user sees: "Windows-1251", "UTF-8", "UTF-16 LE", "UTF-16 BE", "KOI8-R", "CP866".
std::string_view EncodingName(TEncoding encoding);

// The bytes of the encoding's byte-order mark; empty for the single-byte encodings.
std::string_view ByteOrderMark(TEncoding encoding);

// One file byte becomes at most this many bytes of text (a high byte of a code page three).
inline constexpr std::size_t MaxDecodedBytesPerByte = 3;
// One byte of text becomes at most this many file bytes (an ASCII character in UTF-16 two).
inline constexpr std::size_t MaxEncodedBytesPerByte = 2;

// Decides a file's encoding from its bytes, handed over in order, piece by piece. A byte-order
// mark names the encoding when the bytes after it are valid in it. Otherwise valid UTF-8 that
// holds a non-ASCII character is UTF-8. Everything else is Windows-1251, unless its bytes are
// clearly Russian text in KOI8-R or CP866: a wrong guess garbles a file, so unsure means
// Windows-1251.
class TEncodingDetector {
public:
    void Feed(std::string_view bytes);
    // Feeds the bytes without reading them as UTF-8, for a caller that reads them so itself (a
    // UTF-8 decoder) and tells the outcome with Utf8Checked before asking the Result.
    void FeedLeavingUtf8(std::string_view bytes);
    // Whether every byte fed since FeedLeavingUtf8 was first called was UTF-8.
    void Utf8Checked(bool valid) { utf8Checked_ = valid; }

    // After the last piece.
    TFileEncoding Result() const;
    // The encoding that the bytes so far show, a character cut at their end taken as whole: the
    // Result unless the rest of the file belies it.
    TFileEncoding SoFar() const;
    // The file read in the given encoding, with the byte-order mark when the file begins with
    // that encoding's.
    TFileEncoding As(TEncoding encoding) const;

private:
    // The encoding whose byte-order mark the file begins with, if any.
    std::optional<TEncoding> MarkedEncoding() const;
    TFileEncoding Decide(bool utf8, bool utf16) const;
    void FeedStart(std::string_view bytes);
    void Sample(std::string_view bytes);

    std::size_t size_ = 0;
    // The first bytes, where a byte-order mark would be.
    std::array<char, 3> start_{};
    // The first high bytes, a space where other bytes come between, for the letter statistics;
    // empty for a file of ASCII alone.
    std::string sample_;
    std::size_t sampledHighBytes_ = 0;
    bool lastWasHigh_ = false;
    TUtf8Reader utf8_;
    std::optional<bool> utf8Checked_;
    // The UTF-16 of a UTF-16 byte-order mark at the start, read from after the mark.
    std::optional<TUtf16Reader> utf16_;
};

// Turns a file's bytes into UTF-8 text piece by piece, skipping the byte-order mark when the
// encoding has one. A piece may end inside a character.
class TTextDecoder {
public:
    explicit TTextDecoder(const TFileEncoding& encoding);

    // The room that the text of so many bytes takes at most.
    static std::size_t Room(std::size_t bytes) { return MaxDecodedBytesPerByte * bytes + 4; }

    // Writes the text of the next bytes to `text`, which holds Room(bytes.size()), and returns its length.
    std::size_t Decode(std::string_view bytes, char* text);

    // After the last piece: writes the text of the bytes still held, U+FFFD for a character
    // that the file ended inside, to `text`, which holds Room(0), and returns its length.
    std::size_t Finish(char* text);

    // After Finish: true when every byte was text in the encoding (always for a code page;
    // well-formed for UTF-8; an even length with surrogates in pairs for UTF-16). The text of
    // bytes that were not is U+FFFD.
    bool Valid() const;

    // Whether the bytes began with the encoding's byte-order mark, which was skipped.
    bool SkippedMark() const;

private:
    template <typename Sink>
    void Read(std::string_view bytes, Sink& sink);
    template <typename Sink>
    void FinishInto(Sink& sink);
    friend std::string DecodeText(std::string_view fileBytes, const TFileEncoding& encoding);

    TFileEncoding encoding_;
    // The bytes of the byte-order mark that the file has begun with, while it may still be the
    // mark that is skipped.
    std::size_t markSeen_ = 0;
    bool markDecided_;
    TUtf8Reader utf8_;
    TUtf16Reader utf16_;
};

// Writes UTF-8 text, cut at character boundaries, in the encoding without a byte-order mark to
// `bytes`, which holds MaxEncodedBytesPerByte bytes for each byte of text, and returns the
// length. A character the encoding lacks, or an ill-formed UTF-8 subsequence, becomes one '?';
// UTF-8 is written as it is.
std::size_t EncodeInto(std::string_view utf8Text, TEncoding encoding, char* bytes);

// The same conversions of a whole text, byte-order mark included.
std::string DecodeText(std::string_view fileBytes, const TFileEncoding& encoding = {});
std::string EncodeText(std::string_view utf8Text, const TFileEncoding& encoding = {});

// The characters of a text that an encoding cannot hold; an ill-formed UTF-8 subsequence is
// listed as U+FFFD.
struct TUnencodable {
    static constexpr std::size_t MaxListed = 8;
    // The byte offset of the first.
    std::size_t offset = 0;
    // Each of them once, in the order they first appear, at most MaxListed.
    std::vector<std::string> characters;
};
std::optional<TUnencodable> FindUnencodable(std::string_view utf8Text, TEncoding encoding);

// The text with each character the encoding lacks, and each ill-formed subsequence, as '?'.
std::string ReplaceUnencodable(std::string_view utf8Text, TEncoding encoding);
