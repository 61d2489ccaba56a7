#pragma once

#include "core/LineBreaks.h"
#include "core/TextRoom.h"
#include "document/ScintillaDocument.h"
#include "platform/MemoryPrefault.h"

#include <Qsci/qsciscintillabase.h>

#include <cstddef>
#include <optional>
#include <string_view>

// A Scintilla document of plain text in UTF-8, written piece by piece
// beside the one shown and handed over when complete. It keeps no undo history while it is
// written: that would be a second copy of the text.
class TDocumentBuilder : public TTextRoom {
public:
    // Its buffer holds a text of the expected size and lines, and room for typing, before it
    // must grow.
    explicit TDocumentBuilder(std::size_t expectedSize, std::size_t expectedLines = 0,
                              TLineBreak lineBreak = TLineBreak::CrLf);

    void Append(std::string_view piece);
    // Room for up to `size` more bytes at the end of the text, to be written in place and then
    // taken with Written before anything else is asked of the builder: a file's text is decoded
    // straight into the document.
    char* Room(std::size_t size) override;
    void Written(std::size_t size) override;
    // Takes the memory for a text of so many bytes and lines at once, from a guess that needs
    // not be exact: room that is never written costs address space, not memory, and a text
    // beyond the guess grows its memory in place.
    void Expect(std::size_t size, std::size_t lines);
    std::size_t Lines() const;
    // The first line break, found from the line index without reading the text.
    std::optional<TLineBreak> FirstLineBreak() const;
    // The text written so far, without a copy.
    std::string_view Text() const;
    // The style of the line breaks that typing and pasting add.
    void SetLineBreak(TLineBreak lineBreak);
    // Whether the line breaks written so far are of more than one style.
    bool LineBreaksMixed() const;

    // A reference to the document, taken through the port, with its undo history on from here.
    TScintillaDocument Document(QsciScintillaBase& port);

private:
    QsciScintillaBase writer_;
    // The room handed out last, which Written takes.
    char* room_ = nullptr;
    TLineBreakBytes lineBreakBytes_;
    // Backs the expected text's memory ahead of the writing, until the builder expects anew or
    // hands the document over. It never writes, so a text that outgrows the guess and moves
    // its memory meanwhile costs at most some pages mapped in vain.
    TMemoryPrefault prefault_;
};

// Scintilla's line-break setting (SCI_SETEOLMODE) for a style, and back.
int EolMode(TLineBreak lineBreak);
TLineBreak LineBreakOfEolMode(long eolMode);
