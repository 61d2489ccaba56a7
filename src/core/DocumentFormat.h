#pragma once

#include <cstddef>
#include <string_view>

// The characters of editor text, a tab or any other control character counting as one: its
// bytes other than UTF-8 continuation bytes.
std::size_t CountCharacters(std::string_view utf8Text);
