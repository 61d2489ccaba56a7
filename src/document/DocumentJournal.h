#pragma once

#include "document/Document.h"
#include "document/JournalFormat.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>

class QsciScintillaBase;
class TJournalFile;

// The checksum of a file's bytes as a journal keeps it; nothing when the file cannot be read or
// when stop is set meanwhile.
std::optional<TJournalFileChecksum> ChecksumOfFile(const QString& path, const std::atomic<bool>& stop);

// The recovery journal of a document (JournalFormat.h, JournalFile.h): while the document has
// unsaved changes, where it started from and every change since, so that a later start can
// rebuild the text after a crash, a kill or a power cut. It starts at the first change after
// the document was opened, saved or made new, and goes when the document is unmodified again.
// Each edit is appended as it is made, so the journal grows with the edits, not the text; a
// change of the whole text (Replace all, line breaks, Undo of those) writes the new text once.
class TDocumentJournal : public QObject {
    Q_OBJECT

public:
    explicit TDocumentJournal(TDocument& document, QObject* parent = nullptr);
    ~TDocumentJournal() override;

    // The user threw the changes away (Exit with "Нет"): the journal goes with them.
    void Discard();

signals:
    // The journal could not be written; the document goes on without one until it is saved,
    // opened or made new.
    void Failed(const QString& message);

private:
    // An insertion is known before it is made, its text only after: it is written at the next
    // change, or at the end of the event loop's turn, whichever comes first.
    struct TInsertion {
        std::size_t position;
        std::size_t length;
    };

    void Edited(int position, int type, int length);
    void WriteInsertion();
    void DocumentChanged(TDocumentParts parts);
    void ModifiedChanged(bool modified);
    // Begins the journal with the base; the text as it is now follows unless the file still
    // holds it or the caller writes a new text at once.
    bool Begin(bool textFollows);
    void Write(std::initializer_list<std::string_view> pieces);
    void WriteText();
    void Fail(const QString& message);

    TDocument& document_;
    // Watches the document's Scintilla document for edits; it shows nothing.
    std::unique_ptr<QsciScintillaBase> watcher_;
    TJournalBase base_;
    std::unique_ptr<TJournalFile> file_;
    std::optional<TInsertion> insertion_;
    bool failed_ = false;
};
