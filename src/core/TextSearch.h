#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Byte offset in text of the first occurrence of what that begins at or after start
// and lies inside text, or -1. Offsets are UTF-8 byte offsets (the editor's positions).
// wholeWord: an occurrence counts only where the characters just before and just after it
// are not word characters (letters of the code page, Latin and Cyrillic, digits, '_').
// matchCase false: letters compare without case: every letter of Windows-1251 that has a
// case partner (Latin A–Z, Cyrillic А–Я/а–я, Ё/ё, Ђ/ђ, Ѓ/ѓ, Є/є, Ѕ/ѕ, І/і, Ї/ї, Ј/ј, Љ/љ, Њ/њ, Ћ/ћ, Ќ/ќ, Ў/ў, Џ/џ, Ґ/ґ) equals its partner.
// An empty what is never found (-1).
std::ptrdiff_t FindForward(std::string_view text, std::size_t start, std::string_view what, bool wholeWord, bool matchCase);

namespace text_search_detail {
// A byte of what that every occurrence must show at its offset, ignored being the bit in which
// the two cases differ.
struct Anchor {
    std::size_t offset = 0;
    unsigned char value = 0;
    unsigned char ignored = 0;

    constexpr bool Passes(unsigned char b) const { return (b | ignored) == value; }
};
} // namespace text_search_detail

// What FindForward looks for, prepared once for many searches under the same rules.
class TSearchPattern {
public:
    TSearchPattern(std::string_view what, bool wholeWord, bool matchCase);

    // As FindForward with this pattern's what and rules.
    std::ptrdiff_t FindForward(std::string_view text, std::size_t start) const;
    // The occurrences from start on, each after the end of the one before, in order, into found
    // until it is full: what FindForward from the end of each occurrence would give, in one pass
    // over the text. Fewer than found holds means there are no more.
    std::size_t FindSome(std::string_view text, std::size_t start, std::span<std::size_t> found) const;
    // Whether an occurrence begins at position: what FindForward from there would return there.
    bool OccursAt(std::string_view text, std::size_t position) const;
    // Where a single byte makes an occurrence on its own (a one-byte what without the word rule):
    // that byte, and the bit in which its two cases differ.
    std::optional<text_search_detail::Anchor> SoleByte() const;
    // The length of every occurrence, in bytes: both cases of a letter have the same length.
    std::size_t Length() const { return folded_.size(); }

private:
    // What, folded unless matchCase.
    std::string folded_;
    bool wholeWord_;
    bool matchCase_;
    std::array<text_search_detail::Anchor, 2> anchors_{};
    // Whether the anchors alone make an occurrence: every byte of what is an anchor that no
    // other byte can pass, and no word rule applies.
    bool anchorsSuffice_ = false;
};
