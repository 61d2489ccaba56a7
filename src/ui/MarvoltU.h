#pragma once

#include "core/LineBreaks.h"
#include "core/TextEncoding.h"
#include "document/Document.h"
#include "platform/Platform.h"

#include <QMainWindow>

#include <cstddef>
#include <memory>
#include <optional>

namespace Ui {
class TMarvoltMain;
}
class QCloseEvent;
class QEvent;
class QLabel;
class QShowEvent;
class TDocumentJournal;
class TFindDialog;
class TOtherProgramChanges;
class TReplaceDialog;
class TRichEdit;

// The working directory at the creation of the main window.
extern QString StartDir;

// The main window: the document and its editor, the menu, the dialogs and every command.
class TMarvoltMain : public QMainWindow {
    Q_OBJECT

public:
    explicit TMarvoltMain(QWidget* owner);
    ~TMarvoltMain() override;

    // The document, what another program does to its file, and the editor that shows the text.
    TDocument* MainDocument;
    TOtherProgramChanges* MainOtherProgramChanges;
    // The recovery journal of the document's unsaved changes.
    TDocumentJournal* MainJournal;
    TRichEdit* MainMemo;
    TFileDialog MainOpenDialog;
    TFileDialog MainSaveDialog;
    TFindDialog* MainFindDialog;
    TReplaceDialog* MainReplaceDialog;
    // The caret's line and column, at the right of the status bar.
    QLabel* MainCaretPlace;
    // The file's encoding and line breaks, beside them.
    QLabel* MainFileFormat;
    TFontDialog MainFontDialog;
    // The units last chosen for converting the angles of a selection, for as long as the window lives.
    TAngleDialog MainAngleDialog;

    // Opens the file named on the command line as Open would, once the message
    // loop runs; a relative path is taken from the working directory of now. The recovery
    // journals are offered once it is open, never from inside its progress window's loop.
    void OpenCommandLineFile(const QString& argument);
    // Offers, one after another, the unsaved texts of programs that ended without saving them;
    // run at start.
    void RecoverJournals();

    // The handlers of the menu, the find and replace dialogs, the editor and the close request.
    void FileOpenClick();
    void FileSaveAsClick();
    void FileSaveClick();
    void FileCreateClick();
    void FileExitClick();
    void FormCloseQuery(QObject* sender, bool& canClose);
    void PrintParamClick();
    void FilePrintClick();
    void EditUndoClick();
    void EditCutClick();
    void EditCopyClick();
    void EditPasteClick();
    void EditDelClick();
    void SelectAllClick();
    void EditDataClick();
    void EditPerenosClick();
    void EditFontClick();
    void FindFindClick();
    void MainFindDialogFind();
    void FindNextClick();
    void FindReplaceClick();
    void MainReplaceDialogFind();
    void MainReplaceDialogReplace();
    void MainReplaceDialogReplaceAll();
    void FindGoToLineClick();
    void MainMemoUpdateUI();
    void MainDocumentChange(TDocumentParts parts);
    void HelpHelpClick();
    void ToolsCalcClick();
    void HelpAboutClick();
    void ToolsValueClick();
    void ToolsAnglesClick();
    void MainMemoFileDrop(const QString& path);
    void EncodingReopenClick(TEncoding encoding);
    void EncodingSaveClick(const TFileEncoding& encoding);
    void EncodingLineBreaksClick(TLineBreak style);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void DoFileCreate();
    void DoFileOpen();
    // False when the open was stopped from its progress window.
    bool OpenDocument(const QString& path, std::optional<TEncoding> encoding = {});
    // True when the text reached its file; false when a dialog was cancelled, the user kept
    // what another program wrote to the file, or chose to write nothing rather than lose
    // characters the encoding lacks. A write that fails throws.
    bool DoFileSaveAs();
    bool DoFileSave();
    bool SaveDocumentAs(const QString& path);
    bool SettleUnencodable();
    void DoFileExit();
    void DoFindNext();
    // The path, or the name of an untitled document.
    QString DocumentName() const;
    // The product title and the document's name, whenever the path changes.
    void ShowCaption();
    // The next occurrence from the end of the selection, or -1 once the user has been told
    // that there is none.
    std::ptrdiff_t FindNextOccurrence(const QString& findText, bool wholeWord, bool matchCase);
    void DoReplaceFind();
    void DoReplace();
    void DoReplaceAll();
    void DoGoToLine();
    void DoConvertAngles();
    void ShowCaretPlace();
    void ShowFileFormat();
    // Every message box of the window, by the title it takes.
    TMessageAnswer ShowMessage(const QString& text, TMessageButtons buttons, TMessageIcon icon);
    void ShowPlainMessage(const QString& text);
    TMessageAnswer AskToSave(const QString& prompt);
    void ShowError(const QString& text);
    // Every menu command and the find dialog's handler, each through the error path.
    void ConnectCommands();
    bool SaveOrDiscardChanges();

    void RereadDocument();

    std::unique_ptr<Ui::TMarvoltMain> ui_;
    bool placed_ = false;
};

// The one main window; set by the program entry.
extern TMarvoltMain* MarvoltMain;
