#include "widgets/RichEdit.h"

#include "document/Document.h"
#include "widgets/EditorAccessible.h"
#include "widgets/EditorPrinting.h"
#include "widgets/KeyEvents.h"
#include "widgets/WordWrapSwitch.h"

#include <QDir>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdint>
#include <string>

TRichEdit::TRichEdit(QWidget* parent) : QsciScintilla(parent), document_(new TDocument(this))
{
    InstallPlainEditorAccessible();

    setEolVisibility(false);
    setAutoIndent(false);
    setBraceMatching(NoBraceMatch);
    setCaretLineVisible(false);
    setFolding(NoFoldStyle);
    // Plain text has no annotations; shown, Scintilla would visit every line for their height
    // whenever a document is shown.
    setAnnotationDisplay(AnnotationHidden);
    for (int margin = 0; margin < 5; ++margin)
        setMarginWidth(margin, 0);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1L);
    SendScintilla(SCI_SETSCROLLWIDTH, 1L);
    // Change notifications for every insertion would cost a walk over the whole text per
    // keystroke; the document tells what matters.
    SendScintilla(SCI_SETMODEVENTMASK, 0L);
    // The editor's child.
    wordWrap_ = new TWordWrapSwitch(this);
    SetDocument(*document_);
}

void TRichEdit::SetDocument(TDocument& document)
{
    disconnect(shown_);
    // The view's own document goes once the view shows another.
    if (document_ != &document && document_->parent() == this)
        delete document_;
    document_ = &document;
    shown_ = connect(document_, &TDocument::TextReplaced, this, &TRichEdit::ShowText);
    ShowText({});
}

// Another Scintilla document holds the text: shown from scratch, where the document says.
void TRichEdit::ShowText(const TShownPlace& place)
{
    SendScintilla(SCI_SETDOCPOINTER, 0UL, document_->ScintillaDocument());
    wordWrap_->Reset();
    // The scroll width grows with the widest line drawn and never shrinks by itself: it starts
    // again from the text's own lines, keeping the place shown within reach.
    SendScintilla(SCI_SETSCROLLWIDTH, std::max(1L, place.xOffset + viewport()->width()));
    SendScintilla(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(place.caret));
    SendScintilla(SCI_SETFIRSTVISIBLELINE, place.firstLine);
    SendScintilla(SCI_SETXOFFSET, place.xOffset);
}

TShownPlace TRichEdit::Place() const
{
    return {static_cast<std::size_t>(SendScintilla(SCI_GETCURRENTPOS)), SendScintilla(SCI_GETFIRSTVISIBLELINE),
            SendScintilla(SCI_GETXOFFSET)};
}

TRichEdit::TLinePlace TRichEdit::LinePlace() const
{
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long firstShown = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    return {SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret)),
            SendScintilla(SCI_GETCOLUMN, static_cast<unsigned long>(caret)),
            SendScintilla(SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(firstShown)),
            SendScintilla(SCI_GETXOFFSET)};
}

void TRichEdit::ShowLinePlace(const TLinePlace& place)
{
    const long lastLine = SendScintilla(SCI_GETLINECOUNT) - 1;
    const auto line = static_cast<unsigned long>(std::min(place.line, lastLine));
    const long caret = SendScintilla(SCI_FINDCOLUMN, line, place.column);
    SendScintilla(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(caret));
    const auto firstLine = static_cast<unsigned long>(std::min(place.firstLine, lastLine));
    SendScintilla(SCI_SETFIRSTVISIBLELINE, SendScintilla(SCI_VISIBLEFROMDOCLINE, firstLine));
    SendScintilla(SCI_SETXOFFSET, place.xOffset);
}

void TRichEdit::Undo()
{
    switch (document_->NextUndo()) {
    case TUndoStep::Edit: undo(); break;
    case TUndoStep::Replacement: document_->UndoReplacement(); break;
    case TUndoStep::None: break;
    }
}

bool TRichEdit::CanUndo() const
{
    return document_->NextUndo() != TUndoStep::None;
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

bool TRichEdit::CanPaste() const
{
    return SendScintilla(SCI_CANPASTE) != 0;
}

void TRichEdit::ClearSelection()
{
    removeSelectedText();
}

void TRichEdit::SelectAll()
{
    selectAll(true);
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

// A rectangular selection lists its lines from the anchor's to the caret's, upwards when the
// caret is above; the ranges go in text order.
std::vector<TTextRange> TRichEdit::SelectedRanges() const
{
    std::vector<TTextRange> ranges;
    const long count = SendScintilla(SCI_GETSELECTIONS);
    ranges.reserve(static_cast<std::size_t>(count));
    for (unsigned long i = 0; i < static_cast<unsigned long>(count); ++i) {
        const auto start = static_cast<std::size_t>(SendScintilla(SCI_GETSELECTIONNSTART, i));
        const auto end = static_cast<std::size_t>(SendScintilla(SCI_GETSELECTIONNEND, i));
        if (end > start)
            ranges.push_back({start, end});
    }
    std::ranges::sort(ranges, {}, &TTextRange::start);
    return ranges;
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

TTextPlace TRichEdit::CaretPlace() const
{
    return document_->PlaceOf(static_cast<std::size_t>(SendScintilla(SCI_GETCURRENTPOS)));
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

void TRichEdit::GoToEnd()
{
    SendScintilla(SCI_DOCUMENTEND);
}

void TRichEdit::Print(const QString& title, QsciPrinter& printer)
{
    PrintEditor(*this, title, printer);
}

bool TRichEdit::event(QEvent* event)
{
    // The window's menu shortcuts win over the editor's own key bindings.
    if (event->type() == QEvent::ShortcutOverride)
        return QAbstractScrollArea::event(event);
    return QsciScintilla::event(event);
}

// A key with Ctrl or Alt that no command takes types nothing, so that a mistyped shortcut
// leaves no stray character in the text. Ctrl and Alt together are AltGr on Windows, which types.
void TRichEdit::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers commandKeys = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (commandKeys == Qt::ControlModifier || commandKeys == Qt::AltModifier) {
        QKeyEvent withoutText = KeyWithText(*event, QString());
        QsciScintilla::keyPressEvent(&withoutText);
        event->setAccepted(withoutText.isAccepted());
        return;
    }
    // Scintilla types a key's text only when its first unit is printable, which half of a
    // character beyond 16 bits (an emoji, a rare ideograph) is not: such a key types as composed text.
    const QString text = event->text();
    if (text.size() == 2 && text[0].isHighSurrogate() && QChar::isPrint(text.toUcs4().value(0))) {
        QInputMethodEvent composed;
        composed.setCommitString(text);
        inputMethodEvent(&composed);
        event->accept();
        return;
    }
    QsciScintilla::keyPressEvent(event);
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
