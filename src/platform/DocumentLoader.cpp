#include "platform/DocumentLoader.h"

#include <cstdint>
#include <optional>

namespace {

// Room left free after a loaded text: with less than two bytes free, the next keystroke or
// SCI_GETCHARACTERPOINTER makes Scintilla copy the whole text into a larger buffer.
constexpr std::size_t TypingRoom = 64 << 10;

}  // namespace

bool TDocumentLoader::Load(const QString& path, const ReadProgress& progress)
{
    TDocumentFileReader reader(path, progress);
    const std::optional<std::size_t> size = reader.TextSize();
    // The buffer takes its final size at once: growing it would copy the text each time.
    const auto document =
        loader_.SendScintilla(QsciScintillaBase::SCI_CREATEDOCUMENT,
                              static_cast<unsigned long>(size ? *size + TypingRoom : 0),
                              static_cast<long>(QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE));
    loader_.SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0UL,
                          reinterpret_cast<void*>(static_cast<std::intptr_t>(document)));
    loader_.SendScintilla(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0UL,
                          reinterpret_cast<void*>(static_cast<std::intptr_t>(document)));
    loader_.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0L);
    loader_.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, static_cast<long>(QsciScintillaBase::SC_CP_UTF8));
    loader_.SendScintilla(QsciScintillaBase::SCI_SETEOLMODE, static_cast<long>(QsciScintillaBase::SC_EOL_CRLF));
    // Undo collection off: otherwise the history keeps a second copy of the text.
    loader_.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0L);
    for (std::string_view piece = reader.NextPiece(); !piece.empty(); piece = reader.NextPiece()) {
        loader_.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(piece.size()), piece.data());
        if (progress && !progress(reader.BytesRead(), reader.FileSize()))
            return false;
    }
    if (reader.Stopped())
        return false;
    loader_.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1L);
    return true;
}

void TDocumentLoader::ShowIn(QsciScintillaBase& editor)
{
    editor.SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0UL,
                         loader_.SendScintillaPtrResult(QsciScintillaBase::SCI_GETDOCPOINTER));
}
