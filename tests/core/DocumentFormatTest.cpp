#include "core/DocumentFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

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
