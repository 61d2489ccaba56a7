#include "platform/RichEdit.h"

#include "core/DocumentFormat.h"
#include "platform/Application.h"
#include "platform/DocumentFile.h"

#include <Qsci/qsciprinter.h>

#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace {

// Room left free after a loaded text: with less than two bytes free, the next keystroke or
// SCI_GETCHARACTERPOINTER makes Scintilla copy the whole text into a larger buffer.
constexpr std::size_t TypingRoom = 64 << 10;

QString Encodable(const QString& text)
{
    return QString::fromStdString(ReplaceUnencodable(text.toStdString()));
}

// QScintilla's own accessible counts the characters from the start of the
// document on every caret move; a plain one keeps typing fast in large files.
QAccessibleInterface* PlainAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("TRichEdit") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
    return nullptr;
}

}  // namespace

TRichEdit::TRichEdit(QWidget* parent) : QsciScintilla(parent)
{
    // Installed after QScintilla's factory, so it is asked first.
    static const bool accessibleInstalled = (QAccessible::installFactory(PlainAccessible), true);
    Q_UNUSED(accessibleInstalled);

    // A document without style bytes stays near the size of its text.
    const auto document = SendScintilla(SCI_CREATEDOCUMENT, 0UL, static_cast<long>(SC_DOCUMENTOPTION_STYLES_NONE));
    SendScintilla(SCI_SETDOCPOINTER, 0UL, reinterpret_cast<void*>(static_cast<std::intptr_t>(document)));
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, reinterpret_cast<void*>(static_cast<std::intptr_t>(document)));

    setUtf8(true);
    setEolMode(EolWindows);
    setEolVisibility(false);
    // The lines shown keep their layouts between paints, which the wrapping check reads.
    SendScintilla(SCI_SETLAYOUTCACHE, static_cast<long>(SC_CACHE_PAGE));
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
    // Every paint shows the lines that may need wrapping.
    connect(this, &QsciScintillaBase::SCN_PAINTED, this, &TRichEdit::WrapWhenAShownLineIsTooWide);
}

void TRichEdit::Clear()
{
    SendScintilla(SCI_CLEARALL);
    ResetWrapping();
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
}

bool TRichEdit::LoadFromFile(const QString& path, const LoadProgress& progress)
{
    // Opened before anything changes, so a file that cannot be opened leaves the editor untouched.
    TDocumentFileReader reader(path, progress);
    const std::optional<std::size_t> size = reader.TextSize();
    // The text goes into a document of its own, with its buffer at the final size at once
    // (growing it would copy the text each time), and is shown only when complete: a
    // stopped load leaves the editor's document as it was.
    QsciScintillaBase loader;
    const auto document = loader.SendScintilla(SCI_CREATEDOCUMENT, static_cast<unsigned long>(size ? *size + TypingRoom : 0),
                                               static_cast<long>(SC_DOCUMENTOPTION_STYLES_NONE));
    loader.SendScintilla(SCI_SETDOCPOINTER, 0UL, reinterpret_cast<void*>(static_cast<std::intptr_t>(document)));
    loader.SendScintilla(SCI_RELEASEDOCUMENT, 0UL, reinterpret_cast<void*>(static_cast<std::intptr_t>(document)));
    loader.SendScintilla(SCI_SETMODEVENTMASK, 0L);
    loader.SendScintilla(SCI_SETCODEPAGE, static_cast<long>(SC_CP_UTF8));
    loader.SendScintilla(SCI_SETEOLMODE, static_cast<long>(SC_EOL_CRLF));
    // Undo collection off: otherwise the history keeps a second copy of the text.
    loader.SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
    for (std::string_view piece = reader.NextPiece(); !piece.empty(); piece = reader.NextPiece()) {
        loader.SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(piece.size()), piece.data());
        if (progress && !progress(reader.BytesRead(), reader.FileSize()))
            return false;
    }
    if (reader.Stopped())
        return false;
    loader.SendScintilla(SCI_SETUNDOCOLLECTION, 1L);
    SendScintilla(SCI_SETDOCPOINTER, 0UL, loader.SendScintillaPtrResult(SCI_GETDOCPOINTER));
    ResetWrapping();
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
    undo();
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
    const std::string_view text = TextView();
    const bool onEmptyLine = text.empty() || text.back() == '\n' || text.back() == '\r';
    const QByteArray piece = (onEmptyLine ? line + QStringLiteral("\r\n") : QStringLiteral("\r\n") + line).toUtf8();
    // Outside the undo history: the line stays even when the user undoes.
    // Earlier undo steps all lie before the end, so they stay valid.
    SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(piece.size()), piece.constData());
    SendScintilla(SCI_SETUNDOCOLLECTION, 1L);
    changedOutsideUndo_ = true;
    SendScintilla(SCI_DOCUMENTEND);
}

bool TRichEdit::WordWrap() const
{
    return wordWrap_;
}

void TRichEdit::SetWordWrap(bool on)
{
    wordWrap_ = on;
    ResetWrapping();
}

void TRichEdit::ResetWrapping()
{
    SendScintilla(SCI_SETWRAPMODE, static_cast<long>(SC_WRAP_NONE));
    // Scintilla hides the horizontal scroll bar itself only while it wraps.
    SendScintilla(SCI_SETHSCROLLBAR, wordWrap_ ? 0L : 1L);
    if (wordWrap_)
        SendScintilla(SCI_SETXOFFSET, 0L);
}

void TRichEdit::WrapWhenAShownLineIsTooWide()
{
    if (!wordWrap_ || SendScintilla(SCI_GETWRAPMODE) != SC_WRAP_NONE || !AShownLineIsTooWide())
        return;
    // Not in the middle of the paint that found the line.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (wordWrap_)
                SendScintilla(SCI_SETWRAPMODE, static_cast<long>(SC_WRAP_WORD));
        },
        Qt::QueuedConnection);
}

// Scintilla wraps a line whose text is at least as wide as the room between the margins.
bool TRichEdit::AShownLineIsTooWide() const
{
    const long lines = SendScintilla(SCI_GETLINECOUNT);
    const long first = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    // One more for a line cut by the bottom edge.
    const long last = std::min(lines - 1, first + SendScintilla(SCI_LINESONSCREEN));
    // Every line starts at the same x.
    const long start = SendScintilla(SCI_POINTXFROMPOSITION, 0UL, SendScintilla(SCI_POSITIONFROMLINE, first));
    const long room = viewport()->width() - (start + SendScintilla(SCI_GETXOFFSET)) - SendScintilla(SCI_GETMARGINRIGHT);
    for (long line = first; line <= last; ++line) {
        const long end = SendScintilla(SCI_POINTXFROMPOSITION, 0UL, SendScintilla(SCI_GETLINEENDPOSITION, line));
        if (end - start >= room)
            return true;
    }
    return false;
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

void TRichEdit::ReplaceRange(std::size_t start, std::size_t end, std::string_view text, std::size_t caret)
{
    const long firstLine = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    const long xOffset = SendScintilla(SCI_GETXOFFSET);
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_SETTARGETSTART, static_cast<unsigned long>(start));
    SendScintilla(SCI_SETTARGETEND, static_cast<unsigned long>(end));
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(text.size()), text.data());
    SendScintilla(SCI_ENDUNDOACTION);
    SendScintilla(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(caret));
    SendScintilla(SCI_SETFIRSTVISIBLELINE, firstLine);
    SendScintilla(SCI_SETXOFFSET, xOffset);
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
    printer.setDocName(title);
    // No margins of our own: the printer's unprintable edge is the only one.
    printer.setFullPage(false);
    printer.setPageMargins(QMarginsF(), QPageLayout::Millimeter);
    printer.setWrapMode(WrapWord);
    printer.setMagnification(0);
    printer.printRange(this);
}

// QScintilla ships no Russian translation of its own menu.
QMenu* TRichEdit::CreateContextMenu()
{
    auto* menu = new QMenu(this);
    const bool selected = hasSelectedText();
    const auto add = [this, menu](const QString& text, void (TRichEdit::*command)(), bool enabled) {
        QAction* action = menu->addAction(text);
        action->setEnabled(enabled);
        ConnectHandler(action, &QAction::triggered, this, command);
    };
    add(QStringLiteral("&Отменить"), &TRichEdit::Undo, isUndoAvailable());
    menu->addSeparator();
    add(QStringLiteral("&Вырезать"), &TRichEdit::CutToClipboard, selected);
    add(QStringLiteral("&Копировать"), &TRichEdit::CopyToClipboard, selected);
    add(QStringLiteral("В&ставить"), &TRichEdit::PasteFromClipboard, SendScintilla(SCI_CANPASTE) != 0);
    add(QStringLiteral("&Удалить"), &TRichEdit::ClearSelection, selected);
    menu->addSeparator();
    add(QStringLiteral("Выделить &всё"), &TRichEdit::SelectAll, true);
    return menu;
}

void TRichEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = CreateContextMenu();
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

void TRichEdit::keyPressEvent(QKeyEvent* event)
{
    const QString text = Encodable(event->text());
    if (text == event->text()) {
        QsciScintilla::keyPressEvent(event);
        return;
    }
    QKeyEvent encodable(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                        event->nativeVirtualKey(), event->nativeModifiers(), text, event->isAutoRepeat(),
                        static_cast<quint16>(event->count()), event->device());
    QsciScintilla::keyPressEvent(&encodable);
    event->setAccepted(encodable.isAccepted());
}

void TRichEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = Encodable(event->commitString());
    if (commit == event->commitString()) {
        QsciScintilla::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent encodable(event->preeditString(), event->attributes());
    encodable.setCommitString(commit, event->replacementStart(), event->replacementLength());
    QsciScintilla::inputMethodEvent(&encodable);
    event->setAccepted(encodable.isAccepted());
}

QByteArray TRichEdit::fromMimeData(const QMimeData* source, bool& rectangular) const
{
    const QByteArray text = QsciScintilla::fromMimeData(source, rectangular);
    return QByteArray::fromStdString(ReplaceUnencodable(std::string_view(text.constData(), text.size())));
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
