#include "core/RussianCodePages.h"

#include "core/CodePages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <unordered_set>

// A small letter-statistics model. Each distinct word of the sample (a run of high bytes) is
// read in each code page and scored as Russian text: the log-likelihood of its letters under
// the Russian letter frequencies, case folded; a low price for other Cyrillic letters and the
// punctuation of Russian text, a high one for the rest; and a penalty for a lower-case letter
// followed by an upper-case one, which real words rarely have but KOI8-R read as Windows-1251
// (or the other way round) has at every capital. CP866 read as Windows-1251 is mostly
// punctuation and Serbian letters, and Windows-1251 read as CP866 mostly box drawing.
// Words are counted once, so that a list repeating a few names weighs as those few names, and
// only words of four bytes or more count: abbreviations and point names of two or three letters
// are no evidence of a language.
//
// A DOS file's frames are lines of one box-drawing character ("════", "────") between corners
// and tees: in such a line each character after the first costs little, and the same bytes
// read as Windows-1251 are runs of one capital ("НННН"), which no word has, so a letter three
// times in a row costs much. A frame decides a text of any length; a run of one capital alone
// ("ХХХХ", a number left out) does not.
//
// A text too short for the statistics alone (MinLetters) switches only on a sign that the
// misreading gives away at once: KOI8-R read as Windows-1251 inverts the case of every letter,
// so its capitalised words all read as a small letter before capitals; CP866 read as
// Windows-1251 is mostly signs and Serbian letters, few of them Russian.

namespace {

constexpr std::size_t MinWordBytes = 4;
// A few lines of text.
constexpr std::size_t MinLetters = 40;
// Two short lines, with a sign that tells the misreading.
constexpr std::size_t MinShortLetters = 20;
// Capitalised words that read with the case inverted in Windows-1251, and none the other way.
constexpr std::size_t MinInvertedWords = 2;
// The share of the sample's bytes that are Russian letters in each reading.
constexpr double RussianShare = 0.9;
constexpr double MisreadRussianShare = 0.6;
// Text is plausibly Russian when it scores better than letters drawn at random (-ln 33).
constexpr double PlausibleScore = -3.5;
// The other code page wins only by this much for each byte, and this much in all.
constexpr double MarginPerByte = 0.3;
constexpr double MinMargin = 20;

constexpr double OtherCyrillicLetter = 0.003;
constexpr double RussianPunctuation = 0.003;
constexpr double OtherCharacter = 0.0001;
constexpr double LowerThenUpper = 0.02;
// A box-drawing character after the same one: the rest of a frame's line.
constexpr double LineGoesOn = 0.5;
// A letter after two of the same.
constexpr double ThirdLetterInARow = 0.0001;

// Russian letter frequencies in per cent, а to я, then ё.
constexpr std::array<double, 33> kLetterFrequencies = {
    8.01, 1.59, 4.54, 1.70, 2.98, 8.45, 0.94, 1.65, 7.35, 1.21, 3.49, 4.40, 3.21, 6.70, 10.97, 2.81, 4.73,
    5.47, 6.26, 2.62, 0.26, 0.97, 0.48, 1.44, 0.73, 0.36, 0.04, 1.90, 1.74, 0.32, 0.64, 2.01, 0.04,
};

enum class TCase : unsigned char { None, Lower, Upper };

struct TCharacterScore {
    double weight;
    // Of a Russian letter; None for every other character.
    TCase letterCase;
    bool letter = false;
    bool boxDrawing = false;
};

using TScores = std::array<TCharacterScore, 128>;

TCharacterScore Score(char32_t c)
{
    static const double frequencySum = [] {
        double sum = 0;
        for (const double f : kLetterFrequencies)
            sum += f;
        return sum;
    }();
    const auto letter = [](std::size_t index, TCase letterCase) {
        return TCharacterScore{std::log(kLetterFrequencies[index] / frequencySum), letterCase, true};
    };
    if (c >= U'а' && c <= U'я')
        return letter(c - U'а', TCase::Lower);
    if (c >= U'А' && c <= U'Я')
        return letter(c - U'А', TCase::Upper);
    if (c == U'ё')
        return letter(32, TCase::Lower);
    if (c == U'Ё')
        return letter(32, TCase::Upper);
    if ((c >= 0x0400 && c <= 0x045F) || c == U'Ґ' || c == U'ґ')
        return {std::log(OtherCyrillicLetter), TCase::None, true};
    // Box drawing, block elements and shades.
    if (c >= 0x2500 && c <= 0x259F)
        return {std::log(OtherCharacter), TCase::None, false, true};
    constexpr std::u32string_view punctuation = U"«»—–…№°±“”„‘’·•\u00A0";
    if (punctuation.find(c) != std::u32string_view::npos)
        return {std::log(RussianPunctuation), TCase::None};
    return {std::log(OtherCharacter), TCase::None};
}

template <typename CodePage>
TScores ScoresOf()
{
    TScores scores;
    for (std::size_t i = 0; i < scores.size(); ++i)
        scores[i] = Score(CodePage::ToUnicode(static_cast<unsigned char>(0x80 + i)));
    return scores;
}

struct TReading {
    double score = 0;
    // Russian letters.
    std::size_t letters = 0;
    // Words with a small letter before a capital, and words that begin with a capital and go on
    // in small letters.
    std::size_t inverted = 0;
    std::size_t capitalised = 0;
    // Words of box drawing with a line of one character in them.
    std::size_t frames = 0;
};

void Read(std::string_view word, const TScores& scores, TReading& reading)
{
    const TCharacterScore* previous = nullptr;
    const TCharacterScore* beforePrevious = nullptr;
    bool inverted = false;
    bool line = false;
    // The first box-drawing character, and whether another followed.
    const TCharacterScore* box = nullptr;
    bool boxes = false;
    for (const char byte : word) {
        const TCharacterScore& character = scores[static_cast<unsigned char>(byte) - 0x80];
        if (character.boxDrawing && &character == previous) {
            reading.score += std::log(LineGoesOn);
            line = line || &character == beforePrevious;
        } else {
            reading.score += character.weight;
        }
        if (character.letter && &character == previous && &character == beforePrevious)
            reading.score += std::log(ThirdLetterInARow);
        if (character.boxDrawing) {
            boxes = boxes || (box && box != &character);
            box = box ? box : &character;
        }
        if (character.letterCase != TCase::None)
            ++reading.letters;
        if (previous && previous->letterCase == TCase::Lower && character.letterCase == TCase::Upper) {
            reading.score += std::log(LowerThenUpper);
            inverted = true;
        }
        beforePrevious = previous;
        previous = &character;
    }
    const TCase first = scores[static_cast<unsigned char>(word[0]) - 0x80].letterCase;
    const TCase second = scores[static_cast<unsigned char>(word[1]) - 0x80].letterCase;
    reading.inverted += inverted;
    reading.capitalised += !inverted && first == TCase::Upper && second == TCase::Lower;
    reading.frames += line && boxes;
}

// Whether a short text's reading in the other code page shows the misreading at once, beside
// its reading in Windows-1251.
bool Telling(const TReading& windows, const TReading& candidate, std::size_t bytes)
{
    const auto share = [bytes](const TReading& reading) { return double(reading.letters) / double(bytes); };
    const bool caseInverted = candidate.inverted == 0 && candidate.capitalised >= MinInvertedWords &&
        windows.inverted >= MinInvertedWords;
    const bool fewLetters = share(candidate) >= RussianShare && share(windows) <= MisreadRussianShare;
    return caseInverted || fewLetters;
}

}  // namespace

TEncoding LikeliestCodePage(std::string_view sample)
{
    static const std::array<TScores, 3> scores = {ScoresOf<TCp1251>(), ScoresOf<TKoi8R>(), ScoresOf<TCp866>()};
    constexpr std::array<TEncoding, 3> codePages = {TEncoding::Windows1251, TEncoding::Koi8R, TEncoding::Cp866};

    std::unordered_set<std::string_view> words;
    std::array<TReading, 3> readings{};
    std::size_t bytes = 0;
    for (std::size_t start = 0; start < sample.size();) {
        const std::size_t space = std::min(sample.find(' ', start), sample.size());
        const std::string_view word = sample.substr(start, space - start);
        start = space + 1;
        if (word.size() < MinWordBytes || !words.insert(word).second)
            continue;
        bytes += word.size();
        for (std::size_t i = 0; i < readings.size(); ++i)
            Read(word, scores[i], readings[i]);
    }
    if (bytes == 0)
        return TEncoding::Windows1251;
    const auto plausible = [bytes](const TReading& reading) { return reading.score / bytes >= PlausibleScore; };
    const std::size_t other = readings[1].score >= readings[2].score ? 1 : 2;
    const TReading& windows = readings[0];
    const TReading& candidate = readings[other];
    const double margin = std::max(MinMargin, MarginPerByte * static_cast<double>(bytes));
    if (plausible(windows) || !plausible(candidate) || candidate.score - windows.score < margin)
        return TEncoding::Windows1251;
    if (candidate.frames > 0 || candidate.letters >= MinLetters ||
        (candidate.letters >= MinShortLetters && Telling(windows, candidate, bytes)))
        return codePages[other];
    return TEncoding::Windows1251;
}
