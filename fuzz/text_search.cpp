// FindForward against a search that compares whole characters one by one, on texts made of a
// few characters that fold, that do not, that the code page lacks, and of every UTF-8 length.

#include "Require.h"

#include "core/TextSearch.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

const char* const Alphabet[] = {
    "a", "A", "z", "Z", "0", "9", "_", " ", ".", "\r", "\n", "ж", "Ж", "я", "Я", "ё",
    "Ё", "ђ", "Ђ", "ґ", "Ґ", "ў", "Ў", "џ", "Џ", "№", "€", "µ", "ä", "Ѝ", "ѝ", "😀",
};
constexpr std::size_t kAlphabetSize = sizeof Alphabet / sizeof Alphabet[0];

using Characters = std::vector<std::string>;

// Lower case of every letter the code page holds in both cases; the letters are the word characters.
class Letters {
public:
    Letters()
    {
        const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯЁЂЃЄЅІЇЈЉЊЋЌЎЏҐ";
        const std::string lower = "abcdefghijklmnopqrstuvwxyzабвгдежзийклмнопрстуфхцчшщъыьэюяёђѓєѕіїјљњћќўџґ";
        const Characters uppers = Split(upper), lowers = Split(lower);
        for (std::size_t i = 0; i < uppers.size(); ++i) {
            lower_[uppers[i]] = lowers[i];
            lower_[lowers[i]] = lowers[i];
        }
    }

    std::string Lower(const std::string& c) const
    {
        const auto found = lower_.find(c);
        return found == lower_.end() ? c : found->second;
    }

    bool IsWordCharacter(const std::string& c) const
    {
        return lower_.count(c) != 0 || (c.size() == 1 && ((c[0] >= '0' && c[0] <= '9') || c[0] == '_'));
    }

    // Whole UTF-8 characters of a valid text.
    static Characters Split(std::string_view text)
    {
        Characters characters;
        for (std::size_t i = 0; i < text.size();) {
            const auto lead = static_cast<unsigned char>(text[i]);
            const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            characters.emplace_back(text.substr(i, length));
            i += length;
        }
        return characters;
    }

private:
    std::map<std::string, std::string> lower_;
};

const Letters letters;

std::ptrdiff_t ReferenceFind(const Characters& text, std::size_t start, const Characters& what, bool wholeWord,
                             bool matchCase)
{
    std::size_t offset = 0;
    for (std::size_t i = 0; i < text.size() && !what.empty(); offset += text[i].size(), ++i) {
        if (offset < start || i + what.size() > text.size())
            continue;
        bool equal = true;
        for (std::size_t k = 0; k < what.size() && equal; ++k)
            equal = matchCase ? text[i + k] == what[k] : letters.Lower(text[i + k]) == letters.Lower(what[k]);
        const std::size_t end = i + what.size();
        const bool apart = !wholeWord || ((i == 0 || !letters.IsWordCharacter(text[i - 1])) &&
                                          (end == text.size() || !letters.IsWordCharacter(text[end])));
        if (equal && apart)
            return static_cast<std::ptrdiff_t>(offset);
    }
    return -1;
}

std::string Join(const Characters& characters)
{
    std::string bytes;
    for (const std::string& c : characters)
        bytes += c;
    return bytes;
}

}  // namespace

// Bytes: options, start, the length of what in characters, then one byte per character.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const bool wholeWord = data[0] & 1;
    const bool matchCase = data[0] & 2;
    const std::size_t whatLength = data[2] % 8;
    Characters what, text;
    for (std::size_t i = 3; i < size; ++i)
        (i - 3 < whatLength ? what : text).push_back(Alphabet[data[i] % kAlphabetSize]);
    const std::string textBytes = Join(text);
    const std::string whatBytes = Join(what);
    // Any start, also inside a character and past the end.
    const std::size_t start = data[1] % (textBytes.size() + 2);

    const std::ptrdiff_t found = FindForward(textBytes, start, whatBytes, wholeWord, matchCase);
    const std::ptrdiff_t expected = ReferenceFind(text, start, what, wholeWord, matchCase);
    Require(found == expected, "FindForward(" + Shown(textBytes) + ", " + std::to_string(start) + ", " + Shown(whatBytes) +
                                   ", whole word " + std::to_string(wholeWord) + ", match case " +
                                   std::to_string(matchCase) + ") = " + std::to_string(found) + ", expected " +
                                   std::to_string(expected));
    return 0;
}
