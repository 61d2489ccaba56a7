/*
 * Keeps one Scintilla reference per handle that has a document: a copy adds one, a move passes it
 * on, and destruction returns it, all by messages through the port. An empty handle sends nothing.
 */
#include "document/ScintillaDocument.h"

#include <Qsci/qsciscintillabase.h>

#include <cstdint>
#include <utility>

TScintillaDocument::TScintillaDocument(QsciScintillaBase& port, void* document) : port_(&port), document_(document)
{
    if (document_)
        port_->SendScintilla(QsciScintillaBase::SCI_ADDREFDOCUMENT, 0UL, document_);
}

TScintillaDocument::TScintillaDocument(const TScintillaDocument& other)
    : port_(other.port_), document_(other.document_)
{
    if (document_)
        port_->SendScintilla(QsciScintillaBase::SCI_ADDREFDOCUMENT, 0UL, document_);
}

// The source is left without a document, so its destructor releases nothing and the count stays as
// it was.
TScintillaDocument::TScintillaDocument(TScintillaDocument&& other) noexcept
    : port_(std::exchange(other.port_, nullptr)), document_(std::exchange(other.document_, nullptr))
{
}

// The argument is already a copy or a moved handle; after the swap it carries the old reference
// away and releases it.
TScintillaDocument& TScintillaDocument::operator=(TScintillaDocument other) noexcept
{
    std::swap(port_, other.port_);
    std::swap(document_, other.document_);
    return *this;
}

TScintillaDocument::~TScintillaDocument()
{
    if (document_)
        port_->SendScintilla(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0UL, document_);
}

TScintillaDocument TScintillaDocument::Create(QsciScintillaBase& port, std::size_t capacity)
{
    const auto created = port.SendScintilla(QsciScintillaBase::SCI_CREATEDOCUMENT, static_cast<unsigned long>(capacity),
                                            static_cast<long>(QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE));
    // Not the two-argument constructor: it would add a second reference that nothing gives back.
    TScintillaDocument document;
    // Created with the one reference that the handle now holds.
    document.port_ = &port;
    document.document_ = reinterpret_cast<void*>(static_cast<std::intptr_t>(created));
    return document;
}
