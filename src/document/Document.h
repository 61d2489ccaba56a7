#pragma once

#include "core/LineBreaks.h"
#include "core/TextAngles.h"
#include "core/TextEncoding.h"
#include "core/TextReplace.h"
#include "document/ScintillaDocument.h"
#include "platform/DocumentFile.h"
#include "platform/FileStamp.h"

#include <QFlags>
#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class QsciScintillaBase;
class TDocumentBuilder;
class TSearchPattern;
struct TJournalBase;
struct TJournalChange;

// Where a text was shown: the caret, the first line in the window and the horizontal scroll.
struct TShownPlace {
    std::size_t caret = 0;
    long firstLine = 0;
    long xOffset = 0;
};

// A place in the text: its line and column, both counted from 1; a column counts characters, a
// tab as one.
struct TTextPlace {
    std::size_t line;
    std::size_t column;
};

// The parts of a document that a change of it may touch.
enum class TDocumentPart {
    // Another Scintilla document holds the text.
    Text = 1,
    FileName = 2,
    // The document read or wrote its file, or became new: the file's stamp is another.
    File = 4,
    // The encoding or the style of the line breaks may be another.
    Format = 8,
};
Q_DECLARE_FLAGS(TDocumentParts, TDocumentPart)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDocumentParts)

// Which step Undo takes next.
enum class TUndoStep {
    None,
    // An edit, which the view that shows the text undoes, so that its caret goes to the change.
    Edit,
    // A replacement of the whole text, which the document takes back.
    Replacement,
};

// The document: its text, in a Scintilla document of UTF-8 with the line breaks of its file, the
// file it belongs to, the stamp of that file as the document read or last wrote it, the encoding
// it is written in, whether it differs from that file, and the texts that Undo of a replacement
// of the whole text brings back.
// Views show the text and edit it; the document tells them when another Scintilla document
// takes the text's place. A change tells of itself only once the document is whole again.
class TDocument : public QObject {
    Q_OBJECT

public:
    explicit TDocument(QObject* parent = nullptr);
    ~TDocument() override;

    // The file's full path; empty for an untitled document.
    QString FileName() const { return fileName_; }
    // The file as the document read or last wrote it (FileStamp.h); taken before a reading, so
    // that a change the reading may have missed shows.
    const TFileStamp& FileStamp() const { return stamp_; }
    // Whether the text changed since it was opened, saved or made new.
    bool Modified() const;
    // Unmodified: the text counts as the file's from here. Modified: it counts as changed,
    // whatever Undo does.
    void SetModified(bool modified);

    // The encoding the text is written in.
    TFileEncoding Encoding() const { return encoding_; }
    // The encoding the next save writes; a change counts as a change of the document.
    void SetEncoding(const TFileEncoding& encoding);
    // The style of the line breaks that typing, pasting and adding a line give: that of the
    // file's first line break, CR LF when it has none.
    TLineBreak LineBreak() const;
    // Whether the line breaks are of more than one style: as the file was read or last written,
    // or as a replacement of the whole text left them. An edit never mixes them, as a line break
    // typed or pasted takes the document's style, but deleting the odd ones out counts only
    // from the next save.
    bool LineBreaksMixed() const { return lineBreaksMixed_; }
    // The characters of the text that its encoding cannot hold; none for most texts.
    std::optional<TUnencodable> Unencodable() const;

    // The Scintilla document that holds the text, for SCI_SETDOCPOINTER.
    void* ScintillaDocument() const { return text_.Pointer(); }
    // The whole text, without a copy; valid until the next edit.
    std::string_view Text() const;
    // The line and column of a position in the text.
    TTextPlace PlaceOf(std::size_t position) const;

    // An untitled, empty document without history.
    void New();
    // The file's text in place of the document's, its undo history gone; the document then
    // belongs to the file, in the encoding given or else the one its bytes show. A file that
    // cannot be opened (EFOpenError) or whose bytes are not text in the encoding given
    // (EConvertError), or a load stopped by the progress (then false), leaves the document as
    // it was.
    bool Open(const QString& path, const ReadProgress& progress = {}, std::optional<TEncoding> encoding = {});
    // The text that a recovery journal kept, rebuilt: from the base file's text read in its
    // encoding when fromFile (the caller has made sure that the file still holds it), else from
    // nothing, then each change in order, up to one that does not fit the text (a damaged
    // journal), when it returns false. The document belongs to the base's path and stamp and
    // counts as modified, without undo history. A stopped or failed read of the file is as for
    // Open, and then nothing is applied.
    struct TRecovery {
        bool loaded = false;
        bool complete = false;
    };
    TRecovery Recover(const TJournalBase& base, const std::vector<TJournalChange>& changes, bool fromFile,
                      const ReadProgress& progress = {});
    // Writes the text to the file in the document's encoding, characters it lacks as '?'; the
    // document then belongs to the file, unmodified. A write that fails throws (DocumentFile.h)
    // and leaves the document as it was.
    void SaveAs(const QString& path, const WriteProgress& progress = {});

    // Adds the text as a new last line: after a line break when the last line holds text,
    // followed by one when it does not. It cannot be undone, so it is added to the texts that
    // Undo would bring back as well; the document counts as changed.
    void AppendLine(const QString& line);

    // Every occurrence replaced as one step that costs about an open: the new text is built
    // beside the old one, which Undo brings back whole with its own history (Scintilla's would
    // keep both texts). The text shown at `shown` goes on showing at the same lines, its caret
    // moved with the characters. Nothing changes when there is no occurrence.
    TReplacement ReplaceAll(const TSearchPattern& pattern, std::string_view with, const TShownPlace& shown);
    void UndoReplacement();
    TUndoStep NextUndo() const;
    // Every line break in the given style, which new ones take from here, as one step that Undo
    // takes back as it does a replacement. Nothing changes when the text already has it.
    void ConvertLineBreaks(TLineBreak style, const TShownPlace& shown);
    // Every character that the encoding cannot hold as '?', the same way.
    void ReplaceUnencodable(const TShownPlace& shown);
    // The angles in the ranges of the text converted, the same way, in one pass (TextAngles.h).
    // Nothing changes when none was converted.
    TAnglesConverted ConvertAngles(std::span<const TTextRange> ranges, const TAngleForm& form,
                                   const TShownPlace& shown);

signals:
    // For the views: another Scintilla document holds the text now, to be shown at that place.
    // Told first, so that every other listener finds the views showing it.
    void TextReplaced(const TShownPlace& place);
    // The parts that a change touched, told once the whole change is made.
    void Changed(TDocumentParts parts);
    // Told last, also when an edit or Undo crosses the save point.
    void ModifiedChanged(bool modified);

private:
    // A text that Undo brings back: where it was shown, and whether it differs from the file
    // beyond its save point.
    struct TReplacedText {
        TScintillaDocument text;
        TShownPlace shown;
        bool changedOutsideUndo;
        bool lineBreaksMixed;
    };

    // The text's line count, which a new text of about as many lines sizes its line index by.
    std::size_t Lines() const;
    // The new text in place of the current one as one step, which Undo takes back whole.
    void TakeReplacement(TDocumentBuilder& replacing, const TShownPlace& shown, std::size_t caret);
    // A rewriting of the text: handed a text, it hands on the new one piece by piece.
    using TAppend = std::function<void(std::string_view)>;
    using TRewrite = std::function<void(std::string_view text, const TAppend& append)>;
    void Rewrite(const TRewrite& rewrite, std::size_t expectedSize, TLineBreak lineBreak, const TShownPlace& shown);
    void Show(TScintillaDocument text);
    // The file that the text counts as from now, unmodified; the parts it changed.
    TDocumentParts BelongTo(const QString& path, const TFileStamp& stamp);
    void MarkModified(bool modified);
    void Tell(TDocumentParts parts, const TShownPlace& shown = {});
    void TellModified();

    // Reaches the Scintilla documents, and shows none of them: it holds the current one, whose
    // save point it reports.
    std::unique_ptr<QsciScintillaBase> access_;
    TScintillaDocument text_;
    std::vector<TReplacedText> replaced_;
    QString fileName_;
    TFileEncoding encoding_;
    TFileStamp stamp_;
    // Set by changes made outside the undo history, which the save point cannot see.
    bool changedOutsideUndo_ = false;
    bool toldModified_ = false;
    bool lineBreaksMixed_ = false;
};
