#include "platform/RichEdit.h"

#include "core/DocumentFormat.h"
#include "platform/DocumentBuilder.h"
#include "platform/DocumentFile.h"
#include "platform/DocumentLoader.h"
#include "platform/EditorAccessible.h"
#include "platform/EditorContextMenu.h"
#include "platform/EditorPrinting.h"
#include "platform/EncodableEntry.h"
#include "platform/WordWrapSwitch.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <cstdint>
#include <string>

namespace {

// Adds the line outside the undo history: earlier undo steps all lie before the end, so they stay valid.
void AppendLineTo(const QsciScintillaBase& editor, const QString& line)
{
    const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const long last = length > 0 ? editor.SendScintilla(QsciScintillaBase::SCI_GETCHARAT, length - 1) : '\n';
    const bool onEmptyLine = last == '\n' || last == '\r';
    const QByteArray piece = (onEmptyLine ? line + QStringLiteral("\r\n") : QStringLiteral("\r\n") + line).toUtf8();
    editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0L);
    editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(piece.size()), piece.constData());
    editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1L);
}

}  // namespace

TRichEdit::TRichEdit(QWidget* parent) : QsciScintilla(parent)
{
    InstallPlainEditorAccessible();

    // A document without style bytes stays near the size of its text.
    const auto document = SendScintilla(SCI_CREATEDOCUMENT, 0UL, static_cast<long>(SC_DOCUMENTOPTION_STYLES_NONE));
    SendScintilla(SCI_SETDOCPOINTER, 0UL, reinterpret_cast<void*>(static_cast<std::intptr_t>(document)));
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, reinterpret_cast<void*>(static_cast<std::intptr_t>(document)));

    setUtf8(true);
    setEolMode(EolWindows);
    setEolVisibility(false);
    setIndentationsUseTabs(true);
    setTabIndents(false);
    setBackspaceUnindents(false);
    setAutoIndent(false);
    setBraceMatching(NoBraceMatch);
    setCaretLineVisible(false);
    setFolding(NoFoldStyle);
    for (int margin = 0; margin < 5; ++margin)
        setMarginWidth(margin, 0);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1L);
    SendScintilla(SCI_SETSCROLLWIDTH, 1L);
    // Only the save point matters to us; change notifications for every
    // insertion would cost a walk over the whole text per keystroke.
    SendScintilla(SCI_SETMODEVENTMASK, 0L);
    // Both are the editor's children.
    wordWrap_ = new TWordWrapSwitch(this);
    new TEncodableEntryFilter(this);
}

TRichEdit::~TRichEdit()
{
    ReleaseReplacedTexts();
}

void TRichEdit::Clear()
{
    ReleaseReplacedTexts();
    SendScintilla(SCI_CLEARALL);
    wordWrap_->Reset();
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    ClearModified();
}

bool TRichEdit::Modified() const
{
    return changedOutsideUndo_ || SendScintilla(SCI_GETMODIFY) != 0;
}

void TRichEdit::ClearModified()
{
    SendScintilla(SCI_SETSAVEPOINT);
    changedOutsideUndo_ = false;
    // The texts that Undo would bring back now differ from the file.
    for (TReplacedText& replaced : replacedTexts_)
        replaced.changedOutsideUndo = true;
}

bool TRichEdit::LoadFromFile(const QString& path, const LoadProgress& progress)
{
    TDocumentLoader loader;
    if (!loader.Load(path, progress))
        return false;
    ReleaseReplacedTexts();
    loader.ShowIn(*this);
    wordWrap_->Reset();
    ClearModified();
    SendScintilla(SCI_GOTOPOS, 0L);
    return true;
}

void TRichEdit::SaveToFile(const QString& path, const WriteProgress& progress) const
{
    WriteDocumentFile(path, TextView(), progress);
}

std::string_view TRichEdit::TextView() const
{
    const auto* text = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return {text, static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH))};
}

void TRichEdit::Undo()
{
    if (SendScintilla(SCI_CANUNDO) == 0 && !replacedTexts_.empty())
        RestoreReplacedText();
    else
        undo();
}

bool TRichEdit::CanUndo() const
{
    return SendScintilla(SCI_CANUNDO) != 0 || !replacedTexts_.empty();
}

void TRichEdit::CutToClipboard()
{
    cut();
}

void TRichEdit::CopyToClipboard()
{
    copy();
}

void TRichEdit::PasteFromClipboard()
{
    paste();
}

void TRichEdit::ClearSelection()
{
    removeSelectedText();
}

void TRichEdit::SelectAll()
{
    selectAll(true);
}

void TRichEdit::AppendLine(const QString& line)
{
    AppendLineTo(*this, line);
    // Also to the texts that Undo would bring back, so that the line stays whatever is undone.
    for (TReplacedText& replaced : replacedTexts_) {
        QsciScintillaBase other;
        other.SendScintilla(SCI_SETDOCPOINTER, 0UL, replaced.document);
        AppendLineTo(other, line);
        replaced.changedOutsideUndo = true;
    }
    changedOutsideUndo_ = true;
    SendScintilla(SCI_DOCUMENTEND);
}

bool TRichEdit::WordWrap() const
{
    return wordWrap_->On();
}

void TRichEdit::SetWordWrap(bool on)
{
    wordWrap_->Set(on);
}

void TRichEdit::SetTextFont(const QFont& font, const QColor& colour)
{
    setFont(font);
    // Without a lexer every character has the default style, set by setFont.
    SendScintilla(SCI_STYLESETFORE, static_cast<unsigned long>(STYLE_DEFAULT), colour);
    SendScintilla(SCI_STYLECLEARALL);
}

std::size_t TRichEdit::SelectionStart() const
{
    return static_cast<std::size_t>(SendScintilla(SCI_GETSELECTIONSTART));
}

std::size_t TRichEdit::SelectionEnd() const
{
    return static_cast<std::size_t>(SendScintilla(SCI_GETSELECTIONEND));
}

void TRichEdit::Select(std::size_t start, std::size_t length)
{
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(start), static_cast<long>(start + length));
}

void TRichEdit::ReplaceSelection(std::string_view text)
{
    const std::string terminated(text);
    SendScintilla(SCI_REPLACESEL, static_cast<uintptr_t>(0), terminated.c_str());
}

void TRichEdit::ReplaceWholeText(TDocumentBuilder& text, std::size_t caret)
{
    const TView view = CurrentView();
    void* const before = SendScintillaPtrResult(SCI_GETDOCPOINTER);
    SendScintilla(SCI_ADDREFDOCUMENT, 0UL, before);
    replacedTexts_.push_back({before, view, changedOutsideUndo_});
    SendScintilla(SCI_SETDOCPOINTER, 0UL, text.Document());
    // The new text has no history of its own, so its save point cannot tell that it changed.
    changedOutsideUndo_ = true;
    wordWrap_->Reset();
    ShowView({caret, view.firstLine, view.xOffset});
}

TRichEdit::TView TRichEdit::CurrentView() const
{
    return {static_cast<std::size_t>(SendScintilla(SCI_GETCURRENTPOS)), SendScintilla(SCI_GETFIRSTVISIBLELINE),
            SendScintilla(SCI_GETXOFFSET)};
}

void TRichEdit::ShowView(const TView& view)
{
    SendScintilla(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(view.caret));
    SendScintilla(SCI_SETFIRSTVISIBLELINE, view.firstLine);
    SendScintilla(SCI_SETXOFFSET, view.xOffset);
}

void TRichEdit::RestoreReplacedText()
{
    const TReplacedText replaced = replacedTexts_.back();
    replacedTexts_.pop_back();
    // The editor takes a reference of its own and lets the replacing text go.
    SendScintilla(SCI_SETDOCPOINTER, 0UL, replaced.document);
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, replaced.document);
    changedOutsideUndo_ = replaced.changedOutsideUndo;
    wordWrap_->Reset();
    ShowView(replaced.view);
}

void TRichEdit::ReleaseReplacedTexts()
{
    for (const TReplacedText& replaced : replacedTexts_)
        SendScintilla(SCI_RELEASEDOCUMENT, 0UL, replaced.document);
    replacedTexts_.clear();
}

TRichEdit::TCaretPlace TRichEdit::CaretPlace() const
{
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    // The line's text in place: the gap of Scintilla's buffer usually sits at the caret, after
    // this range, so nothing moves; copying a line of megabytes on every caret move would not do.
    const auto* start = reinterpret_cast<const char*>(static_cast<std::intptr_t>(SendScintilla(
        SCI_GETRANGEPOINTER, static_cast<unsigned long>(lineStart), caret - lineStart)));
    const auto length = static_cast<std::size_t>(caret - lineStart);
    return {static_cast<std::size_t>(line) + 1, CountCharacters(std::string_view(start, length)) + 1};
}

std::size_t TRichEdit::LineCount() const
{
    return static_cast<std::size_t>(SendScintilla(SCI_GETLINECOUNT));
}

void TRichEdit::GoToLine(std::size_t line)
{
    const auto index = static_cast<unsigned long>(line - 1);
    SendScintilla(SCI_GOTOLINE, index);
    const long shown = SendScintilla(SCI_VISIBLEFROMDOCLINE, index);
    SendScintilla(SCI_SETFIRSTVISIBLELINE, std::max(0L, shown - SendScintilla(SCI_LINESONSCREEN) / 3));
}

void TRichEdit::Print(const QString& title, QsciPrinter& printer)
{
    PrintEditor(*this, title, printer);
}

void TRichEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = CreateEditorContextMenu(*this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

bool TRichEdit::event(QEvent* event)
{
    // The window's menu shortcuts win over the editor's own key bindings.
    if (event->type() == QEvent::ShortcutOverride)
        return QAbstractScrollArea::event(event);
    return QsciScintilla::event(event);
}

QByteArray TRichEdit::fromMimeData(const QMimeData* source, bool& rectangular) const
{
    return EncodableUtf8(QsciScintilla::fromMimeData(source, rectangular));
}

namespace {

// The first local file that a drag carries; empty for text and for links elsewhere.
QString DraggedFile(const QMimeData* data)
{
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return QDir::toNativeSeparators(url.toLocalFile());
    return QString();
}

}  // namespace

void TRichEdit::dragEnterEvent(QDragEnterEvent* event)
{
    if (DraggedFile(event->mimeData()).isEmpty())
        QsciScintilla::dragEnterEvent(event);
    else
        event->acceptProposedAction();
}

void TRichEdit::dragMoveEvent(QDragMoveEvent* event)
{
    if (DraggedFile(event->mimeData()).isEmpty())
        QsciScintilla::dragMoveEvent(event);
    else
        event->acceptProposedAction();
}

void TRichEdit::dropEvent(QDropEvent* event)
{
    const QString path = DraggedFile(event->mimeData());
    if (path.isEmpty()) {
        QsciScintilla::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    // Told after the drop, so that the file manager is not kept waiting while a
    // save prompt or the progress window of the open is shown.
    QTimer::singleShot(0, this, [this, path] { emit FileDropped(path); });
}
