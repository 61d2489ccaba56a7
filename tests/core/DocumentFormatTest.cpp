#include "core/DocumentFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// Texts whose file bytes are exactly their Windows-1251 bytes: both directions, and the
// editor's entry filter leaves them alone.
struct TextAndBytes {
    const char* name;
    std::string text;
    std::string bytes;
};

const TextAndBytes kTextsAndBytes[] = {
    {"upper-case alphabet", "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ",
     "\xC0\xC1\xC2\xC3\xC4\xC5\xA8\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"
     "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF"},
    {"lower-case alphabet", "абвгдеёжзийклмнопрстуфхцчшщъыьэюя",
     "\xE0\xE1\xE2\xE3\xE4\xE5\xB8\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
     "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF"},
    {"survey document",
     "Пункт №12\tX=6012345.678\tY=2345678.901\r\n"
     "Ёлка и ёж: ±0,5°\r\n"
     "Latin text\r\n"
     "\r\n"
     "Конец",
     "\xCF\xF3\xED\xEA\xF2 \xB9" "12\tX=6012345.678\tY=2345678.901\r\n"
     "\xA8\xEB\xEA\xE0 \xE8 \xB8\xE6: \xB1" "0,5\xB0\r\n"
     "Latin text\r\n"
     "\r\n"
     "\xCA\xEE\xED\xE5\xF6"},
    {"punctuation", "«»–—…€™", "\xAB\xBB\x96\x97\x85\x88\x99"},
    {"other Cyrillic letters", "ҐґЄєІіЇїЎўЂђЉљЊњЋћЌќЏџЈјЅѕЃѓ",
     "\xA5\xB4\xAA\xBA\xB2\xB3\xAF\xBF\xA1\xA2\x80\x90\x8A\x9A\x8C\x9C\x8E\x9E\x8D\x9D\x8F\x9F\xA3\xBC\xBD\xBE\x81\x83"},
    {"U+0098 stands for the byte without a character", "a\u0098b", "a\x98" "b"},
    {"NUL is a character", "a\0b\0"s, "a\0b\0"s},
};

TEST(DocumentFormat, TextsSaveAsTheirWindows1251Bytes)
{
    for (const TextAndBytes& c : kTextsAndBytes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncodeDocument(c.text), c.bytes);
    }
}

TEST(DocumentFormat, Windows1251BytesLoadAsTheirTexts)
{
    for (const TextAndBytes& c : kTextsAndBytes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeDocument(c.bytes), c.text);
    }
}

TEST(DocumentFormat, TextsOfTheCodePageEnterTheEditorUnchanged)
{
    for (const TextAndBytes& c : kTextsAndBytes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReplaceUnencodable(c.text), c.text);
    }
}

std::string AllByteValues()
{
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes.push_back(static_cast<char>(byte));
    return bytes;
}

TEST(DocumentFormat, EveryByteValueSurvivesLoadAndSave)
{
    std::string expected;
    for (const char byte : AllByteValues())
        expected += byte == '\n' || byte == '\r' ? "\r\n"s : std::string(1, byte);

    const std::string text = DecodeDocument(AllByteValues());
    EXPECT_EQ(EncodeDocument(text), expected);
    EXPECT_EQ(ReplaceUnencodable(text), text);
}

TEST(DocumentFormat, LineBreaksLoadAsCrLf)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"LF only", "a\nb\nc", "a\r\nb\r\nc"},
        {"CR only", "a\rb\rc", "a\r\nb\r\nc"},
        {"CR LF", "a\r\nb\r\nc", "a\r\nb\r\nc"},
        {"mixed", "a\r\nb\nc\rd", "a\r\nb\r\nc\r\nd"},
        {"trailing LF", "a\n", "a\r\n"},
        {"trailing CR", "a\r", "a\r\n"},
        {"trailing CR LF", "a\r\n", "a\r\n"},
        {"blank line by LF", "a\n\nb", "a\r\n\r\nb"},
        {"blank line by CR", "a\r\rb", "a\r\n\r\nb"},
        {"CR CR LF: a lone CR, then CR LF", "a\r\r\nb", "a\r\n\r\nb"},
        {"LF CR: a lone LF, then a lone CR", "a\n\rb", "a\r\n\r\nb"},
        {"LF CR LF: a lone LF, then CR LF", "a\n\r\nb", "a\r\n\r\nb"},
        {"line breaks only", "\n\r\r\n", "\r\n\r\n\r\n"},
        {"no line break", "abc", "abc"},
        {"empty file", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeDocument(c.bytes), c.text);
    }
}

TEST(DocumentFormat, SavingLeavesLineBreaksAsTheyAre)
{
    EXPECT_EQ(EncodeDocument("a\nb\rc\r\nd\n\r"), "a\nb\rc\r\nd\n\r");
}

TEST(DocumentFormat, WhatTheCodePageCannotHoldBecomesQuestionMarks)
{
    struct Case {
        const char* name;
        std::string text;
        std::string bytes;
        std::string entered;
    };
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
        EXPECT_EQ(EncodeDocument(c.text), c.bytes);
        EXPECT_EQ(ReplaceUnencodable(c.text), c.entered);
    }
}

// ASCII is handled eight bytes at a time; a piece at every offset of a longer ASCII
// text catches a run that stops too early or too late, including a CR LF split across words.
TEST(DocumentFormat, PiecesAtEveryOffsetOfAsciiText)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    const Case loadCases[] = {
        {"CR LF", "\r\n", "\r\n"},
        {"LF", "\n", "\r\n"},
        {"CR", "\r", "\r\n"},
        {"Cyrillic", "\xC0", "А"},
        {"0x98", "\x98", "\u0098"},
        {"NUL", "\0"s, "\0"s},
    };
    struct SaveCase {
        const char* name;
        std::string text;
        std::string bytes;
        std::string entered;
    };
    const SaveCase saveCases[] = {
        {"Cyrillic", "А", "\xC0", "А"},
        {"CJK", "漢", "?", "?"},
        {"truncated sequence", "\xE2\x82", "?", "?"},
        {"lone continuation byte", "\x80", "?", "?"},
        {"NUL", "\0"s, "\0"s, "\0"s},
    };
    const std::string ascii = "0123456789.012345678";
    for (std::size_t offset = 0; offset <= ascii.size(); ++offset) {
        const std::string before = ascii.substr(0, offset);
        const std::string after = ascii.substr(offset);
        for (const Case& c : loadCases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(offset));
            EXPECT_EQ(DecodeDocument(before + c.bytes + after), before + c.text + after);
        }
        for (const SaveCase& c : saveCases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(offset));
            EXPECT_EQ(EncodeDocument(before + c.text + after), before + c.bytes + after);
            EXPECT_EQ(ReplaceUnencodable(before + c.text + after), before + c.entered + after);
        }
    }
}

} // namespace

TEST(DocumentFormat, CharactersCountOncePerCharacterWhateverTheirBytes)
{
    const std::pair<std::string_view, std::size_t> cases[] = {
        {"", 0}, {"abc", 3}, {"\t\t", 2}, {"Пункт", 5}, {"ё€№", 3}, {"a\tб 1,5", 7}, {"\r\n", 2},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CountCharacters(text), expected) << text;
    // Counted eight bytes at a time: a Cyrillic letter across each eight-byte boundary, and
    // every length of tail after the last whole word.
    std::string text = "x";
    for (int i = 0; i < 1000; ++i)
        text += "ж123";
    EXPECT_EQ(CountCharacters(text), 1u + 1000u * 4u);
    // Nothing but Cyrillic: the count of every byte lane of the eight-byte sums reaches its limit.
    std::string cyrillic;
    for (int i = 0; i < 4000; ++i)
        cyrillic += "ж";
    EXPECT_EQ(CountCharacters(cyrillic), 4000u);
    for (std::size_t length = 1; length <= 17; ++length) {
        std::string bytes;
        while (bytes.size() < length)
            bytes += "ёЖ\x7f€";
        bytes.resize(length);
        std::size_t expected = 0;
        for (const char c : bytes)
            expected += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        EXPECT_EQ(CountCharacters(bytes), expected) << length;
    }
}
