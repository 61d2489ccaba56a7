#pragma once

#include "platform/ScintillaDocument.h"

#include <Qsci/qsciscintillabase.h>

#include <cstddef>
#include <string_view>

// A Scintilla document of plain text, UTF-8 with CR LF line breaks, written piece by piece
// beside the one shown and handed over when complete. It keeps no undo history while it is
// written: that would be a second copy of the text.
class TDocumentBuilder {
public:
    // Its buffer holds a text of the expected size, and room for typing, before it must grow,
    // which would copy the text each time.
    explicit TDocumentBuilder(std::size_t expectedSize);

    void Append(std::string_view piece);

    // A reference to the document, taken through the port, with its undo history on from here.
    TScintillaDocument Document(QsciScintillaBase& port);

private:
    QsciScintillaBase writer_;
};
