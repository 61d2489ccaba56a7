#pragma once

#include <cstddef>

class QsciScintillaBase;

// A reference of ours to a Scintilla document, given back when the handle goes. Scintilla counts
// a document's references itself, but takes and gives them only through an editor's messages: the
// port, any editor that outlives the handle.
class TScintillaDocument {
public:
    TScintillaDocument() = default;
    // Another reference to a document that someone else holds.
    TScintillaDocument(QsciScintillaBase& port, void* document);
    TScintillaDocument(const TScintillaDocument& other);
    TScintillaDocument(TScintillaDocument&& other) noexcept;
    TScintillaDocument& operator=(TScintillaDocument other) noexcept;
    ~TScintillaDocument();

    // A new, empty document without style bytes, which keep a plain text near its own size, and
    // with room for a text of the given size before its buffer must grow.
    static TScintillaDocument Create(QsciScintillaBase& port, std::size_t capacity);

    // For SCI_SETDOCPOINTER; nullptr for no document.
    void* Pointer() const { return document_; }

private:
    QsciScintillaBase* port_ = nullptr;
    void* document_ = nullptr;
};
