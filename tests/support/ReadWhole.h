#pragma once

#include <optional>
#include <string>

// The whole text as a document reader (TDocumentReader, TDocumentFileReader) gives it piece by
// piece, read again as a document is when the rest of the file belies its first bytes, the text
// of the misread reading let go first.
template <class Reader>
std::string ReadWhole(Reader& reader)
{
    std::string room(reader.PieceRoom(), '\0');
    for (;;) {
        std::string text;
        while (const std::optional<std::size_t> length = reader.NextPiece(room.data()))
            text.append(room.data(), *length);
        if (!reader.Misread())
            return text;
        reader.Restart();
    }
}
