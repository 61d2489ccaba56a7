#pragma once

#include <array>

// The encodings a document file can be in. The editor holds every text as UTF-8, whatever
// its file's encoding, and line breaks pass through every conversion as they are.
enum class TEncoding { Windows1251, Utf8, Utf16LE, Utf16BE, Koi8R, Cp866 };

inline constexpr std::array<TEncoding, 6> Encodings = {TEncoding::Windows1251, TEncoding::Utf8,  TEncoding::Utf16LE,
                                                       TEncoding::Utf16BE,     TEncoding::Koi8R, TEncoding::Cp866};
