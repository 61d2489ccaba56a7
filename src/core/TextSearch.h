#pragma once

#include <cstddef>
#include <string_view>

// Byte offset in text of the first occurrence of what that begins at or after start
// and lies inside text, or -1. Offsets are UTF-8 byte offsets (the editor's positions).
// wholeWord: an occurrence counts only where the characters just before and just after it
// are not word characters (letters of the code page, Latin and Cyrillic, digits, '_').
// matchCase false: letters compare without case: every letter of Windows-1251 that has a
// case partner (Latin A–Z, Cyrillic А–Я/а–я, Ё/ё, Ђ/ђ, Ѓ/ѓ, Є/є, Ѕ/ѕ, І/і, Ї/ї, Ј/ј, Љ/љ, Њ/њ, Ћ/ћ, Ќ/ќ, Ў/ў, Џ/џ, Ґ/ґ) equals its partner.
// An empty what is never found (-1).
std::ptrdiff_t FindForward(std::string_view text, std::size_t start, std::string_view what, bool wholeWord, bool matchCase);
