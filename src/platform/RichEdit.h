#pragma once

#include "platform/DocumentFile.h"

#include <Qsci/qsciscintilla.h>

#include <functional>
#include <vector>

class QColor;
class QFont;
class QString;
class QsciPrinter;
class TDocumentBuilder;
class TWordWrapSwitch;

// The document editor: plain text only, its text in UTF-8 with CR LF line
// breaks, holding only characters that a Windows-1251 document can store.
// The window reaches the text only through the operations below; the jobs
// beside the text (file input and output, word wrap, entry filter, printing,
// context menu, accessibility) live in classes of their own.
class TRichEdit : public QsciScintilla {
    Q_OBJECT

public:
    explicit TRichEdit(QWidget* parent = nullptr);
    ~TRichEdit() override;

    // Empties the text; the modified flag and the undo history go with it.
    void Clear();
    bool Modified() const;
    void ClearModified();

    // Told the bytes read and the file's size after each piece, and while a pipe is
    // waited for; false stops the load.
    using LoadProgress = ReadProgress;

    // Replaces the whole text with the file's. A file that cannot be opened, or a
    // load stopped by the progress callback (then false), leaves the editor untouched.
    bool LoadFromFile(const QString& path, const LoadProgress& progress = {});
    void SaveToFile(const QString& path, const WriteProgress& progress = {}) const;

    // The whole text as UTF-8, without a copy; valid until the next edit.
    std::string_view TextView() const;

    // Undoes the last change: an edit, or a replacement of the whole text.
    void Undo();
    bool CanUndo() const;
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    // Deletes the selection; nothing happens when nothing is selected.
    void ClearSelection();
    void SelectAll();

    // Adds the text as a new last line: after a line break when the last line
    // holds text, followed by one when it does not. Drops the selection, puts
    // the caret at the end, and cannot be undone; the document counts as changed.
    void AppendLine(const QString& line);

    // Word wrap as set (TWordWrapSwitch).
    bool WordWrap() const;
    void SetWordWrap(bool on);

    // The font and colour of the whole text.
    void SetTextFont(const QFont& font, const QColor& colour);

    // Selection as editor positions: the end of the selection whichever way it
    // was made, and selecting a range with the caret at its end, in view.
    std::size_t SelectionStart() const;
    std::size_t SelectionEnd() const;
    void Select(std::size_t start, std::size_t length);

    // Replaces the selection with the text as one undo step; the caret follows the new text.
    void ReplaceSelection(std::string_view text);
    // Shows the built text in place of the whole text as one undo step, so that a change of
    // millions of places costs no more than an open. Undo brings the text before it back whole,
    // with its own history: the editor's history would keep both texts. The caret goes to the
    // given position of the new text with nothing selected; the view stays where it was.
    void ReplaceWholeText(TDocumentBuilder& text, std::size_t caret);

    // The caret's line and column, both counted from 1; a column counts characters, a tab as one.
    struct TCaretPlace {
        std::size_t line;
        std::size_t column;
    };
    TCaretPlace CaretPlace() const;
    std::size_t LineCount() const;
    // Puts the caret at the start of the line (counted from 1) and scrolls it into view with
    // about a third of the window above it.
    void GoToLine(std::size_t line);

    // The whole text on the printer as one job with that title, in the
    // editor's font over the full printable area.
    void Print(const QString& title, QsciPrinter& printer);

signals:
    // A file was dragged from the file manager and dropped on the editor: the
    // first local file of the drag, told once the drop has finished. Dropped
    // text is inserted as ever.
    void FileDropped(const QString& path);

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Where the caret and the view stand.
    struct TView {
        std::size_t caret;
        long firstLine;
        long xOffset;
    };
    TView CurrentView() const;
    void ShowView(const TView& view);

    // A whole text replaced, which Undo brings back: its Scintilla document, held by a reference
    // of ours, where it was shown, and whether it differs from the file beyond its save point.
    struct TReplacedText {
        void* document;
        TView view;
        bool changedOutsideUndo;
    };
    void RestoreReplacedText();
    // The history goes with a new document or an emptied one.
    void ReleaseReplacedTexts();

    std::vector<TReplacedText> replacedTexts_;
    TWordWrapSwitch* wordWrap_;
    // Set by changes made outside the undo history, which the editor's own
    // save point cannot see.
    bool changedOutsideUndo_ = false;
};
