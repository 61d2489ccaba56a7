#pragma once

#include <cstddef>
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

// The same conversions piece by piece into buffers the caller keeps, for files of a gigabyte:
// no counting pass and no allocation per piece.

// One file byte becomes at most this many bytes of editor text (a high byte three, a lone
// line break two).
inline constexpr std::size_t MaxDecodedBytesPerByte = 3;

// The length of DecodeDocument(fileBytes), without producing the text.
std::size_t DecodedSize(std::string_view fileBytes);

// Writes DecodeDocument(fileBytes) to text, which holds MaxDecodedBytesPerByte bytes for every
// file byte, and returns its length.
std::size_t DecodeDocumentInto(std::string_view fileBytes, char* text);

// Writes EncodeDocument(utf8Text) to bytes, which holds utf8Text.size() bytes (no character
// takes more bytes in the file than in UTF-8), and returns its length.
std::size_t EncodeDocumentInto(std::string_view utf8Text, char* bytes);

// Text entering the editor: the same text with every character the code page lacks, and
// every ill-formed UTF-8 subsequence, replaced by '?', so what the user sees is what is saved.
std::string ReplaceUnencodable(std::string_view utf8Text);

// The characters of editor text, a tab or any other control character counting as one: its
// bytes other than UTF-8 continuation bytes.
std::size_t CountCharacters(std::string_view utf8Text);
