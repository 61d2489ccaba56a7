#pragma once

#include <Qsci/qsciscintillabase.h>

#include <cstddef>
#include <string_view>

// A Scintilla document of UTF-8 text with CR LF line breaks, written piece by piece beside the
// editor's own and handed to the editor when complete. It keeps no undo history while it is
// written: that would be a second copy of the text.
class TDocumentBuilder {
public:
    // Its buffer holds a text of the expected size, and room for typing, before it must grow,
    // which would copy the text each time.
    explicit TDocumentBuilder(std::size_t expectedSize);

    void Append(std::string_view piece);

    // The document for SCI_SETDOCPOINTER, its undo history on from here; it lives as long as the
    // builder or an editor that took it.
    void* Document();

private:
    QsciScintillaBase writer_;
};
