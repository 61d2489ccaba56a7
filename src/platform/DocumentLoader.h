#pragma once

#include "platform/DocumentBuilder.h"
#include "platform/DocumentFile.h"

#include <optional>

// Reads a document file into a Scintilla document of its own, which an editor shows only once
// the whole text is in it: a load that fails or is stopped leaves the editor as it was.
class TDocumentLoader {
public:
    // Reads the whole file, telling the progress after each piece; false when the progress
    // stopped it. Throws EFOpenError as TDocumentFileReader does.
    bool Load(const QString& path, const ReadProgress& progress = {});

    // Gives the loaded document to the editor in place of its own.
    void ShowIn(QsciScintillaBase& editor);

private:
    // Holds the document while it is filled; its buffer takes the text's size at once.
    std::optional<TDocumentBuilder> document_;
};
