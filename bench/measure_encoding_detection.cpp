// How the encoding detector does on snippets of Cyrillic text (bench/encoding_snippets.py makes
// them): each snippet written in Windows-1251, KOI8-R and CP866 where the code page holds it,
// and detected. Prints, for each language and code page, how many were read right and what the
// rest were taken for, every Windows-1251 snippet taken for anything else, and for KOI8-R and
// CP866 the share recognised by the snippet's count of Cyrillic letters and the smallest
// recognised. A measurement to run by hand, not a test.

#include "core/TextEncoding.h"
#include "core/Utf8.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// One record of the input file, its text in UTF-8.
struct TSnippet {
    std::string language;
    std::string text;
};

// Records end with a NUL and hold a language, a tab and the text. Only the first tab divides them,
// so the text may hold tabs and line breaks of its own.
std::vector<TSnippet> ReadSnippets(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<TSnippet> snippets;
    for (std::size_t start = 0; start < bytes.size();) {
        // A last record without its NUL makes find return npos, which min turns into the end of
        // the file. The next start then lies past the end and the loop stops.
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        const std::string record = bytes.substr(start, end - start);
        start = end + 1;
        const std::size_t tab = record.find('\t');
        // A record without a tab, an empty one included, is passed over.
        if (tab != std::string::npos)
            snippets.push_back({record.substr(0, tab), record.substr(tab + 1)});
    }
    return snippets;
}

// Counts code points from U+0400 to U+045F, and stops at the first malformed sequence with the
// count reached so far.
std::size_t CyrillicLetters(std::string_view text)
{
    std::size_t letters = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end) {
        // ASCII bytes are stepped over here, since ReadUtf8NonAscii is for the other characters.
        if (static_cast<unsigned char>(*p) < 0x80) {
            ++p;
            continue;
        }
        const TUtf8Step step = ReadUtf8NonAscii(p, end);
        if (step.kind != TUtf8Step::Character)
            break;
        // The comparison adds 1 or 0.
        letters += step.codePoint >= 0x400 && step.codePoint <= 0x45F;
        p += step.length;
    }
    return letters;
}

// Letter counts from this many up, for the share recognised.
constexpr std::array<std::size_t, 6> kBuckets = {0, 10, 20, 30, 40, 80};

// Results for one language in one code page. The counts in takenFor add up to snippets less right.
struct TTally {
    std::size_t snippets = 0;
    std::size_t right = 0;
    std::map<std::string, std::size_t> takenFor;
};

}  // namespace

// Returns 0 when every Windows-1251 snippet was recognised, 1 when any was taken for something
// else, and 2 on wrong usage.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SNIPPETS (from bench/encoding_snippets.py)\n", argv[0]);
        return 2;
    }
    const std::vector<TSnippet> snippets = ReadSnippets(argv[1]);
    constexpr std::array<TEncoding, 3> codePages = {TEncoding::Windows1251, TEncoding::Koi8R, TEncoding::Cp866};
    // Ordered by language and then code page, which is also the order of the printed table.
    std::map<std::pair<std::string, TEncoding>, TTally> tallies;
    // For each bucket of kBuckets, the number recognised and then the number tried. Windows-1251
    // gets no entry.
    std::map<TEncoding, std::array<std::pair<std::size_t, std::size_t>, kBuckets.size()>> byLetters;
    std::map<TEncoding, std::size_t> smallest;
    std::size_t windowsMisread = 0;
    for (const TSnippet& snippet : snippets) {
        const std::size_t letters = CyrillicLetters(snippet.text);
        for (const TEncoding codePage : codePages) {
            // A snippet with a character the code page lacks is not counted there, so the totals
            // can differ between code pages.
            if (FindUnencodable(snippet.text, codePage))
                continue;
            // A new detector for each trial, so that nothing fed earlier sways the answer.
            TEncodingDetector detector;
            detector.Feed(EncodeText(snippet.text, {codePage, false}));
            const TEncoding found = detector.Result().encoding;
            TTally& tally = tallies[{snippet.language, codePage}];
            ++tally.snippets;
            if (found == codePage)
                ++tally.right;
            else
                ++tally.takenFor[std::string(EncodingName(found))];
            // Windows-1251 snippets stop here; the counts by letters are kept for the other two
            // code pages.
            if (codePage == TEncoding::Windows1251) {
                if (found != codePage) {
                    ++windowsMisread;
                    std::printf("Windows-1251 taken for %s: %s\n", EncodingName(found).data(), snippet.text.c_str());
                }
                continue;
            }
            // upper_bound finds the first bucket that starts above the count, and the one before
            // it is wanted. With 25 letters that is the bucket of 30, index 3, giving 2, for 20 to
            // 29; with 100 it is the end, 6, giving 5. Because kBuckets starts with 0, the index
            // never falls below 0.
            const std::size_t bucket =
                static_cast<std::size_t>(std::upper_bound(kBuckets.begin(), kBuckets.end(), letters) - kBuckets.begin()) - 1;
            ++byLetters[codePage][bucket].second;
            if (found == codePage) {
                ++byLetters[codePage][bucket].first;
                // The first recognised snippet sets the value and later ones can only lower it: 30
                // letters and then 12 leave 12.
                auto [at, inserted] = smallest.try_emplace(codePage, letters);
                if (!inserted && letters < at->second)
                    at->second = letters;
            }
        }
    }
    std::printf("%zu snippets\n\n%-4s %-13s %8s %8s  taken for\n", snippets.size(), "lang", "written in", "snippets",
                "right");
    for (const auto& [key, tally] : tallies) {
        std::printf("%-4s %-13s %8zu %8zu ", key.first.c_str(), EncodingName(key.second).data(), tally.snippets,
                    tally.right);
        for (const auto& [name, count] : tally.takenFor)
            std::printf(" %s %zu", name.c_str(), count);
        std::printf("\n");
    }
    std::printf("\nWindows-1251 taken for another encoding: %zu\n", windowsMisread);
    for (const TEncoding codePage : {TEncoding::Koi8R, TEncoding::Cp866}) {
        std::printf("\n%s recognised, by Cyrillic letters in the snippet:\n", EncodingName(codePage).data());
        for (std::size_t i = 0; i < kBuckets.size(); ++i) {
            // A code page that no snippet fitted gets its entry here, all zeros.
            const auto [right, all] = byLetters[codePage][i];
            // Labels read "10-19", from this bucket's start to one below the next, and "80+" for
            // the last. The temporary string behind c_str lives until printf returns. An empty
            // bucket prints 0.0% rather than dividing by zero.
            std::printf("  %3zu%-5s %5zu of %5zu (%5.1f%%)\n", kBuckets[i],
                        i + 1 < kBuckets.size() ? ("-" + std::to_string(kBuckets[i + 1] - 1)).c_str() : "+", right,
                        all, all != 0 ? 100.0 * double(right) / double(all) : 0.0);
        }
        // Asked first because operator[] would insert a 0 and report it as a smallest count when
        // nothing was recognised.
        if (smallest.contains(codePage))
            std::printf("  smallest recognised: %zu letters\n", smallest[codePage]);
    }
    return windowsMisread == 0 ? 0 : 1;
}
