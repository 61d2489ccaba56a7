/*
 * Checks the conversion between the UTF-8 text of an editor and the bytes of a file in six
 * encodings. Most tests are tables run through the whole-text functions DecodeText and EncodeText,
 * and many repeat the same data through TTextDecoder in pieces or through EncodeInto with a
 * caller's buffer, expecting equal results. A decoder is fed its pieces in order, then finished,
 * and only then asked whether the bytes were valid. ReplaceUnencodable and FindUnencodable are
 * held to the same idea of what an encoding can store as EncodeText.
 */
#include "core/TextEncoding.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// The second member tells whether the file begins with a byte-order mark; this code page has none,
// so it is false.
constexpr TFileEncoding Windows1251{TEncoding::Windows1251, false};

// The bytes of UTF-16 text as the compiler encodes the literal.
std::string Utf16(std::u16string_view units, bool bigEndian)
{
    std::string bytes;
    // U+0416 gives 04 16 in big-endian order and 16 04 in little-endian. Units are split one by
    // one without a look at their neighbours, so the tests can also build lone surrogates this
    // way.
    for (const char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// The whole text and whether every byte was text, decoded piece by piece.
struct TDecoded {
    std::string text;
    bool valid;
};

// Feeds the bytes to one decoder in pieces of pieceSize, the last one shorter if need be. A size
// of zero would never advance the loop, so callers start at 1.
TDecoded DecodeInPieces(std::string_view bytes, const TFileEncoding& encoding, std::size_t pieceSize)
{
    TTextDecoder decoder(encoding);
    TDecoded decoded;
    // One buffer serves all the pieces: each result is appended to the text before the next call
    // overwrites it.
    std::string buffer(TTextDecoder::Room(pieceSize), '\0');
    for (std::size_t at = 0; at < bytes.size(); at += pieceSize)
        decoded.text.append(buffer.data(), decoder.Decode(bytes.substr(at, pieceSize), buffer.data()));
    // A character cut off by the end of the input is still held by the decoder and comes out only
    // now: "a\xE2\x82" gets its U+FFFD from this call.
    decoded.text.append(buffer.data(), decoder.Finish(buffer.data()));
    // Asked after Finish, because a cut at the very end is not known to be an error before that.
    decoded.valid = decoder.Valid();
    return decoded;
}

TEST(TextEncoding, NamesAndByteOrderMarks)
{
    const struct {
        TEncoding encoding;
        std::string_view name;
        std::string_view mark;
    } cases[] = {
        {TEncoding::Windows1251, "Windows-1251", ""},   {TEncoding::Utf8, "UTF-8", "\xEF\xBB\xBF"},
        {TEncoding::Utf16LE, "UTF-16 LE", "\xFF\xFE"},  {TEncoding::Utf16BE, "UTF-16 BE", "\xFE\xFF"},
        {TEncoding::Koi8R, "KOI8-R", ""},               {TEncoding::Cp866, "CP866", ""},
    };
    // The loop indexes cases by the size of Encodings, so a difference in length must stop the
    // test before it reads past the array. The order of the rows counts as well.
    ASSERT_EQ(std::size(cases), Encodings.size());
    for (std::size_t i = 0; i < Encodings.size(); ++i) {
        EXPECT_EQ(cases[i].encoding, Encodings[i]);
        EXPECT_EQ(EncodingName(cases[i].encoding), cases[i].name);
        EXPECT_EQ(ByteOrderMark(cases[i].encoding), cases[i].mark);
    }
}

// One text in every encoding, with and without the byte-order mark: both directions, whole
// and in pieces of every size.
TEST(TextEncoding, ATextInEveryEncodingBothWays)
{
    // Ё and ё lie apart from the rest of the alphabet in these code pages, and the degree sign is
    // a different byte in each: B0, 9C and F8. Mixing up two tables would therefore show.
    const std::string text = "Ёж и ёлка: Пункт 7, 0,5°\r\nx\n";
    const std::u16string units = u"Ёж и ёлка: Пункт 7, 0,5°\r\nx\n";
    const struct {
        TEncoding encoding;
        std::string bytes;
    } cases[] = {
        {TEncoding::Windows1251, "\xA8\xE6 \xE8 \xB8\xEB\xEA\xE0: \xCF\xF3\xED\xEA\xF2 7, 0,5\xB0\r\nx\n"},
        {TEncoding::Koi8R, "\xB3\xD6 \xC9 \xA3\xCC\xCB\xC1: \xF0\xD5\xCE\xCB\xD4 7, 0,5\x9C\r\nx\n"},
        {TEncoding::Cp866, "\xF0\xA6 \xA8 \xF1\xAB\xAA\xA0: \x8F\xE3\xAD\xAA\xE2 7, 0,5\xF8\r\nx\n"},
        {TEncoding::Utf8, text},
        {TEncoding::Utf16LE, Utf16(units, false)},
        {TEncoding::Utf16BE, Utf16(units, true)},
    };
    for (const auto& c : cases) {
        for (const bool mark : {false, true}) {
            const TFileEncoding encoding{c.encoding, mark};
            // The code pages have an empty mark, so for them both rounds expect the same bytes.
            const std::string bytes = (mark ? std::string(ByteOrderMark(c.encoding)) : "") + c.bytes;
            SCOPED_TRACE(std::string(EncodingName(c.encoding)) + (mark ? " with its mark" : ""));
            EXPECT_EQ(EncodeText(text, encoding), bytes);
            EXPECT_EQ(DecodeText(bytes, encoding), text);
            // Size 1 cuts through the mark, the two-byte letters and the UTF-16 units; the last
            // size passes the whole file in one call.
            for (std::size_t pieceSize = 1; pieceSize <= bytes.size(); ++pieceSize) {
                const TDecoded decoded = DecodeInPieces(bytes, encoding, pieceSize);
                EXPECT_EQ(decoded.text, text) << "pieces of " << pieceSize;
                EXPECT_TRUE(decoded.valid) << "pieces of " << pieceSize;
            }
        }
    }
}

TEST(TextEncoding, Utf16SurrogatePairsBothWays)
{
    // U+10000 is the first code point that needs a surrogate pair, D800 DC00, and U+10FFFD lies
    // close to the last one, so both ends of the pair arithmetic are covered.
    const std::string text = "a😀b\U0010FFFD\U00010000";
    const std::u16string units = u"a😀b\U0010FFFD\U00010000";
    // Two letters and three pairs make 2 + 3 * 2 = 8 units, which confirms that the literal really
    // holds pairs.
    ASSERT_EQ(units.size(), 8u);
    for (const TEncoding encoding : {TEncoding::Utf16LE, TEncoding::Utf16BE}) {
        SCOPED_TRACE(EncodingName(encoding));
        const std::string bytes = Utf16(units, encoding == TEncoding::Utf16BE);
        EXPECT_EQ(EncodeText(text, {encoding, false}), bytes);
        // Cut between the halves of a pair and inside each of their units.
        for (std::size_t pieceSize = 1; pieceSize <= bytes.size(); ++pieceSize)
            EXPECT_EQ(DecodeInPieces(bytes, {encoding, false}, pieceSize).text, text) << "pieces of " << pieceSize;
    }
}

// Bytes that are no text in the encoding are U+FFFD, the rest decodes as it is, and the
// decoder says so at the end, wherever the pieces are cut.
TEST(TextEncoding, BytesThatAreNoTextDecodeAsReplacementCharacters)
{
    // The replacement character takes three bytes in UTF-8, and the rows below differ in how many
    // of them they expect.
    const std::string fffd = "\uFFFD";
    // The start of a possible character that breaks off is replaced once as a whole, so E2 82
    // gives one U+FFFD. A byte that cannot go on from the one before is replaced by itself: ED may
    // not be followed by A0, so ED A0 80 gives three. In UTF-16 the first of two high surrogates
    // is lost, while the second still pairs with DE00.
    const struct {
        const char* name;
        TFileEncoding encoding;
        // Literals with a NUL inside need the s suffix, or the string would end there.
        std::string bytes;
        std::string text;
    } cases[] = {
        {"UTF-8 truncated at the end", {TEncoding::Utf8, false}, "a\xE2\x82", "a" + fffd},
        {"UTF-8 truncated before ASCII", {TEncoding::Utf8, false}, "\xE2\x82z", fffd + "z"},
        {"UTF-8 lone continuation bytes", {TEncoding::Utf8, false}, "\x80\xBF", fffd + fffd},
        {"UTF-8 overlong", {TEncoding::Utf8, false}, "\xC0\x80", fffd + fffd},
        {"UTF-8 surrogate", {TEncoding::Utf8, false}, "\xED\xA0\x80", fffd + fffd + fffd},
        {"UTF-8 beyond U+10FFFF", {TEncoding::Utf8, false}, "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
        {"UTF-8 Windows-1251 letters", {TEncoding::Utf8, false}, "\xCF\xF3", fffd + fffd},
        {"UTF-8 mark begun, then text", {TEncoding::Utf8, true}, "\xEF\xBBz", fffd + "z"},
        {"UTF-8 mark begun, then the end", {TEncoding::Utf8, true}, "\xEF\xBB", fffd},
        {"UTF-16 odd length", {TEncoding::Utf16LE, false}, "a\0b"s, "a" + fffd},
        {"UTF-16 lone high surrogate before a letter", {TEncoding::Utf16LE, false}, "\x3D\xD8" "a\0"s, fffd + "a"},
        {"UTF-16 lone low surrogate", {TEncoding::Utf16BE, false}, "\xDE\x00\x00z"s, fffd + "z"},
        {"UTF-16 two high surrogates, then a low one", {TEncoding::Utf16LE, false}, "\x3D\xD8\x3D\xD8\x00\xDE"s,
         fffd + "😀"},
        {"UTF-16 high surrogate at the end", {TEncoding::Utf16BE, false}, "\x00z\xD8\x3D"s, "z" + fffd},
        {"UTF-16 pair cut inside its second half", {TEncoding::Utf16LE, false}, "\x3D\xD8\x00"s, fffd},
        {"UTF-16 mark begun, then the end", {TEncoding::Utf16LE, true}, "\xFF", fffd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeText(c.bytes, c.encoding), c.text);
        // Each cut has to give the same number of replacements as the whole, so the decoder must
        // remember an unfinished start across calls and not replace it early.
        for (std::size_t pieceSize = 1; pieceSize <= c.bytes.size(); ++pieceSize) {
            const TDecoded decoded = DecodeInPieces(c.bytes, c.encoding, pieceSize);
            EXPECT_EQ(decoded.text, c.text) << "pieces of " << pieceSize;
            EXPECT_FALSE(decoded.valid) << "pieces of " << pieceSize;
        }
    }
}

// A decoder skips the mark only where the file has it; without it the mark is a character.
TEST(TextEncoding, TheByteOrderMarkIsSkippedOnlyWhereItIs)
{
    EXPECT_EQ(DecodeText("\xEF\xBB\xBFz", {TEncoding::Utf8, true}), "z");
    // Without the flag the three bytes are decoded like others and stay in the text as U+FEFF.
    EXPECT_EQ(DecodeText("\xEF\xBB\xBFz", {TEncoding::Utf8, false}), "\uFEFFz");
    // The flag alone removes nothing: a text that does not begin with the mark keeps its first
    // character.
    EXPECT_EQ(DecodeText("z", {TEncoding::Utf8, true}), "z");
    EXPECT_EQ(DecodeText("\xFF\xFEz\0"s, {TEncoding::Utf16LE, true}), "z");
    EXPECT_EQ(DecodeText("\xFF\xFEz\0"s, {TEncoding::Utf16LE, false}), "\uFEFFz");
    // The other UTF-16's mark is a character that is not one.
    EXPECT_EQ(DecodeText("\xFF\xFE\0z"s, {TEncoding::Utf16BE, true}), "\uFFFEz");
    // A file of nothing but its mark is an empty text, and an empty text saved with a mark is just
    // that mark.
    EXPECT_EQ(DecodeText("\xEF\xBB\xBF", {TEncoding::Utf8, true}), "");
    EXPECT_EQ(EncodeText("", {TEncoding::Utf16BE, true}), "\xFE\xFF");
}

// Texts whose file bytes are exactly their Windows-1251 bytes: both directions, and the
// editor's entry filter leaves them alone.
struct TextAndBytes {
    const char* name;
    std::string text;
    // Some literals below are split after a hex escape, because a digit or a letter from a to f
    // right behind it would be read as part of the escape.
    std::string bytes;
};

// One table serves the three tests below, so a new row must hold only characters that Windows-1251
// can store and must be true in both directions.
const TextAndBytes kTextsAndBytes[] = {
    {"upper-case alphabet", "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ",
     "\xC0\xC1\xC2\xC3\xC4\xC5\xA8\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"
     "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF"},
    {"lower-case alphabet", "абвгдеёжзийклмнопрстуфхцчшщъыьэюя",
     "\xE0\xE1\xE2\xE3\xE4\xE5\xB8\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
     "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF"},
    {"survey document",
     "Пункт №12\tX=6012345.678\tY=2345678.901\r\n"
     "Ёлка и ёж: ±0,5°\n"
     "Latin text\r"
     "\r\n"
     "Конец",
     "\xCF\xF3\xED\xEA\xF2 \xB9" "12\tX=6012345.678\tY=2345678.901\r\n"
     "\xA8\xEB\xEA\xE0 \xE8 \xB8\xE6: \xB1" "0,5\xB0\n"
     "Latin text\r"
     "\r\n"
     "\xCA\xEE\xED\xE5\xF6"},
    {"punctuation", "«»–—…€™", "\xAB\xBB\x96\x97\x85\x88\x99"},
    {"other Cyrillic letters", "ҐґЄєІіЇїЎўЂђЉљЊњЋћЌќЏџЈјЅѕЃѓ",
     "\xA5\xB4\xAA\xBA\xB2\xB3\xAF\xBF\xA1\xA2\x80\x90\x8A\x9A\x8C\x9C\x8E\x9E\x8D\x9D\x8F\x9F\xA3\xBC\xBD\xBE\x81\x83"},
    {"U+0098 stands for the byte without a character", "a\u0098b", "a\x98" "b"},
    {"NUL is a character", "a\0b\0"s, "a\0b\0"s},
};

TEST(TextEncoding, TextsSaveAsTheirWindows1251Bytes)
{
    for (const TextAndBytes& c : kTextsAndBytes) {
        SCOPED_TRACE(c.name);
        // With no encoding named, the text is saved in Windows-1251 without a mark; DecodeText has
        // the same default.
        EXPECT_EQ(EncodeText(c.text), c.bytes);
    }
}

TEST(TextEncoding, Windows1251BytesLoadAsTheirTexts)
{
    for (const TextAndBytes& c : kTextsAndBytes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeText(c.bytes), c.text);
    }
}

TEST(TextEncoding, TextsOfTheCodePageEnterTheEditorUnchanged)
{
    for (const TextAndBytes& c : kTextsAndBytes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReplaceUnencodable(c.text, TEncoding::Windows1251), c.text);
        // The finder and the replacer have to agree: where nothing is replaced, nothing may be
        // reported.
        EXPECT_EQ(FindUnencodable(c.text, TEncoding::Windows1251), std::nullopt);
    }
}

std::string AllByteValues()
{
    std::string bytes;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int byte = 0; byte < 256; ++byte)
        bytes.push_back(static_cast<char>(byte));
    return bytes;
}

// Coming back to the same 256 bytes means that no two bytes share a character and that none is
// lost, since a character the code page lacks would be saved as a question mark.
TEST(TextEncoding, EveryByteOfEveryCodePageSurvivesLoadAndSave)
{
    for (const TEncoding encoding : {TEncoding::Windows1251, TEncoding::Koi8R, TEncoding::Cp866}) {
        SCOPED_TRACE(EncodingName(encoding));
        const std::string text = DecodeText(AllByteValues(), {encoding, false});
        EXPECT_EQ(EncodeText(text, {encoding, false}), AllByteValues());
        EXPECT_EQ(ReplaceUnencodable(text, encoding), text);
        EXPECT_EQ(FindUnencodable(text, encoding), std::nullopt);
    }
}

// CR LF, a lone CR and a lone LF, in any order, are kept as they are both ways.
TEST(TextEncoding, LineBreaksPassThroughAsTheyAre)
{
    // Besides the three plain breaks it holds doubled and reversed ones such as CR CR LF and LF
    // CR, which would change if any step normalized line ends.
    const std::string breaks = "a\r\nb\nc\rd\r\r\ne\n\rf\n\r\ng\r\n\n\r\r";
    for (const TEncoding encoding : Encodings) {
        SCOPED_TRACE(EncodingName(encoding));
        const std::string bytes = EncodeText(breaks, {encoding, false});
        EXPECT_EQ(DecodeText(bytes, {encoding, false}), breaks);
        // CR, LF and ASCII letters are single bytes of the same value in these encodings, so the
        // file must equal the text. UTF-16 gives each of them two bytes.
        if (encoding != TEncoding::Utf16LE && encoding != TEncoding::Utf16BE)
            EXPECT_EQ(bytes, breaks);
    }
}

TEST(TextEncoding, WhatTheCodePageCannotHoldBecomesQuestionMarks)
{
    struct Case {
        const char* name;
        std::string text;
        // Windows-1251 bytes, whereas entered is the same result still in UTF-8; the two differ
        // where a Cyrillic letter survives.
        std::string bytes;
        std::string entered;
    };
    // One question mark stands for one character, however many bytes it has: the three characters
    // of 漢字😀, ten bytes in all, give three. Ill-formed bytes are counted as the decoder counts
    // them, one for a cut-off start such as E2 82 and one for each byte that fits nowhere. In D0
    // D0 90 the first D0 is lost, but the next two bytes are still read as А.
    const Case cases[] = {
        {"CJK", "漢", "?", "?"},
        {"several in a row", "漢字😀", "???", "???"},
        {"emoji beyond the BMP", "a😀b", "a?b", "a?b"},
        {"U+0100", "Ā", "?", "?"},
        {"Latin-1 letter", "é", "?", "?"},
        {"C1 control other than U+0098", "\u0080", "?", "?"},
        {"highest code point", "\U0010FFFF", "?", "?"},
        {"combining accent after a letter", "е\u0301", "\xE5?", "е?"},
        {"between Cyrillic letters", "ё漢Ё", "\xB8?\xA8", "ё?Ё"},
        {"byte-order mark", "\uFEFFДа", "?\xC4\xE0", "?Да"},
        {"lone continuation byte", "a\x80z", "a?z", "a?z"},
        {"two continuation bytes", "\x80\xBF", "??", "??"},
        {"lead byte at the end", "a\xD0", "a?", "a?"},
        {"truncated three-byte sequence", "\xE2\x82", "?", "?"},
        {"truncated sequence before ASCII", "\xE2\x82z", "?z", "?z"},
        {"truncated sequence before Cyrillic", "\xD0\xD0\x90", "?\xC0", "?А"},
        {"truncated four-byte sequence", "\xF0\x9F\x98", "?", "?"},
        {"overlong two-byte NUL", "\xC0\x80", "??", "??"},
        {"overlong three-byte sequence", "\xE0\x80\x80", "???", "???"},
        {"surrogate", "\xED\xA0\x80", "???", "???"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????", "????"},
        {"overlong four-byte sequence", "\xF0\x8F\xBF\xBF", "????", "????"},
        {"lead byte beyond U+10FFFF", "\xF5\x80\x80\x80", "????", "????"},
        {"byte that never occurs", "\xFF", "?", "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncodeText(c.text), c.bytes);
        EXPECT_EQ(ReplaceUnencodable(c.text, TEncoding::Windows1251), c.entered);
    }
}

// Each encoding keeps what it holds and writes '?' for the rest; UTF-8 and UTF-16 hold every
// character and lose only ill-formed bytes.
TEST(TextEncoding, EachEncodingReplacesWhatItLacks)
{
    // The characters are chosen so that the code pages disagree: only KOI8-R of the three has ≈
    // and ², and only it lacks №. The cut-off sequence at the end is lost in all six encodings.
    const std::string text = "Угол 12°20′44″ ≈ «5 м²» №3 😀\xE2\x82";
    const struct {
        TEncoding encoding;
        std::string entered;
        std::string bytes;
    } cases[] = {
        {TEncoding::Windows1251, "Угол 12°20?44? ? «5 м?» №3 ??",
         "\xD3\xE3\xEE\xEB 12\xB0" "20?44? ? \xAB" "5 \xEC?\xBB \xB9" "3 ??"},
        {TEncoding::Koi8R, "Угол 12°20?44? ≈ ?5 м²? ?3 ??",
         "\xF5\xC7\xCF\xCC 12\x9C" "20?44? \x97 ?5 \xCD\x9D? ?3 ??"},
        {TEncoding::Cp866, "Угол 12°20?44? ? ?5 м?? №3 ??",
         "\x93\xA3\xAE\xAB 12\xF8" "20?44? ? ?5 \xAC?? \xFC" "3 ??"},
        {TEncoding::Utf8, "Угол 12°20′44″ ≈ «5 м²» №3 😀?", "Угол 12°20′44″ ≈ «5 м²» №3 😀?"},
        {TEncoding::Utf16LE, "Угол 12°20′44″ ≈ «5 м²» №3 😀?", Utf16(u"Угол 12°20′44″ ≈ «5 м²» №3 😀?", false)},
        {TEncoding::Utf16BE, "Угол 12°20′44″ ≈ «5 м²» №3 😀?", Utf16(u"Угол 12°20′44″ ≈ «5 м²» №3 😀?", true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EncodingName(c.encoding));
        EXPECT_EQ(ReplaceUnencodable(text, c.encoding), c.entered);
        EXPECT_EQ(EncodeText(text, {c.encoding, false}), c.bytes);
        // What the editor lets in saves as the same bytes and loads back as itself.
        EXPECT_EQ(EncodeText(c.entered, {c.encoding, false}), c.bytes);
        // Once filtered, the text makes the round trip without further loss, so saving and loading
        // again changes nothing.
        EXPECT_EQ(DecodeText(c.bytes, {c.encoding, false}), c.entered);
    }
}

TEST(TextEncoding, FindUnencodableNamesTheFirstPlaceAndEachCharacterOnce)
{
    const std::string fffd = "\uFFFD";
    const struct {
        const char* name;
        std::string text;
        TEncoding encoding;
        // A byte offset into the UTF-8 text: "Угол 12°20" has ten characters but 15 bytes, since
        // the four letters and the degree sign take two each.
        std::optional<std::size_t> offset;
        // Distinct characters in the order they first appear, at most eight. Ill-formed bytes are
        // listed as U+FFFD, and two different broken places share that one entry.
        std::vector<std::string> characters;
    } cases[] = {
        {"angle in Windows-1251", "Угол 12°20′44″ ≈ 5 м², 7′", TEncoding::Windows1251,
         std::string("Угол 12°20").size(), {"′", "″", "≈", "²"}},
        {"angle in KOI8-R", "Угол 12°20′44″ ≈ 5 м², 7′", TEncoding::Koi8R, std::string("Угол 12°20").size(),
         {"′", "″"}},
        {"angle in CP866", "Угол 12°20′44″ ≈ 5 м², 7′", TEncoding::Cp866, std::string("Угол 12°20").size(),
         {"′", "″", "≈", "²"}},
        {"angle in UTF-8", "Угол 12°20′44″ ≈ 5 м², 7′", TEncoding::Utf8, std::nullopt, {}},
        {"angle in UTF-16", "Угол 12°20′44″ ≈ 5 м², 7′", TEncoding::Utf16BE, std::nullopt, {}},
        {"ASCII", "X=6012345.678\r\n", TEncoding::Cp866, std::nullopt, {}},
        {"empty", "", TEncoding::Windows1251, std::nullopt, {}},
        {"ill-formed bytes in UTF-8", "ok \xE2\x82 \x80 😀", TEncoding::Utf8, 3u, {fffd}},
        {"ill-formed bytes among characters", "€\x80漢\xC0漢", TEncoding::Windows1251, 3u, {fffd, "漢"}},
        {"at most eight listed", "a①②③④⑤⑥⑦⑧⑨⑩", TEncoding::Windows1251, 1u,
         {"①", "②", "③", "④", "⑤", "⑥", "⑦", "⑧"}},
        {"repeats listed once", "①①②①③②", TEncoding::Koi8R, 0u, {"①", "②", "③"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<TUnencodable> found = FindUnencodable(c.text, c.encoding);
        // Must stop the test on a difference, as c.offset is dereferenced below whenever something
        // was found.
        ASSERT_EQ(found.has_value(), c.offset.has_value());
        if (found) {
            EXPECT_EQ(found->offset, *c.offset);
            EXPECT_EQ(found->characters, c.characters);
        }
    }
}

// ASCII is handled eight bytes at a time; a piece at every offset of a longer ASCII
// text catches a run that stops too early or too late.
TEST(TextEncoding, PiecesAtEveryOffsetOfAsciiText)
{
    // Here bytes are what is loaded and text is what must come out; SaveCase goes the other way
    // and adds what the editor lets in.
    struct Case {
        const char* name;
        TEncoding encoding;
        std::string bytes;
        std::string text;
    };
    const Case loadCases[] = {
        {"CR LF", TEncoding::Windows1251, "\r\n", "\r\n"},
        {"Cyrillic", TEncoding::Windows1251, "\xC0", "А"},
        {"0x98", TEncoding::Windows1251, "\x98", "\u0098"},
        {"NUL", TEncoding::Windows1251, "\0"s, "\0"s},
        {"KOI8-R", TEncoding::Koi8R, "\xE1", "А"},
        {"CP866", TEncoding::Cp866, "\x80", "А"},
        {"UTF-8 letter", TEncoding::Utf8, "Ж", "Ж"},
        {"UTF-8 ill-formed", TEncoding::Utf8, "\xD0", "\uFFFD"},
    };
    struct SaveCase {
        const char* name;
        TEncoding encoding;
        std::string text;
        std::string bytes;
        std::string entered;
    };
    const SaveCase saveCases[] = {
        {"Cyrillic", TEncoding::Windows1251, "А", "\xC0", "А"},
        {"CJK", TEncoding::Windows1251, "漢", "?", "?"},
        {"truncated sequence", TEncoding::Windows1251, "\xE2\x82", "?", "?"},
        {"lone continuation byte", TEncoding::Windows1251, "\x80", "?", "?"},
        {"NUL", TEncoding::Windows1251, "\0"s, "\0"s, "\0"s},
        {"KOI8-R", TEncoding::Koi8R, "А", "\xE1", "А"},
        {"UTF-8 letter", TEncoding::Utf8, "Ж", "Ж", "Ж"},
        {"UTF-8 ill-formed", TEncoding::Utf8, "\x80", "?", "?"},
    };
    // Twenty characters, more than two blocks of eight, so the inserted piece meets each place
    // within a block and leaves tails of different lengths.
    const std::string ascii = "0123456789.012345678";
    // The end is included: at offset 20 nothing follows, and a cut-off sequence is then ended by
    // the end of the text and not by a digit.
    for (std::size_t offset = 0; offset <= ascii.size(); ++offset) {
        const std::string before = ascii.substr(0, offset);
        const std::string after = ascii.substr(offset);
        for (const Case& c : loadCases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(offset));
            EXPECT_EQ(DecodeText(before + c.bytes + after, {c.encoding, false}), before + c.text + after);
        }
        for (const SaveCase& c : saveCases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(offset));
            EXPECT_EQ(EncodeText(before + c.text + after, {c.encoding, false}), before + c.bytes + after);
            EXPECT_EQ(ReplaceUnencodable(before + c.text + after, c.encoding), before + c.entered + after);
        }
    }
}

// Editor texts, now and then with what they should not hold (a stray UTF-8 byte, a cut
// character), encode in place into the stated room as the whole conversion does.
TEST(TextEncoding, RandomEditorTextsEncodeInPlaceAsWhole)
{
    // The broken pieces can join with what follows: D0 and then 80 make the valid character
    // U+0400, so chance also produces whole characters out of fragments.
    static const std::string pieces[] = {"Пункт", "ёж", "Latin", "6012345,678", "\t", "\r\n", "\n", "\u0098", "…€™",
                                         "№",     "°",  "日本",  "😀",          "\xD0", "\x80", "\xE2\x82", "\xF0\x9F"};
    // A fixed seed gives the same texts in each run, so the text number in the trace is enough to
    // find a failing one again.
    std::mt19937 random(8);
    for (int text = 0; text < 50; ++text) {
        std::string utf8;
        // From 0 to 399 pieces, so an empty text is possible too. The call is made once, when the
        // loop starts.
        for (std::size_t count = random() % 400; count > 0; --count)
            utf8 += pieces[random() % std::size(pieces)];
        for (const TEncoding encoding : Encodings) {
            SCOPED_TRACE(std::to_string(text) + " in " + std::string(EncodingName(encoding)));
            // The bound is counted from the UTF-8 bytes and not from characters, so a caller can
            // reserve the space without reading the text.
            const std::size_t room = MaxEncodedBytesPerByte * utf8.size();
            std::string buffer(room + 8, '#');
            // EncodeInto returns the length it wrote, and the resize drops the filler behind it.
            // It writes no byte-order mark, hence the comparison with an encoding without one.
            buffer.resize(EncodeInto(utf8, encoding, buffer.data()));
            EXPECT_LE(buffer.size(), room);
            EXPECT_EQ(buffer, EncodeText(utf8, {encoding, false}));
        }
    }
}

// A guard after the stated room shows any byte written beyond it.
TEST(TextEncoding, TheWorstCasesFitTheStatedRoom)
{
    constexpr char Guard = '#';
    // The growth to be covered is three bytes from one: 0x85 is the ellipsis, E2 80 A6 in UTF-8,
    // and a stray 0x80 turns into U+FFFD. UTF-16 grows less, from two bytes to three for each
    // unit.
    const struct {
        const char* name;
        TFileEncoding encoding;
        std::string bytes;
    } decodeCases[] = {
        {"characters of three bytes", Windows1251, std::string(1000, '\x85')},
        {"box drawing in KOI8-R", {TEncoding::Koi8R, false}, std::string(1000, '\x80')},
        {"ill-formed UTF-8", {TEncoding::Utf8, false}, std::string(1000, '\x80')},
        {"UTF-8 after a held start", {TEncoding::Utf8, false}, "\xF0\x9F\x98\x80"},
        {"UTF-16 of three bytes each", {TEncoding::Utf16LE, false}, Utf16(std::u16string(500, u'€'), false)},
        {"UTF-16 lone surrogates", {TEncoding::Utf16BE, false}, Utf16(std::u16string(500, u'\xDC00'), true)},
    };
    for (const auto& c : decodeCases) {
        SCOPED_TRACE(c.name);
        TTextDecoder decoder(c.encoding);
        std::string text;
        // The first piece is one byte, so a character may wait across into the second.
        const std::string_view bytes = c.bytes;
        // In the row with the held start, F0 gives nothing at first and the remaining three bytes
        // then give a character of four, so the room for a piece must allow for bytes held from
        // the one before. For UTF-16 this cut leaves the second piece starting in the middle of a
        // unit.
        for (const std::string_view piece : {bytes.substr(0, 1), bytes.substr(1)}) {
            const std::size_t room = TTextDecoder::Room(piece.size());
            std::string buffer(room + 16, Guard);
            const std::size_t length = decoder.Decode(piece, buffer.data());
            EXPECT_LE(length, room);
            // The guard lies inside the string, so a write slightly beyond the room changes it
            // without touching foreign memory.
            EXPECT_EQ(buffer.substr(room), std::string(16, Guard));
            text += buffer.substr(0, length);
        }
        // Finish is not called, which works only because each row ends with a complete character
        // or a byte replaced at once; a row with a cut-off end would miss its last U+FFFD here.
        EXPECT_EQ(text, DecodeText(c.bytes, c.encoding));
    }
    // UTF-16 needs the most room: an ASCII letter grows from one byte to two, and so does a stray
    // byte, which is written as a two-byte question mark. 1000 bytes of text thus become 2000.
    const struct {
        const char* name;
        TEncoding encoding;
        std::string text;
    } encodeCases[] = {
        {"ASCII in UTF-16", TEncoding::Utf16LE, std::string(1000, 'a')},
        {"stray continuation bytes in UTF-16", TEncoding::Utf16BE, std::string(1000, '\x80')},
        {"stray continuation bytes in Windows-1251", TEncoding::Windows1251, std::string(1000, '\x80')},
        {"ASCII in UTF-8", TEncoding::Utf8, std::string(1000, 'a')},
    };
    for (const auto& c : encodeCases) {
        SCOPED_TRACE(c.name);
        const std::size_t room = MaxEncodedBytesPerByte * c.text.size();
        std::string buffer(room + 16, Guard);
        const std::size_t length = EncodeInto(c.text, c.encoding, buffer.data());
        // The content is compared as well, since a conversion that stopped early would also stay
        // within the room.
        EXPECT_EQ(buffer.substr(0, length), EncodeText(c.text, {c.encoding, false}));
        EXPECT_LE(length, room);
        EXPECT_EQ(buffer.substr(room), std::string(16, Guard));
    }
}

} // namespace
