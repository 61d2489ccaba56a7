#pragma once

#include "document/Document.h"
#include "document/JournalFormat.h"

#include <functional>

class QWidget;
class TPlatform;

// The questions at start about the recovery journals that programs no longer running left
// behind (DocumentJournal.h), one journal after another: recover its text into the document,
// keep it for a later start, or delete it. A journal that cannot be applied is kept, and the
// user told why.
class TJournalRecovery {
public:
    // False when the document's own changes are not settled (its save prompt was cancelled).
    std::function<bool()> MayReplaceDocument;
    // The journal's text into the document (TDocument::Recover), with the window's progress.
    std::function<TDocument::TRecovery(const TJournalContents& journal, bool fromFile)> Recover;

    void Offer(QWidget* owner, TPlatform& platform, const QString& untitledName, const QString& caption);
};
