#include "document/Document.h"

#include "core/DocumentFormat.h"
#include "core/Exceptions.h"
#include "core/TextSearch.h"
#include "document/DocumentBuilder.h"
#include "document/JournalFormat.h"

#include <Qsci/qsciscintillabase.h>

#include <cstdint>
#include <utility>

namespace {

using Base = QsciScintillaBase;

TLineBreak LineBreakOf(const Base& editor)
{
    return LineBreakOfEolMode(editor.SendScintilla(Base::SCI_GETEOLMODE));
}

// Adds the line outside the undo history: earlier undo steps all lie before the end, so they stay valid.
void AppendLineTo(const Base& editor, const QString& line)
{
    const long length = editor.SendScintilla(Base::SCI_GETLENGTH);
    const long last = length > 0 ? editor.SendScintilla(Base::SCI_GETCHARAT, length - 1) : '\n';
    const bool onEmptyLine = last == '\n' || last == '\r';
    const std::string_view breakText = LineBreakText(LineBreakOf(editor));
    const QByteArray lineBreak(breakText.data(), static_cast<qsizetype>(breakText.size()));
    const QByteArray text = line.toUtf8();
    const QByteArray piece = onEmptyLine ? text + lineBreak : lineBreak + text;
    editor.SendScintilla(Base::SCI_SETUNDOCOLLECTION, 0L);
    editor.SendScintilla(Base::SCI_APPENDTEXT, static_cast<uintptr_t>(piece.size()), piece.constData());
    editor.SendScintilla(Base::SCI_SETUNDOCOLLECTION, 1L);
}

// Whether every line break of the text already has the style.
bool AllLineBreaksAre(std::string_view text, TLineBreak style)
{
    switch (style) {
    case TLineBreak::Lf: return text.find('\r') == std::string_view::npos;
    case TLineBreak::Cr: return text.find('\n') == std::string_view::npos;
    case TLineBreak::CrLf: break;
    }
    for (std::size_t at = text.find_first_of("\r\n"); at != std::string_view::npos;
         at = text.find_first_of("\r\n", at + 2)) {
        if (text[at] == '\n' || at + 1 == text.size() || text[at + 1] != '\n')
            return false;
    }
    return true;
}

// Reads the file's text into the document piece by piece; false when the progress or a pipe's
// wait stopped it.
bool ReadText(TDocumentFileReader& reader, TDocumentBuilder& text, const ReadProgress& progress)
{
    bool expected = false;
    while (const std::optional<std::size_t> length = reader.NextPiece(text.Room(reader.PieceRoom()))) {
        if (reader.Stopped())
            return false;
        text.Written(*length);
        // The first piece of text foretells the size of the rest, so that the document takes
        // its memory at once, with the room that the last piece asks for whatever it holds.
        const qint64 read = reader.BytesRead();
        if (!expected && read > 0 && reader.FileSize() > read && *length != 0) {
            const double scale = double(reader.FileSize()) / double(read);
            text.Expect(static_cast<std::size_t>(double(text.Text().size()) * scale * 1.02) + reader.PieceRoom(),
                        static_cast<std::size_t>(double(text.Lines()) * scale * 1.02));
            expected = true;
        }
        if (progress && !progress(read, reader.FileSize()))
            return false;
    }
    return true;
}

}  // namespace

TDocument::TDocument(QObject* parent) : QObject(parent), access_(std::make_unique<Base>())
{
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

TTextPlace TDocument::PlaceOf(std::size_t position) const
{
    const auto at = static_cast<unsigned long>(position);
    const long line = access_->SendScintilla(Base::SCI_LINEFROMPOSITION, at);
    const long lineStart = access_->SendScintilla(Base::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    // The line's text in place: the gap of Scintilla's buffer usually sits at the caret, after
    // this range, so nothing moves; copying a line of megabytes on every caret move would not do.
    const auto length = static_cast<long>(position) - lineStart;
    const auto* start = reinterpret_cast<const char*>(static_cast<std::intptr_t>(access_->SendScintilla(
        Base::SCI_GETRANGEPOINTER, static_cast<unsigned long>(lineStart), length)));
    return {static_cast<std::size_t>(line) + 1,
            CountCharacters(std::string_view(start, static_cast<std::size_t>(length))) + 1};
}

std::size_t TDocument::Lines() const
{
    return static_cast<std::size_t>(access_->SendScintilla(Base::SCI_GETLINECOUNT));
}

TLineBreak TDocument::LineBreak() const
{
    return LineBreakOf(*access_);
}

void TDocument::SetEncoding(const TFileEncoding& encoding)
{
    if (std::exchange(encoding_, encoding) == encoding)
        return;
    MarkModified(true);
    Tell(TDocumentPart::Format);
}

std::optional<TUnencodable> TDocument::Unencodable() const
{
    return FindUnencodable(Text(), encoding_.encoding);
}

void TDocument::New()
{
    replaced_.clear();
    encoding_ = {};
    lineBreaksMixed_ = false;
    Show(TDocumentBuilder(0).Document(*access_));
    Tell(TDocumentPart::Text | TDocumentPart::Format | BelongTo(QString(), {}));
}

bool TDocument::Open(const QString& path, const ReadProgress& progress, std::optional<TEncoding> encoding)
{
    // Taken before the reading: a change that the reading may have missed then shows.
    const TFileStamp stamp = FileStampOf(path);
    TDocumentFileReader reader(path, progress, encoding);
    std::optional<TDocumentBuilder> text;
    for (;;) {
        // A text misread goes before the new one takes its memory, which the first piece tells.
        text.reset();
        text.emplace(0);
        if (!ReadText(reader, *text, progress))
            return false;
        if (!reader.Misread())
            break;
        reader.Restart();
    }
    if (!reader.Valid())
        throw EConvertError("Файл " + path.toStdString() + " не является текстом в кодировке " +
                            std::string(EncodingName(reader.Encoding().encoding)));
    text->SetLineBreak(text->FirstLineBreak().value_or(TLineBreak::CrLf));
    replaced_.clear();
    encoding_ = reader.Encoding();
    lineBreaksMixed_ = text->LineBreaksMixed();
    Show(text->Document(*access_));
    Tell(TDocumentPart::Text | TDocumentPart::Format | BelongTo(path, stamp));
    return true;
}

TDocument::TRecovery TDocument::Recover(const TJournalBase& base, const std::vector<TJournalChange>& changes,
                                        bool fromFile, const ReadProgress& progress)
{
    const QString path = QString::fromStdString(base.path);
    if (fromFile) {
        if (!Open(path, progress, base.encoding.encoding))
            return {};
        // The style the document had, which a file without line breaks does not show.
        access_->SendScintilla(Base::SCI_SETEOLMODE, static_cast<unsigned long>(EolMode(base.lineBreak)));
        Tell(TDocumentPart::Format);
    } else {
        replaced_.clear();
        encoding_ = base.encoding;
        TDocumentBuilder empty(0);
        empty.SetLineBreak(base.lineBreak);
        Show(empty.Document(*access_));
        Tell(TDocumentPart::Text | TDocumentPart::Format | BelongTo(path, base.stamp));
    }
    // Outside the undo history: the save point stays at the base until the end, so that a
    // journal of this program follows the changes as it follows typing.
    // Without the file, the text starts at the last whole text; the edits before it went into
    // that text, and only the formats chosen before it still count.
    std::size_t first = 0;
    for (std::size_t i = 0; !fromFile && i < changes.size(); ++i) {
        if (changes[i].kind == TJournalChangeKind::Text)
            first = i;
    }
    bool complete = true;
    access_->SendScintilla(Base::SCI_SETUNDOCOLLECTION, 0L);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const TJournalChange& change = changes[i];
        if (i < first && change.kind != TJournalChangeKind::Format)
            continue;
        // The length alone: the text itself would move Scintilla's gap to the end at each change.
        const auto length = static_cast<std::uint64_t>(access_->SendScintilla(Base::SCI_GETLENGTH));
        if (change.kind == TJournalChangeKind::Insert && change.position <= length) {
            // A target takes a text with NULs, which SCI_INSERTTEXT would cut.
            access_->SendScintilla(Base::SCI_SETTARGETSTART, static_cast<unsigned long>(change.position));
            access_->SendScintilla(Base::SCI_SETTARGETEND, static_cast<unsigned long>(change.position));
            access_->SendScintilla(Base::SCI_REPLACETARGET, static_cast<unsigned long>(change.text.size()),
                                   change.text.data());
        } else if (change.kind == TJournalChangeKind::Remove && change.position <= length &&
                   change.length <= length - change.position) {
            access_->SendScintilla(Base::SCI_DELETERANGE, static_cast<unsigned long>(change.position),
                                   static_cast<long>(change.length));
        } else if (change.kind == TJournalChangeKind::Text) {
            TDocumentBuilder text(change.text.size(), 0, LineBreak());
            text.Append(change.text);
            Show(text.Document(*access_));
            access_->SendScintilla(Base::SCI_SETUNDOCOLLECTION, 0L);
            Tell(TDocumentPart::Text);
        } else if (change.kind == TJournalChangeKind::Format) {
            encoding_ = change.encoding;
            access_->SendScintilla(Base::SCI_SETEOLMODE, static_cast<unsigned long>(EolMode(change.lineBreak)));
            Tell(TDocumentPart::Format);
        } else {
            complete = false;
            break;
        }
    }
    access_->SendScintilla(Base::SCI_SETUNDOCOLLECTION, 1L);
    access_->SendScintilla(Base::SCI_EMPTYUNDOBUFFER);
    SetModified(true);
    return {true, complete};
}

void TDocument::SaveAs(const QString& path, const WriteProgress& progress)
{
    WriteDocumentFile(path, Text(), encoding_, progress);
    TLineBreakBytes written;
    written.Count(Text());
    const bool mixed = written.Mixed(Lines() - 1);
    // From the file just written, so that this save never counts as another program's change.
    TDocumentParts parts = BelongTo(path, FileStampOf(path));
    if (std::exchange(lineBreaksMixed_, mixed) != mixed)
        parts |= TDocumentPart::Format;
    Tell(parts);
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
    TDocumentBuilder replacing(text.size(), Lines(), LineBreak());
    const TReplacement replacement = ::ReplaceAll(text, pattern, with, shown.caret, replacing);
    if (replacement.count != 0)
        TakeReplacement(replacing, shown, replacement.position);
    return replacement;
}

void TDocument::ConvertLineBreaks(TLineBreak style, const TShownPlace& shown)
{
    if (style == LineBreak() && AllLineBreaksAre(Text(), style))
        return;
    // Each line break grows by one byte at most.
    Rewrite([style](std::string_view text, const TAppend& append) { ::ConvertLineBreaks(text, style, append); },
            Text().size() + Lines(), style, shown);
}

void TDocument::ReplaceUnencodable(const TShownPlace& shown)
{
    Rewrite([encoding = encoding_.encoding](std::string_view text,
                                            const TAppend& append) { append(::ReplaceUnencodable(text, encoding)); },
            Text().size(), LineBreak(), shown);
}

TAnglesConverted TDocument::ConvertAngles(std::span<const TTextRange> ranges, const TAngleForm& form,
                                          const TShownPlace& shown)
{
    const std::string_view text = Text();
    // A column of D/M/S in degrees grows a sheet by a sixth. The guess's memory is backed ahead of
    // the writer, so a generous one costs memory; a text beyond it grows in place.
    TDocumentBuilder converting(text.size() + text.size() / 4, Lines(), LineBreak());
    const TAnglesConverted converted = ::ConvertAngles(text, ranges, form, shown.caret, converting);
    if (converted.converted != 0)
        TakeReplacement(converting, shown, converted.position);
    return converted;
}

void TDocument::Rewrite(const TRewrite& rewrite, std::size_t expectedSize, TLineBreak lineBreak,
                        const TShownPlace& shown)
{
    const std::string_view text = Text();
    TDocumentBuilder rewriting(expectedSize, Lines(), lineBreak);
    rewrite(text, [&rewriting](std::string_view piece) { rewriting.Append(piece); });
    // The caret stays beside the same characters.
    std::size_t caret = 0;
    rewrite(text.substr(0, shown.caret), [&caret](std::string_view piece) { caret += piece.size(); });
    TakeReplacement(rewriting, shown, caret);
}

void TDocument::TakeReplacement(TDocumentBuilder& replacing, const TShownPlace& shown, std::size_t caret)
{
    replaced_.push_back({text_, shown, changedOutsideUndo_, lineBreaksMixed_});
    // The new text has no history of its own, so its save point cannot tell that it changed.
    changedOutsideUndo_ = true;
    lineBreaksMixed_ = replacing.LineBreaksMixed();
    Show(replacing.Document(*access_));
    Tell(TDocumentPart::Text | TDocumentPart::Format, {caret, shown.firstLine, shown.xOffset});
}

void TDocument::UndoReplacement()
{
    TReplacedText replaced = std::move(replaced_.back());
    replaced_.pop_back();
    changedOutsideUndo_ = replaced.changedOutsideUndo;
    lineBreaksMixed_ = replaced.lineBreaksMixed;
    Show(std::move(replaced.text));
    Tell(TDocumentPart::Text | TDocumentPart::Format, replaced.shown);
}

// An edit while Scintilla's history holds one; the last replacement once it holds none.
TUndoStep TDocument::NextUndo() const
{
    if (access_->SendScintilla(Base::SCI_CANUNDO) != 0)
        return TUndoStep::Edit;
    return replaced_.empty() ? TUndoStep::None : TUndoStep::Replacement;
}

void TDocument::Show(TScintillaDocument text)
{
    text_ = std::move(text);
    access_->SendScintilla(Base::SCI_SETDOCPOINTER, 0UL, text_.Pointer());
}

void TDocument::SetModified(bool modified)
{
    MarkModified(modified);
    TellModified();
}

void TDocument::MarkModified(bool modified)
{
    if (!modified)
        access_->SendScintilla(Base::SCI_SETSAVEPOINT);
    // The texts that Undo would bring back now differ from the file: unmodified, the file is the
    // current text; modified, the change holds whatever Undo brings back.
    for (TReplacedText& replaced : replaced_)
        replaced.changedOutsideUndo = true;
    changedOutsideUndo_ = modified;
}

// The one place where the document's file changes; the text then counts as the file's.
TDocumentParts TDocument::BelongTo(const QString& path, const TFileStamp& stamp)
{
    stamp_ = stamp;
    MarkModified(false);
    TDocumentParts parts = TDocumentPart::File;
    if (std::exchange(fileName_, path) != path)
        parts |= TDocumentPart::FileName;
    return parts;
}

// The views first, then everyone else, and the modified state last.
void TDocument::Tell(TDocumentParts parts, const TShownPlace& shown)
{
    if (parts.testFlag(TDocumentPart::Text))
        emit TextReplaced(shown);
    emit Changed(parts);
    TellModified();
}

void TDocument::TellModified()
{
    const bool modified = Modified();
    if (std::exchange(toldModified_, modified) != modified)
        emit ModifiedChanged(modified);
}
