#include "document/DocumentBuilder.h"

#include <algorithm>
#include <cstdint>

namespace {

using Base = QsciScintillaBase;

// Room left free after the text: with less than two bytes free, the next keystroke or
// SCI_GETCHARACTERPOINTER makes Scintilla grow the text's buffer.
constexpr std::size_t TypingRoom = 64 << 10;
// Lines left free in the line index after the text's, for the same reason: the index grows
// when its last free place is taken.
constexpr std::size_t TypingLines = 4 << 10;

}  // namespace

int EolMode(TLineBreak lineBreak)
{
    switch (lineBreak) {
    case TLineBreak::Lf: return Base::SC_EOL_LF;
    case TLineBreak::Cr: return Base::SC_EOL_CR;
    case TLineBreak::CrLf: break;
    }
    return Base::SC_EOL_CRLF;
}

TLineBreak LineBreakOfEolMode(long eolMode)
{
    switch (eolMode) {
    case Base::SC_EOL_LF: return TLineBreak::Lf;
    case Base::SC_EOL_CR: return TLineBreak::Cr;
    default: return TLineBreak::CrLf;
    }
}

TDocumentBuilder::TDocumentBuilder(std::size_t expectedSize, std::size_t expectedLines, TLineBreak lineBreak)
{
    // The writer holds the document from here on.
    const TScintillaDocument document = TScintillaDocument::Create(writer_, TypingRoom);
    writer_.SendScintilla(Base::SCI_SETDOCPOINTER, 0UL, document.Pointer());
    Expect(expectedSize, expectedLines);
    writer_.SendScintilla(Base::SCI_SETMODEVENTMASK, 0L);
    // The settings that a Scintilla document keeps for itself, whichever editor shows it: a tab
    // key always types a tab, and a backspace deletes one character.
    writer_.SendScintilla(Base::SCI_SETCODEPAGE, static_cast<long>(Base::SC_CP_UTF8));
    SetLineBreak(lineBreak);
    writer_.SendScintilla(Base::SCI_SETUSETABS, 1L);
    writer_.SendScintilla(Base::SCI_SETTABINDENTS, 0L);
    writer_.SendScintilla(Base::SCI_SETBACKSPACEUNINDENTS, 0L);
    writer_.SendScintilla(Base::SCI_SETUNDOCOLLECTION, 0L);
}

void TDocumentBuilder::Append(std::string_view piece)
{
    writer_.SendScintilla(Base::SCI_APPENDTEXT, static_cast<uintptr_t>(piece.size()), piece.data());
    lineBreakBytes_.Count(piece);
}

char* TDocumentBuilder::Room(std::size_t size)
{
    writer_.SendScintilla(Base::SCI_APPENDROOM, static_cast<unsigned long>(size), static_cast<void*>(&room_));
    return room_;
}

void TDocumentBuilder::Written(std::size_t size)
{
    // Counted while the piece is still in the cache.
    lineBreakBytes_.Count(std::string_view(room_, size));
    writer_.SendScintilla(Base::SCI_APPENDWRITTEN, static_cast<unsigned long>(size));
}

void TDocumentBuilder::Expect(std::size_t size, std::size_t lines)
{
    prefault_.Stop();
    writer_.SendScintilla(Base::SCI_ALLOCATE, static_cast<unsigned long>(size + TypingRoom));
    writer_.SendScintilla(Base::SCI_ALLOCATELINES, static_cast<unsigned long>(lines + TypingLines));
    const auto length = static_cast<std::size_t>(writer_.SendScintilla(Base::SCI_GETLENGTH));
    const std::size_t room = size - std::min(size, length);
    prefault_.Start(Room(room), room);
}

std::size_t TDocumentBuilder::Lines() const
{
    return static_cast<std::size_t>(writer_.SendScintilla(Base::SCI_GETLINECOUNT));
}

// Scintilla's line index tells where the first line ends, without a look at the text before.
std::optional<TLineBreak> TDocumentBuilder::FirstLineBreak() const
{
    const long end = writer_.SendScintilla(Base::SCI_GETLINEENDPOSITION, 0UL);
    const long length = std::min(2L, writer_.SendScintilla(Base::SCI_GETLENGTH) - end);
    const auto* at = reinterpret_cast<const char*>(static_cast<std::intptr_t>(
        writer_.SendScintilla(Base::SCI_GETRANGEPOINTER, static_cast<unsigned long>(end), length)));
    return ::FirstLineBreak(std::string_view(at, static_cast<std::size_t>(length)));
}

std::string_view TDocumentBuilder::Text() const
{
    const auto* text = static_cast<const char*>(writer_.SendScintillaPtrResult(Base::SCI_GETCHARACTERPOINTER));
    return {text, static_cast<std::size_t>(writer_.SendScintilla(Base::SCI_GETLENGTH))};
}

void TDocumentBuilder::SetLineBreak(TLineBreak lineBreak)
{
    writer_.SendScintilla(Base::SCI_SETEOLMODE, static_cast<long>(EolMode(lineBreak)));
}

bool TDocumentBuilder::LineBreaksMixed() const
{
    return lineBreakBytes_.Mixed(Lines() - 1);
}

TScintillaDocument TDocumentBuilder::Document(QsciScintillaBase& port)
{
    prefault_.Stop();
    writer_.SendScintilla(Base::SCI_SETUNDOCOLLECTION, 1L);
    return TScintillaDocument(port, writer_.SendScintillaPtrResult(Base::SCI_GETDOCPOINTER));
}
