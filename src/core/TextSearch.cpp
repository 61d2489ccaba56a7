#include "core/TextSearch.h"

#include "core/ByteWords.h"
#include "core/Cp1251.h"
#include "core/Utf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>

namespace {

// Every letter of the code page lies below U+0800, so its UTF-8 form is one or two bytes.
constexpr char32_t kTwoByteLimit = 0x800;

constexpr bool InCodePage(char32_t c)
{
    return UnicodeToCp1251(c) >= 0;
}

constexpr bool IsLatinOrCyrillicLetter(char32_t c)
{
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0x0400 && c <= 0x045F) || c == 0x0490 ||
        c == 0x0491;
}

// Unicode's lower case for the blocks the code page takes its letters from.
constexpr char32_t UnicodeLower(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return c + 0x20;
    if (c >= 0x0400 && c <= 0x040F)
        return c + 0x50;
    if (c >= 0x0410 && c <= 0x042F)
        return c + 0x20;
    if (c == 0x0490)
        return 0x0491;
    return c;
}

// Only pairs the code page holds fold, so a character from outside it never meets a partner.
constexpr char32_t Fold(char32_t c)
{
    return InCodePage(c) && InCodePage(UnicodeLower(c)) ? UnicodeLower(c) : c;
}

constexpr bool IsWordCharacter(char32_t c)
{
    return (InCodePage(c) && IsLatinOrCyrillicLetter(c)) || (c >= U'0' && c <= U'9') || c == U'_';
}

constexpr unsigned char LeadByte(char32_t c)
{
    return static_cast<unsigned char>(0xC0 | (c >> 6));
}

constexpr unsigned char ContinuationByte(char32_t c)
{
    return static_cast<unsigned char>(0x80 | (c & 0x3F));
}

struct CharacterTables {
    std::array<char16_t, kTwoByteLimit> folded{};
    // The other character with the same fold, or the character itself.
    std::array<char16_t, kTwoByteLimit> partner{};
    std::array<bool, kTwoByteLimit> word{};
};

constexpr CharacterTables BuildCharacterTables()
{
    CharacterTables tables;
    for (char32_t c = 0; c < kTwoByteLimit; ++c) {
        tables.folded[c] = static_cast<char16_t>(Fold(c));
        tables.partner[c] = static_cast<char16_t>(c);
        tables.word[c] = IsWordCharacter(c);
    }
    for (char32_t c = 0; c < kTwoByteLimit; ++c) {
        if (Fold(c) != c) {
            tables.partner[c] = static_cast<char16_t>(Fold(c));
            tables.partner[Fold(c)] = static_cast<char16_t>(c);
        }
    }
    return tables;
}

inline constexpr CharacterTables kTables = BuildCharacterTables();

// The word rule names letters and the case rule names letters with a partner: the same set.
constexpr bool EveryLetterHasAPartner()
{
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t c = Cp1251ToUnicode(static_cast<unsigned char>(byte));
        if (IsLatinOrCyrillicLetter(c) && kTables.partner[c] == c)
            return false;
    }
    return true;
}
static_assert(EveryLetterHasAPartner());

// The scan compares each anchor byte with one bit ignored, which is exact only if the two
// cases of every letter differ in a single bit of each UTF-8 byte.
constexpr bool PartnersDifferInOneBitPerByte()
{
    for (char32_t c = 0x80; c < kTwoByteLimit; ++c) {
        const char32_t other = kTables.partner[c];
        if (std::popcount(static_cast<unsigned>(LeadByte(c) ^ LeadByte(other))) > 1 ||
            std::popcount(static_cast<unsigned>(ContinuationByte(c) ^ ContinuationByte(other))) > 1)
            return false;
    }
    for (char32_t c = 0; c < 0x80; ++c) {
        if (std::popcount(static_cast<unsigned>(c ^ kTables.partner[c])) > 1)
            return false;
    }
    return true;
}
static_assert(PartnersDifferInOneBitPerByte());

bool IsTwoByteLead(unsigned char b)
{
    return b >= 0xC2 && b <= 0xDF;
}

unsigned char ByteAt(std::string_view s, std::size_t i)
{
    return static_cast<unsigned char>(s[i]);
}

char32_t TwoByteCharacter(unsigned char lead, unsigned char continuation)
{
    return static_cast<char32_t>(((lead & 0x1F) << 6) | (continuation & 0x3F));
}

bool StartsTwoByteCharacter(std::string_view s, std::size_t i)
{
    return IsTwoByteLead(ByteAt(s, i)) && i + 1 < s.size() && IsContinuationByte(ByteAt(s, i + 1));
}

bool EndsTwoByteCharacter(std::string_view s, std::size_t i)
{
    return IsContinuationByte(ByteAt(s, i)) && i > 0 && IsTwoByteLead(ByteAt(s, i - 1));
}

// Folding byte by byte keeps every offset, as both cases of a letter have the same UTF-8 length.
// Only characters wholly inside s fold, so an occurrence and what are folded alike.
unsigned char FoldedByte(std::string_view s, std::size_t i)
{
    const unsigned char b = ByteAt(s, i);
    if (b < 0x80)
        return static_cast<unsigned char>(kTables.folded[b]);
    if (StartsTwoByteCharacter(s, i))
        return LeadByte(kTables.folded[TwoByteCharacter(b, ByteAt(s, i + 1))]);
    if (EndsTwoByteCharacter(s, i))
        return ContinuationByte(kTables.folded[TwoByteCharacter(ByteAt(s, i - 1), b)]);
    return b;
}

bool IsWordCharacterBefore(std::string_view text, std::size_t position)
{
    if (position == 0)
        return false;
    const unsigned char b = ByteAt(text, position - 1);
    if (b < 0x80)
        return kTables.word[b];
    return EndsTwoByteCharacter(text, position - 1) &&
        kTables.word[TwoByteCharacter(ByteAt(text, position - 2), b)];
}

bool IsWordCharacterAt(std::string_view text, std::size_t position)
{
    if (position == text.size())
        return false;
    const unsigned char b = ByteAt(text, position);
    if (b < 0x80)
        return kTables.word[b];
    return StartsTwoByteCharacter(text, position) && kTables.word[TwoByteCharacter(b, ByteAt(text, position + 1))];
}

using text_search_detail::Anchor;

Anchor AnchorAt(std::string_view folded, std::size_t offset, bool matchCase)
{
    const unsigned char b = ByteAt(folded, offset);
    unsigned char ignored = 0;
    if (!matchCase) {
        if (b < 0x80) {
            ignored = static_cast<unsigned char>(b ^ kTables.partner[b]);
        } else if (StartsTwoByteCharacter(folded, offset)) {
            const char32_t c = TwoByteCharacter(b, ByteAt(folded, offset + 1));
            ignored = LeadByte(c) ^ LeadByte(kTables.partner[c]);
        } else if (EndsTwoByteCharacter(folded, offset)) {
            const char32_t c = TwoByteCharacter(ByteAt(folded, offset - 1), b);
            ignored = ContinuationByte(c) ^ ContinuationByte(kTables.partner[c]);
        }
    }
    return {offset, static_cast<unsigned char>(b | ignored), ignored};
}

// A rough guess at how often a byte turns up in survey texts: lead bytes of Cyrillic letters
// are everywhere, digits and separators make up the coordinates.
int Commonness(unsigned char b)
{
    if (b == 0xD0 || b == 0xD1)
        return 2;
    if ((b >= '0' && b <= '9') || (b < 0x80 && !kTables.word[b]))
        return 1;
    return 0;
}

// Two anchors on the rarest bytes filter out nearly every position before any comparison.
std::array<Anchor, 2> ChooseAnchors(std::string_view folded, bool matchCase)
{
    std::size_t last = folded.size() - 1;
    for (std::size_t i = folded.size(); i-- > 0;) {
        if (Commonness(ByteAt(folded, i)) < Commonness(ByteAt(folded, last)))
            last = i;
    }
    std::size_t first = last == 0 ? folded.size() - 1 : 0;
    for (std::size_t i = 0; i < folded.size(); ++i) {
        if (i != last && Commonness(ByteAt(folded, i)) < Commonness(ByteAt(folded, first)))
            first = i;
    }
    if (first > last)
        std::swap(first, last);
    return {AnchorAt(folded, first, matchCase), AnchorAt(folded, last, matchCase)};
}

using byte_words::EveryByte;
using byte_words::Load;
using byte_words::ZeroBytes;

std::uint64_t AnchorHits(const char* p, const Anchor& anchor)
{
    return ZeroBytes((Load(p + anchor.offset) | EveryByte * anchor.ignored) ^ (EveryByte * anchor.value));
}

bool Passes(std::string_view text, std::size_t position, const Anchor& anchor)
{
    return anchor.Passes(ByteAt(text, position + anchor.offset));
}

bool Matches(std::string_view text, std::size_t position, std::string_view folded, bool matchCase)
{
    const std::string_view candidate = text.substr(position, folded.size());
    if (matchCase)
        return candidate == folded;
    for (std::size_t i = 0; i < candidate.size(); ++i) {
        if (FoldedByte(candidate, i) != ByteAt(folded, i))
            return false;
    }
    return true;
}

} // namespace

TSearchPattern::TSearchPattern(std::string_view what, bool wholeWord, bool matchCase)
    : folded_(what), wholeWord_(wholeWord), matchCase_(matchCase)
{
    if (what.empty())
        return;
    if (!matchCase) {
        for (std::size_t i = 0; i < what.size(); ++i)
            folded_[i] = static_cast<char>(FoldedByte(what, i));
    }
    anchors_ = ChooseAnchors(folded_, matchCase);
    // A letter's byte of a two-byte character folds with its partner byte, which the anchors
    // test apart, so only ASCII or exact bytes suffice.
    const bool byteExact = matchCase || std::all_of(folded_.begin(), folded_.end(), [](char c) {
                               return static_cast<unsigned char>(c) < 0x80;
                           });
    anchorsSuffice_ = !wholeWord && folded_.size() <= 2 && byteExact;
}

bool TSearchPattern::OccursAt(std::string_view text, std::size_t position) const
{
    return !folded_.empty() && position <= text.size() && folded_.size() <= text.size() - position &&
        Matches(text, position, folded_, matchCase_) &&
        (!wholeWord_ ||
         (!IsWordCharacterBefore(text, position) && !IsWordCharacterAt(text, position + folded_.size())));
}

std::optional<Anchor> TSearchPattern::SoleByte() const
{
    if (folded_.size() == 1 && anchorsSuffice_)
        return anchors_[0];
    return std::nullopt;
}

std::ptrdiff_t TSearchPattern::FindForward(std::string_view text, std::size_t start) const
{
    std::size_t first = 0;
    return FindSome(text, start, {&first, 1}) == 1 ? static_cast<std::ptrdiff_t>(first) : -1;
}

std::size_t TSearchPattern::FindSome(std::string_view text, std::size_t start, std::span<std::size_t> found) const
{
    if (folded_.empty() || folded_.size() > text.size() || start > text.size() - folded_.size() || found.empty())
        return 0;
    // Copies, which writing to found cannot change, so they stay in registers.
    const Anchor first = anchors_[0];
    const Anchor second = anchors_[1];
    const bool anchorsSuffice = anchorsSuffice_;
    const std::size_t length = folded_.size();
    const std::size_t lastStart = text.size() - length;
    std::size_t count = 0;
    // Where the next occurrence may begin: after the one found before.
    std::size_t next = start;
    // The scan's hits may include a byte next to a true one, so even sufficient anchors are
    // checked at the candidate, which is cheap.
    const auto occursAt = [&](std::size_t candidate) {
        return anchorsSuffice ? Passes(text, candidate, first) && Passes(text, candidate, second)
                               : OccursAt(text, candidate);
    };

    // Eight positions at a time while both anchor words lie inside the text.
    std::size_t position = start;
    for (; position + second.offset + sizeof(std::uint64_t) <= text.size(); position += sizeof(std::uint64_t)) {
        std::uint64_t hits = AnchorHits(text.data() + position, first) & AnchorHits(text.data() + position, second);
        for (; hits != 0; hits &= hits - 1) {
            const std::size_t candidate = position + static_cast<std::size_t>(std::countr_zero(hits)) / 8;
            if (candidate > lastStart)
                return count;
            if (candidate >= next && occursAt(candidate)) {
                found[count++] = candidate;
                if (count == found.size())
                    return count;
                next = candidate + length;
            }
        }
    }
    for (position = std::max(position, next); position <= lastStart; ++position) {
        if (OccursAt(text, position)) {
            found[count++] = position;
            if (count == found.size())
                return count;
            position += length - 1;
        }
    }
    return count;
}

std::ptrdiff_t FindForward(std::string_view text, std::size_t start, std::string_view what, bool wholeWord, bool matchCase)
{
    return TSearchPattern(what, wholeWord, matchCase).FindForward(text, start);
}
