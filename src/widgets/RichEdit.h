#pragma once

#include <Qsci/qsciscintilla.h>

#include <cstddef>
#include <string_view>
#include <vector>

class QColor;
class QFont;
class QString;
class QsciPrinter;
class TDocument;
struct TShownPlace;
struct TTextPlace;
struct TTextRange;
class TWordWrapSwitch;

// The document editor: a view of a document (TDocument), plain text only. It takes the keys,
// the mouse, drops and the focus, and keeps the caret, the selection and what is shown; the
// text, its file and which step Undo takes are the document's. The jobs beside (word wrap,
// printing, accessibility) live in classes of their own, and the context menu attaches from
// outside (EditorContextMenu.h).
class TRichEdit : public QsciScintilla {
    Q_OBJECT

public:
    explicit TRichEdit(QWidget* parent = nullptr);

    // The document shown: an empty one of the view's own until it is given another, which
    // must outlive the view.
    TDocument& Document() const { return *document_; }
    void SetDocument(TDocument& document);

    // Takes the step that the document says Undo takes next: an edit, here, or a replacement of
    // the whole text.
    void Undo();
    bool CanUndo() const;
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    bool CanPaste() const;
    // Deletes the selection; nothing happens when nothing is selected.
    void ClearSelection();
    void SelectAll();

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
    // The parts of the text selected, in order, empty ones left out: one for a stream selection,
    // one a line for a rectangular one.
    std::vector<TTextRange> SelectedRanges() const;

    // Replaces the selection with the text as one undo step; the caret follows the new text.
    void ReplaceSelection(std::string_view text);

    // Where the caret and the view stand, for the document to bring back.
    TShownPlace Place() const;
    // The same by lines, which outlast a new text of the file: the caret's line and column (a
    // tab counting as its width), the first line in the window and the horizontal scroll.
    struct TLinePlace {
        long line;
        long column;
        long firstLine;
        long xOffset;
    };
    TLinePlace LinePlace() const;
    // Back at those lines, as far as the text now has them.
    void ShowLinePlace(const TLinePlace& place);
    TTextPlace CaretPlace() const;
    std::size_t LineCount() const;
    // Puts the caret at the start of the line (counted from 1) and scrolls it into view with
    // about a third of the window above it.
    void GoToLine(std::size_t line);
    // Puts the caret at the end of the text, nothing selected, in view.
    void GoToEnd();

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
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void ShowText(const TShownPlace& place);

    TDocument* document_;
    QMetaObject::Connection shown_;
    TWordWrapSwitch* wordWrap_;
};
