#pragma once

#include <string>
#include <string_view>

// A document file holds the editor's whole text in Windows-1251, lines separated by CR LF,
// with no header and no byte-order mark. The editor holds the text as UTF-8.

// File bytes to editor text. CR LF, a lone LF and a lone CR are each one line break and
// become CR LF, so CR CR LF and LF CR are two line breaks each.
std::string DecodeDocument(std::string_view fileBytes);

// Editor text to file bytes, line breaks as they are. A character the code page lacks, or a
// maximal ill-formed UTF-8 subsequence (as Unicode recommends), becomes one '?'.
std::string EncodeDocument(std::string_view utf8Text);

// Text entering the editor: the same text with every character the code page lacks, and
// every ill-formed UTF-8 subsequence, replaced by '?', so what the user sees is what is saved.
std::string ReplaceUnencodable(std::string_view utf8Text);
