/*
 * Pumps a file's decoded pieces into a document builder until the text ends or the progress
 * callback returns false; ShowIn then hands that document to an editor.
 */
#include "platform/DocumentLoader.h"

bool TDocumentLoader::Load(const QString& path, const ReadProgress& progress)
{
    TDocumentFileReader reader(path, progress);
    document_.emplace(reader.TextSize().value_or(0));
    for (std::string_view piece = reader.NextPiece(); !piece.empty(); piece = reader.NextPiece()) {
        document_->Append(piece);
        if (progress && !progress(reader.BytesRead(), reader.FileSize()))
            return false;
    }
    return !reader.Stopped();
}

void TDocumentLoader::ShowIn(QsciScintillaBase& editor)
{
    // Needs an earlier Load, which creates document_.
    editor.SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0UL, document_->Document());
}
