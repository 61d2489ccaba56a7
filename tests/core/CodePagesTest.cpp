/*
 * Checks three single-byte code pages, Windows-1251, KOI8-R and CP866, in both directions. A round
 * trip over the 256 bytes shows that each mapping can be reversed, tables of known pairs show that
 * it is the right one, and a last test shows that characters outside a page give -1. The code
 * pages are types with static functions, so templates run the same checks on each.
 */
#include "core/Cp1251.h"
#include "core/Cp866.h"
#include "core/Koi8R.h"

#include <gtest/gtest.h>

namespace {

struct Known {
    unsigned char byte;
    char32_t character;
};

// Every byte has a character of its own, non-ASCII for a high byte, and comes back from it.
template <typename CodePage>
void ExpectEveryByteHasItsOwnCharacter()
{
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t character = CodePage::ToUnicode(static_cast<unsigned char>(byte));
        // This also proves the characters distinct: if two bytes shared one, FromUnicode could
        // return only one of them.
        EXPECT_EQ(CodePage::FromUnicode(character), byte) << "byte " << byte;
        EXPECT_EQ(character < 0x80, byte < 0x80) << "byte " << byte;
    }
}

// Catches what the round trip cannot, such as two characters swapped in both directions.
template <typename CodePage>
void ExpectKnown(std::initializer_list<Known> cases)
{
    for (const Known& c : cases) {
        EXPECT_EQ(CodePage::ToUnicode(c.byte), c.character) << "byte " << int{c.byte};
        EXPECT_EQ(CodePage::FromUnicode(c.character), c.byte) << "byte " << int{c.byte};
    }
}

TEST(CodePages, EveryByteHasItsOwnCharacter)
{
    ExpectEveryByteHasItsOwnCharacter<TCp1251>();
    ExpectEveryByteHasItsOwnCharacter<TKoi8R>();
    ExpectEveryByteHasItsOwnCharacter<TCp866>();
}

// Windows-1251 assigns no character to 0x98; it maps to the control character of the same number,
// so that this byte too survives a round trip.
TEST(CodePages, Windows1251KnownCharactersInBothDirections)
{
    ExpectKnown<TCp1251>({
        {0x00, U'\0'}, {0x09, U'\t'}, {0x41, U'A'}, {0x7F, U'\x7F'}, {0x80, U'Ђ'}, {0x88, U'€'},  {0x85, U'…'},
        {0x96, U'–'},  {0x97, U'—'},  {0x98, U'\x98'}, {0x99, U'™'}, {0xA0, U'\u00A0'}, {0xA5, U'Ґ'}, {0xA8, U'Ё'},
        {0xAB, U'«'},  {0xB0, U'°'},  {0xB1, U'±'}, {0xB4, U'ґ'},  {0xB8, U'ё'},  {0xB9, U'№'},  {0xBB, U'»'},
        {0xC0, U'А'},  {0xDF, U'Я'},  {0xE0, U'а'}, {0xFF, U'я'},
    });
    // The free functions of the search are the same code page.
    EXPECT_EQ(Cp1251ToUnicode(0xB9), U'№');
    EXPECT_EQ(UnicodeToCp1251(U'№'), 0xB9);
}

// As RFC 1489 has them: the letters in the order of their Latin transliteration.
TEST(CodePages, Koi8RKnownCharactersInBothDirections)
{
    ExpectKnown<TKoi8R>({
        {0x80, U'─'}, {0x8B, U'▀'}, {0x93, U'⌠'}, {0x94, U'■'}, {0x9A, U'\u00A0'}, {0x9C, U'°'}, {0x9D, U'²'},
        {0x9F, U'÷'}, {0xA3, U'ё'}, {0xB3, U'Ё'}, {0xBF, U'©'}, {0xC0, U'ю'}, {0xC1, U'а'},  {0xC2, U'б'},
        {0xC3, U'ц'}, {0xD1, U'я'}, {0xD2, U'р'}, {0xDF, U'ъ'}, {0xE0, U'Ю'}, {0xE1, U'А'},  {0xF0, U'П'},
        {0xF1, U'Я'}, {0xFF, U'Ъ'},
    });
}

// The small letters are in two runs, а to п from 0xA0 and р to я from 0xE0, with the box-drawing
// characters between them, so the table checks the ends of both.
TEST(CodePages, Cp866KnownCharactersInBothDirections)
{
    ExpectKnown<TCp866>({
        {0x80, U'А'}, {0x8F, U'П'}, {0x9F, U'Я'}, {0xA0, U'а'}, {0xAF, U'п'}, {0xB0, U'░'}, {0xB3, U'│'},
        {0xC4, U'─'}, {0xCD, U'═'}, {0xDB, U'█'}, {0xDF, U'▀'}, {0xE0, U'р'}, {0xEF, U'я'}, {0xF0, U'Ё'},
        {0xF1, U'ё'}, {0xF2, U'Є'}, {0xF7, U'ў'}, {0xF8, U'°'}, {0xFC, U'№'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
    });
}

// The answer must be -1, which no byte can be mistaken for. A fallback such as a question mark
// would fail here.
TEST(CodePages, CharactersTheCodePagesLack)
{
    struct Lacking {
        const char* codePage;
        int (*fromUnicode)(char32_t);
        std::u32string characters;
    };
    const std::u32string everywhere = {
        U'\x80',      // C1 controls
        U'À',         // Latin-1 letters and signs
        U'×',
        U'Ā',
        U'Ѐ',         // Cyrillic beside the Russian letters
        U'ѝ',
        U'Ѡ',
        U'Ғ',
        U'―',         // beside the dashes
        U'\uFEFF',    // byte-order mark
        U'\uFFFD',
        U'😀',
        U'\U0010FFFF',
        0x110000,     // beyond Unicode
        0xFFFFFFFF,
    };
    // The additions differ because a character lacking in one page may exist in another: U+0098 is
    // missing from the first row since Windows-1251 has it. Several are direct neighbours of
    // characters present, as ₭ (U+20AD) is of € (U+20AC), to catch a range one too long.
    const Lacking cases[] = {
        {"Windows-1251", TCp1251::FromUnicode, everywhere + U"\x97₭℗─░"},
        {"KOI8-R", TKoi8R::FromUnicode, everywhere + U"\x98№«»—ЂєЎ╋▔"},
        {"CP866", TCp866::FromUnicode, everywhere + U"\x98«»—Ђ©²╋▔"},
    };
    for (const Lacking& c : cases) {
        for (const char32_t character : c.characters)
            EXPECT_EQ(c.fromUnicode(character), -1)
                << c.codePage << ": U+" << std::hex << static_cast<unsigned long>(character);
    }
}

} // namespace
