#include "document/DocumentJournal.h"

#include "core/Exceptions.h"
#include "platform/JournalFile.h"

#include <Qsci/qsciscintillabase.h>

#include <QFile>

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>

namespace {

using Base = QsciScintillaBase;

const QString JournalFailed = QStringLiteral(
    "Журнал восстановления не записывается (%1).\nНесохранённый текст не вернётся после сбоя, пока "
    "документ не сохранён.");

// The checksum of the base file's bytes, taken while its stamp stays the one the document
// read; nothing when the file changed meanwhile or the journal went.
std::string FileChecksumRecord(const QString& path, const TFileStamp& stamp, const std::atomic<bool>& stop)
{
    if (FileStampOf(path) != stamp)
        return {};
    const std::optional<TJournalFileChecksum> checksum = ChecksumOfFile(path, stop);
    return checksum && FileStampOf(path) == stamp ? Journal::ChecksumRecord(*checksum) : std::string();
}

}  // namespace

std::optional<TJournalFileChecksum> ChecksumOfFile(const QString& path, const std::atomic<bool>& stop)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::string piece(1 << 20, '\0');
    TJournalFileChecksum checksum;
    for (;;) {
        if (stop)
            return {};
        const qint64 read = file.read(piece.data(), static_cast<qint64>(piece.size()));
        if (read < 0)
            return {};
        if (read == 0)
            return checksum;
        checksum.crc = Journal::Crc32(checksum.crc, std::string_view(piece.data(), static_cast<std::size_t>(read)));
        checksum.size += static_cast<std::uint64_t>(read);
    }
}

TDocumentJournal::TDocumentJournal(TDocument& document, QObject* parent)
    : QObject(parent), document_(document), watcher_(std::make_unique<Base>())
{
    // Only the notifications before a change: QScintilla's accessibility counts the characters
    // from the start of the text on every one after a change, a cost that grows with the text.
    watcher_->SendScintilla(Base::SCI_SETMODEVENTMASK,
                            static_cast<unsigned long>(Base::SC_MOD_BEFOREINSERT | Base::SC_MOD_BEFOREDELETE));
    connect(watcher_.get(), &Base::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length) { Edited(position, type, length); });
    connect(&document_, &TDocument::Changed, this, &TDocumentJournal::DocumentChanged);
    connect(&document_, &TDocument::ModifiedChanged, this, &TDocumentJournal::ModifiedChanged);
    DocumentChanged(TDocumentPart::Text | TDocumentPart::File);
}

TDocumentJournal::~TDocumentJournal() = default;

void TDocumentJournal::Discard()
{
    insertion_.reset();
    if (file_)
        file_->Remove();
    file_.reset();
    failed_ = false;
}

// Before an edit the text is still the one the journal starts from, and the edit before is whole.
void TDocumentJournal::Edited(int position, int type, int length)
{
    WriteInsertion();
    if (failed_ || (!file_ && !Begin(false)))
        return;
    const auto at = static_cast<std::size_t>(position);
    const auto size = static_cast<std::size_t>(length);
    if (type & Base::SC_MOD_BEFOREDELETE) {
        Write({Journal::RemoveRecord(at, size)});
        return;
    }
    insertion_ = TInsertion{at, size};
    QMetaObject::invokeMethod(this, &TDocumentJournal::WriteInsertion, Qt::QueuedConnection);
}

// Read through the watcher, which still shows the Scintilla document of the insertion when
// another has just taken its place.
void TDocumentJournal::WriteInsertion()
{
    if (!insertion_)
        return;
    const TInsertion insertion = *std::exchange(insertion_, std::nullopt);
    const auto* text = reinterpret_cast<const char*>(static_cast<std::intptr_t>(
        watcher_->SendScintilla(Base::SCI_GETRANGEPOINTER, static_cast<unsigned long>(insertion.position),
                                static_cast<long>(insertion.length))));
    Write({Journal::InsertRecord(insertion.position, std::string_view(text, insertion.length))});
}

void TDocumentJournal::DocumentChanged(TDocumentParts parts)
{
    WriteInsertion();
    if (parts.testFlag(TDocumentPart::Text))
        watcher_->SendScintilla(Base::SCI_SETDOCPOINTER, 0UL, document_.ScintillaDocument());
    // The document starts again from a file or from nothing: what came before is saved or
    // thrown away.
    if (parts.testFlag(TDocumentPart::File)) {
        Discard();
        base_ = {document_.FileName().toStdString(), document_.FileStamp(), document_.Encoding(),
                 document_.LineBreak()};
        return;
    }
    if (failed_)
        return;
    if (parts.testFlag(TDocumentPart::Text)) {
        if (!file_ && !Begin(true))
            return;
        WriteText();
    }
    if (parts.testFlag(TDocumentPart::Format)) {
        if (!file_ && !Begin(false))
            return;
        Write({Journal::FormatRecord(document_.Encoding(), document_.LineBreak())});
    }
}

// Back at its file's text, by Undo or a save, the document needs no journal.
void TDocumentJournal::ModifiedChanged(bool modified)
{
    if (!modified)
        Discard();
}

bool TDocumentJournal::Begin(bool textFollows)
{
    const QString path = QString::fromStdString(base_.path);
    const bool fileHoldsBase = !path.isEmpty() && base_.stamp.exists && FileStampOf(path) == base_.stamp;
    try {
        file_ = TJournalFile::Create(std::string(Journal::Magic()) + Journal::BaseRecord(base_));
    } catch (const Exception& error) {
        Fail(QString::fromStdString(error.Message()));
        return false;
    }
    if (fileHoldsBase) {
        file_->AppendLater([path, stamp = base_.stamp](const std::atomic<bool>& stop) {
            return FileChecksumRecord(path, stamp, stop);
        });
    } else if (!textFollows) {
        // Untitled, or its file is another now: the text itself is the base.
        WriteText();
    }
    return file_ != nullptr;
}

void TDocumentJournal::WriteText()
{
    const std::string_view text = document_.Text();
    Write({Journal::TextRecordHead(text), text});
}

void TDocumentJournal::Write(std::initializer_list<std::string_view> pieces)
{
    if (!file_ || failed_)
        return;
    try {
        file_->Append(pieces);
    } catch (const Exception& error) {
        Fail(QString::fromStdString(error.Message()));
    }
}

// What the journal holds so far stays, still locked, for a later start to rebuild as far as it goes.
void TDocumentJournal::Fail(const QString& message)
{
    failed_ = true;
    emit Failed(JournalFailed.arg(message));
}
