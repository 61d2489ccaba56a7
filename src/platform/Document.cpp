#include "platform/Document.h"

#include "core/TextSearch.h"
#include "platform/DocumentBuilder.h"
#include "platform/FileWatch.h"

#include <Qsci/qsciscintillabase.h>

#include <cstdint>
#include <utility>

namespace {

using Base = QsciScintillaBase;

// Adds the line outside the undo history: earlier undo steps all lie before the end, so they stay valid.
void AppendLineTo(const Base& editor, const QString& line)
{
    const long length = editor.SendScintilla(Base::SCI_GETLENGTH);
    const long last = length > 0 ? editor.SendScintilla(Base::SCI_GETCHARAT, length - 1) : '\n';
    const bool onEmptyLine = last == '\n' || last == '\r';
    const QByteArray piece = (onEmptyLine ? line + QStringLiteral("\r\n") : QStringLiteral("\r\n") + line).toUtf8();
    editor.SendScintilla(Base::SCI_SETUNDOCOLLECTION, 0L);
    editor.SendScintilla(Base::SCI_APPENDTEXT, static_cast<uintptr_t>(piece.size()), piece.constData());
    editor.SendScintilla(Base::SCI_SETUNDOCOLLECTION, 1L);
}

}  // namespace

TDocument::TDocument(QObject* parent)
    : QObject(parent), access_(std::make_unique<Base>()), watch_(new TFileWatch(this))
{
    connect(watch_, &TFileWatch::Touched, this, &TDocument::TellFileChanged);
    // Only the save point matters here; a notification of every change would cost each keystroke.
    access_->SendScintilla(Base::SCI_SETMODEVENTMASK, 0L);
    connect(access_.get(), &Base::SCN_SAVEPOINTLEFT, this, &TDocument::TellModified);
    connect(access_.get(), &Base::SCN_SAVEPOINTREACHED, this, &TDocument::TellModified);
    New();
}

TDocument::~TDocument() = default;

bool TDocument::Modified() const
{
    return changedOutsideUndo_ || access_->SendScintilla(Base::SCI_GETMODIFY) != 0;
}

std::string_view TDocument::Text() const
{
    const auto* text = static_cast<const char*>(access_->SendScintillaPtrResult(Base::SCI_GETCHARACTERPOINTER));
    return {text, static_cast<std::size_t>(access_->SendScintilla(Base::SCI_GETLENGTH))};
}

void TDocument::New()
{
    replaced_.clear();
    Show(TDocumentBuilder(0).Document(*access_), {});
    BelongTo(QString(), {});
}

bool TDocument::Open(const QString& path, const ReadProgress& progress)
{
    // Taken before the reading: a change that the reading may have missed then shows.
    const TFileStamp stamp = FileStampOf(path);
    TDocumentFileReader reader(path, progress);
    // Its buffer takes the text's size at once.
    TDocumentBuilder text(reader.TextSize().value_or(0));
    for (std::string_view piece = reader.NextPiece(); !piece.empty(); piece = reader.NextPiece()) {
        text.Append(piece);
        if (progress && !progress(reader.BytesRead(), reader.FileSize()))
            return false;
    }
    if (reader.Stopped())
        return false;
    replaced_.clear();
    Show(text.Document(*access_), {});
    BelongTo(path, stamp);
    return true;
}

void TDocument::SaveAs(const QString& path, const WriteProgress& progress)
{
    WriteDocumentFile(path, Text(), progress);
    // From the file just written, so that this save never counts as another program's change.
    BelongTo(path, FileStampOf(path));
}

void TDocument::AppendLine(const QString& line)
{
    AppendLineTo(*access_, line);
    // Also to the texts that Undo would bring back, so that the line stays whatever is undone.
    for (TReplacedText& replaced : replaced_) {
        access_->SendScintilla(Base::SCI_SETDOCPOINTER, 0UL, replaced.text.Pointer());
        AppendLineTo(*access_, line);
        replaced.changedOutsideUndo = true;
    }
    if (!replaced_.empty())
        access_->SendScintilla(Base::SCI_SETDOCPOINTER, 0UL, text_.Pointer());
    SetModified(true);
}

TReplacement TDocument::ReplaceAll(const TSearchPattern& pattern, std::string_view with, const TShownPlace& shown)
{
    const std::string_view text = Text();
    TDocumentBuilder replacing(text.size());
    const TReplacement replacement = ::ReplaceAll(text, pattern, with, shown.caret,
                                                  [&replacing](std::string_view piece) { replacing.Append(piece); });
    if (replacement.count == 0)
        return replacement;
    replaced_.push_back({text_, shown, changedOutsideUndo_});
    // The new text has no history of its own, so its save point cannot tell that it changed.
    changedOutsideUndo_ = true;
    Show(replacing.Document(*access_), {replacement.position, shown.firstLine, shown.xOffset});
    return replacement;
}

void TDocument::UndoReplacement()
{
    TReplacedText replaced = std::move(replaced_.back());
    replaced_.pop_back();
    changedOutsideUndo_ = replaced.changedOutsideUndo;
    Show(std::move(replaced.text), replaced.shown);
}

void TDocument::Show(TScintillaDocument text, const TShownPlace& place)
{
    text_ = std::move(text);
    access_->SendScintilla(Base::SCI_SETDOCPOINTER, 0UL, text_.Pointer());
    emit TextReplaced(place);
    TellModified();
}

void TDocument::SetModified(bool modified)
{
    if (!modified) {
        access_->SendScintilla(Base::SCI_SETSAVEPOINT);
        // The texts that Undo would bring back now differ from the file.
        for (TReplacedText& replaced : replaced_)
            replaced.changedOutsideUndo = true;
    }
    changedOutsideUndo_ = modified;
    TellModified();
}

// The one place where the document's file changes; the text then counts as the file's.
void TDocument::BelongTo(const QString& path, const TFileStamp& stamp)
{
    stamp_ = stamp;
    noticed_.reset();
    watch_->Watch(path);
    SetModified(false);
    if (std::exchange(fileName_, path) != path)
        emit FileNameChanged(path);
}

void TDocument::TellModified()
{
    const bool modified = Modified();
    if (std::exchange(toldModified_, modified) != modified)
        emit ModifiedChanged(modified);
}

TDocument::TFileChange TDocument::FileChange() const
{
    if (fileName_.isEmpty())
        return TFileChange::None;
    const TFileStamp now = FileStampOf(fileName_);
    if (now == stamp_)
        return TFileChange::None;
    return now.exists ? TFileChange::Changed : TFileChange::Gone;
}

bool TDocument::FileChangeNoticed() const
{
    return noticed_ && *noticed_ == FileStampOf(fileName_);
}

void TDocument::NoticeFileChange()
{
    noticed_ = FileStampOf(fileName_);
}

void TDocument::TellFileChanged()
{
    if (FileChange() != TFileChange::None)
        emit FileChanged();
}
