/*
 * Fills a Scintilla document through a private editor control. The constructor swaps in a fresh
 * document with its buffer reserved, Append adds bytes at its end, and Document turns undo
 * collection on and returns the document's pointer. The code page, line-end mode and undo setting
 * belong to the document, so they are sent after the swap.
 */
#include "platform/DocumentBuilder.h"

#include <cstdint>

namespace {

// Room left free after the text: with less than two bytes free, the next keystroke or
// SCI_GETCHARACTERPOINTER makes Scintilla copy the whole text into a larger buffer.
constexpr std::size_t TypingRoom = 64 << 10;

}  // namespace

TDocumentBuilder::TDocumentBuilder(std::size_t expectedSize)
{
    const auto document = writer_.SendScintilla(QsciScintillaBase::SCI_CREATEDOCUMENT,
                                                static_cast<unsigned long>(expectedSize + TypingRoom),
                                                static_cast<long>(QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE));
    auto* pointer = reinterpret_cast<void*>(static_cast<std::intptr_t>(document));
    writer_.SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0UL, pointer);
    // Creation leaves one reference with the caller and SCI_SETDOCPOINTER adds the writer's own.
    // Released before the swap, the document would be destroyed.
    writer_.SendScintilla(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0UL, pointer);
    writer_.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0L);
    writer_.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, static_cast<long>(QsciScintillaBase::SC_CP_UTF8));
    writer_.SendScintilla(QsciScintillaBase::SCI_SETEOLMODE, static_cast<long>(QsciScintillaBase::SC_EOL_CRLF));
    writer_.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0L);
}

void TDocumentBuilder::Append(std::string_view piece)
{
    // The size goes along, so the piece needs no terminating zero.
    writer_.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(piece.size()), piece.data());
}

void* TDocumentBuilder::Document()
{
    writer_.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1L);
    return writer_.SendScintillaPtrResult(QsciScintillaBase::SCI_GETDOCPOINTER);
}
