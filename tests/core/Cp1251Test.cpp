/*
 * Checks the two single-character conversions between Windows-1251 bytes and Unicode against each
 * other and against known pairs. One test goes through the whole byte range and requires each byte
 * to come back from its character, the next pins chosen pairs so that a consistent but wrong table
 * cannot pass, and the last gives characters with no byte, for which the answer must be -1.
 */
#include "core/Cp1251.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1251, EveryByteHasItsOwnCharacter)
{
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t character = Cp1251ToUnicode(static_cast<unsigned char>(byte));
        // Makes the mapping one-to-one: if two bytes gave the same character, the way back could
        // return just one of them and the other would fail.
        EXPECT_EQ(UnicodeToCp1251(character), byte) << "byte " << byte;
        EXPECT_EQ(character < 0x80, byte < 0x80) << "byte " << byte;
    }
}

TEST(Cp1251, KnownCharactersInBothDirections)
{
    struct Case {
        unsigned char byte;
        char32_t character;
    };
    const Case cases[] = {
        {0x00, U'\0'},     {0x09, U'\t'},     {0x41, U'A'},  {0x7F, U'\x7F'}, {0x80, U'Ђ'},  {0x88, U'€'},
        {0x85, U'…'},      {0x96, U'–'},      {0x97, U'—'},  {0x98, U'\x98'}, {0x99, U'™'},  {0xA0, U'\u00A0'},
        {0xA5, U'Ґ'},      {0xA8, U'Ё'},      {0xAB, U'«'},  {0xB0, U'°'},    {0xB1, U'±'},  {0xB4, U'ґ'},
        {0xB8, U'ё'},      {0xB9, U'№'},      {0xBB, U'»'},  {0xC0, U'А'},    {0xDF, U'Я'},  {0xE0, U'а'},
        {0xFF, U'я'},
    };
    for (const Case& c : cases) {
        // As an int the byte is printed as a number in the message; an unsigned char would be
        // printed as a character.
        EXPECT_EQ(Cp1251ToUnicode(c.byte), c.character) << "byte " << int{c.byte};
        EXPECT_EQ(UnicodeToCp1251(c.character), c.byte) << "byte " << int{c.byte};
    }
}

TEST(Cp1251, CharactersTheCodePageLacks)
{
    const char32_t characters[] = {
        U'\x80',     // C1 controls other than U+0098
        U'\x97',
        U'À',        // Latin-1 letters and signs
        U'×',
        U'Ā',        // U+0100
        U'Ѐ',        // Cyrillic beside the code page's own letters
        U'ѐ',
        U'ѝ',
        U'Ѡ',
        U'Ғ',
        U'―',        // U+2015, beside the dashes
        U'₭',        // U+20AD, beside the euro sign
        U'℗',        // U+2117, beside the numero sign
        U'\uFEFF',   // byte-order mark
        U'\uFFFD',
        U'😀',
        U'\U0010FFFF',
        0x110000,    // beyond Unicode
        0xFFFFFFFF,
    };
    for (const char32_t character : characters)
        EXPECT_EQ(UnicodeToCp1251(character), -1) << "U+" << std::hex << static_cast<unsigned long>(character);
}

} // namespace
