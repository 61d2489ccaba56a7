#include "ui/MarvoltU.h"

#include "core/DigitGroups.h"
#include "core/LineNumber.h"
#include "core/TextAngles.h"
#include "core/TextSearch.h"
#include "document/Document.h"
#include "document/DocumentJournal.h"
#include "document/OtherProgramChanges.h"
#include "platform/Application.h"
#include "platform/DocumentFile.h"
#include "platform/Handlers.h"
#include "platform/RegionalSettings.h"
#include "ui/EncodingMenu.h"
#include "ui/FindDialog.h"
#include "ui/JournalRecovery.h"
#include "ui/MarvoltAboutU.h"
#include "ui/MarvoltCalcU.h"
#include "ui/ReplaceDialog.h"
#include "ui_MarvoltU.h"
#include "widgets/EditorContextMenu.h"
#include "widgets/MenuAccessKeys.h"
#include "widgets/RichEdit.h"

#include <Qsci/qsciprinter.h>

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QStatusBar>

#include <utility>
#include <vector>

QString StartDir;
TMarvoltMain* MarvoltMain = nullptr;

namespace {

const QString ProductTitle = QStringLiteral("Марвольт");
const QString UntitledName = QStringLiteral("Безымянный");
const QString CaptionStart = QStringLiteral("Марвольт - ");
const QString SavePrompt = QStringLiteral("Сохранить изменения в текущем файле");
const QString ExitPromptStart = QStringLiteral("Текст в файле ");
const QString ExitPromptEnd = QStringLiteral(" был изменён\n Сохранить изменения?");
const QString DocumentFilter = QStringLiteral("Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*");
const QString DocumentExt = QStringLiteral("txt");
const QString PrintTitle = QStringLiteral("Марвольт - Печать");
const QString HelpFileName = QStringLiteral("ReadMe.html");
const QString HelpMissing = QStringLiteral("Файл помощи 'ReadMe.html' не найден!");
const QString CalculatorProgram = QStringLiteral("calc.exe");
const QString CalculatorFailed = QStringLiteral("Невозможно запустить калькулятор Windows!");
const QString OpeningFile = QStringLiteral("Открытие файла %1");
const QString SavingFile = QStringLiteral("Сохранение файла %1");
const QString NotFoundStart = QStringLiteral("Текст '");
const QString NotFoundEnd = QStringLiteral("' не найден");
const QString ReplacedCount = QStringLiteral("Заменено: %1");
const QString AnglesNeedSelection =
    QStringLiteral("Углы переводятся в выделенном тексте.\nВыделите строки или столбец с углами.");
const QString AnglesConverted = QStringLiteral("Переведено углов: %1");
const QString AnglesRefused = QStringLiteral(", не переведено: %1 (первое — строка %2, столбец %3)");
const QString CaretPlaceText = QStringLiteral("Стр %1, стлб %2");
// The status bar has room for line and column numbers up to this.
constexpr std::size_t WidestLine = 888'888'888;
const QString LinePrompt = QStringLiteral("Номер строки (от 1 до %1):");
const QString NotALineNumber = QStringLiteral("'%1' не является номером строки.\nВведите число от 1 до %2.");
const QString NoSuchLine = QStringLiteral("В документе нет строки %1.\nВведите число от 1 до %2.");
const QString UnencodableQuestion = QStringLiteral(
    "В кодировке %1 нет символов: %2.\nПервый из них стоит в строке %3, столбце %4.\n\n"
    "Сохранить файл в кодировке UTF-8 или заменить эти символы знаком «?»?");
const QStringList UnencodableAnswers = {QStringLiteral("Сохранить в UTF-8"), QStringLiteral("Заменить на «?»"),
                                        QStringLiteral("Отмена")};
TPlatform& Platform()
{
    return Application()->Platform();
}

QString Grouped(std::size_t value)
{
    return QString::fromStdString(GroupDigits(value));
}

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

// A character with its code point, so that one that shows as nothing can still be found.
QString WithCodePoint(const std::string& character)
{
    const QString text = QString::fromStdString(character);
    const char32_t codePoint = text.toUcs4().value(0);
    return text + QStringLiteral(" (U+%1)").arg(static_cast<uint>(codePoint), 4, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

TMarvoltMain::TMarvoltMain(QWidget* owner) : QMainWindow(owner), ui_(std::make_unique<Ui::TMarvoltMain>())
{
    ui_->setupUi(this);
    MainMemo = ui_->MainMemo;
    MainDocument = new TDocument(this);
    MainMemo->SetDocument(*MainDocument);
    MainOtherProgramChanges = new TOtherProgramChanges(
        *MainDocument, Platform(), this, ProductTitle,
        [this](std::function<void()> check) { QTimer::singleShot(0, this, [check] { RunHandler(check); }); });
    MainOtherProgramChanges->Reread = [this] { RereadDocument(); };
    MainJournal = new TDocumentJournal(*MainDocument, this);
    // Told from inside an edit, so the box waits for the edit to end.
    connect(MainJournal, &TDocumentJournal::Failed, this, &TMarvoltMain::ShowError, Qt::QueuedConnection);
    new TMenuAccessKeys(menuBar());
    new TEditorContextMenu(MainMemo, {ui_->EditUndo, ui_->EditCut, ui_->EditCopy, ui_->EditPaste, ui_->EditDel,
                                      ui_->SelectAll});
    MainOpenDialog = {QStringLiteral("*.txt"), DocumentExt, DocumentFilter, false, false};
    MainSaveDialog = {QString(), DocumentExt, DocumentFilter, true, true};
    MainFindDialog = new TFindDialog(this);
    MainReplaceDialog = new TReplaceDialog(this);
    MainCaretPlace = new QLabel(this);
    MainCaretPlace->setObjectName(QStringLiteral("MainCaretPlace"));
    // A size of its own that no text changes: otherwise every keystroke would lay out the window
    // again, which costs more than the keystroke.
    MainCaretPlace->setText(CaretPlaceText.arg(Grouped(WidestLine), Grouped(WidestLine)));
    MainCaretPlace->setFixedSize(MainCaretPlace->sizeHint());
    MainFileFormat = new QLabel(this);
    MainFileFormat->setObjectName(QStringLiteral("MainFileFormat"));
    MainFileFormat->setText(FileFormatText({TEncoding::Windows1251, false}, TLineBreak::CrLf));
    MainFileFormat->setMinimumWidth(MainFileFormat->sizeHint().width());
    statusBar()->addPermanentWidget(MainFileFormat);
    statusBar()->addPermanentWidget(MainCaretPlace);
    ShowCaretPlace();
    ShowFileFormat();
    MainFontDialog = {MainMemo->font(), QColor(Qt::black)};
    ConnectCommands();

    StartDir = QDir::toNativeSeparators(QDir::currentPath());
    ShowCaption();
}

TMarvoltMain::~TMarvoltMain() = default;

void TMarvoltMain::ConnectCommands()
{
    const std::pair<QAction*, void (TMarvoltMain::*)()> commands[] = {
        {ui_->FileCreate, &TMarvoltMain::FileCreateClick},   {ui_->FileOpen, &TMarvoltMain::FileOpenClick},
        {ui_->FileSave, &TMarvoltMain::FileSaveClick},       {ui_->FileSaveAs, &TMarvoltMain::FileSaveAsClick},
        {ui_->PrintParam, &TMarvoltMain::PrintParamClick},   {ui_->FilePrint, &TMarvoltMain::FilePrintClick},
        {ui_->FileExit, &TMarvoltMain::FileExitClick},       {ui_->EditUndo, &TMarvoltMain::EditUndoClick},
        {ui_->EditCut, &TMarvoltMain::EditCutClick},         {ui_->EditCopy, &TMarvoltMain::EditCopyClick},
        {ui_->EditPaste, &TMarvoltMain::EditPasteClick},     {ui_->EditDel, &TMarvoltMain::EditDelClick},
        {ui_->SelectAll, &TMarvoltMain::SelectAllClick},     {ui_->EditData, &TMarvoltMain::EditDataClick},
        {ui_->EditPerenos, &TMarvoltMain::EditPerenosClick}, {ui_->EditFont, &TMarvoltMain::EditFontClick},
        {ui_->FindFind, &TMarvoltMain::FindFindClick},       {ui_->FindNext, &TMarvoltMain::FindNextClick},
        {ui_->FindReplace, &TMarvoltMain::FindReplaceClick}, {ui_->FindGoToLine, &TMarvoltMain::FindGoToLineClick},
        {ui_->ToolsValue, &TMarvoltMain::ToolsValueClick},   {ui_->ToolsCalc, &TMarvoltMain::ToolsCalcClick},
        {ui_->HelpHelp, &TMarvoltMain::HelpHelpClick},       {ui_->HelpAbout, &TMarvoltMain::HelpAboutClick},
        {ui_->ToolsAngles, &TMarvoltMain::ToolsAnglesClick},
    };
    for (const auto& [action, handler] : commands)
        ConnectHandler(action, &QAction::triggered, this, handler);
    ConnectHandler(MainFindDialog, &TFindDialog::Find, this, &TMarvoltMain::MainFindDialogFind);
    ConnectHandler(MainReplaceDialog, &TReplaceDialog::Find, this, &TMarvoltMain::MainReplaceDialogFind);
    ConnectHandler(MainReplaceDialog, &TReplaceDialog::Replace, this, &TMarvoltMain::MainReplaceDialogReplace);
    ConnectHandler(MainReplaceDialog, &TReplaceDialog::ReplaceAll, this, &TMarvoltMain::MainReplaceDialogReplaceAll);
    // Scintilla tells of caret moves and edits once per paint, not once per change.
    ConnectHandler(MainMemo, &QsciScintillaBase::SCN_UPDATEUI, this, &TMarvoltMain::MainMemoUpdateUI);
    ConnectHandler(MainMemo, &TRichEdit::FileDropped, this, &TMarvoltMain::MainMemoFileDrop);
    ConnectHandler(MainDocument, &TDocument::Changed, this, &TMarvoltMain::MainDocumentChange);
    auto* encodings = new TEncodingMenu(ui_->EncodingMenu, ui_->EncodingReopen, ui_->EncodingSave,
                                        ui_->EncodingLineBreaks, *MainDocument);
    ConnectHandler(encodings, &TEncodingMenu::ReopenChosen, this, &TMarvoltMain::EncodingReopenClick);
    ConnectHandler(encodings, &TEncodingMenu::SaveEncodingChosen, this, &TMarvoltMain::EncodingSaveClick);
    ConnectHandler(encodings, &TEncodingMenu::LineBreakChosen, this, &TMarvoltMain::EncodingLineBreaksClick);
}

// The program's own boxes are captioned with the product title.
TMessageAnswer TMarvoltMain::ShowMessage(const QString& text, TMessageButtons buttons, TMessageIcon icon)
{
    return Platform().MessageBox(this, text, ProductTitle, buttons, icon);
}

// The platform's plain message window belongs to the application, as its error display does,
// and takes the application's title.
void TMarvoltMain::ShowPlainMessage(const QString& text)
{
    Platform().MessageBox(nullptr, text, Application()->Title(), TMessageButtons::Ok, TMessageIcon::None);
}

TMessageAnswer TMarvoltMain::AskToSave(const QString& prompt)
{
    return ShowMessage(prompt, TMessageButtons::YesNoCancel, TMessageIcon::Warning);
}

void TMarvoltMain::ShowError(const QString& text)
{
    ShowMessage(text, TMessageButtons::Ok, TMessageIcon::Error);
}

// Asks whether to save a modified document. False when the command must stop:
// on Cancel, and when Yes ended without the text reaching its file, so that a
// cancelled dialog never lets the document be discarded unsaved.
bool TMarvoltMain::SaveOrDiscardChanges()
{
    if (!MainDocument->Modified())
        return true;
    const TMessageAnswer answer = AskToSave(SavePrompt);
    if (answer == TMessageAnswer::Cancel)
        return false;
    return answer != TMessageAnswer::Yes || DoFileSave();
}

QString TMarvoltMain::DocumentName() const
{
    const QString path = MainDocument->FileName();
    return path.isEmpty() ? UntitledName : path;
}

void TMarvoltMain::ShowCaption()
{
    setWindowTitle(CaptionStart + DocumentName());
}

void TMarvoltMain::DoFileCreate()
{
    if (!SaveOrDiscardChanges())
        return;
    MainDocument->New();
}

void TMarvoltMain::DoFileOpen()
{
    if (!SaveOrDiscardChanges())
        return;
    if (!Platform().RunOpenDialog(this, MainOpenDialog))
        return;
    OpenDocument(MainOpenDialog.FileName);
}

// Read before anything changes, so a file that cannot be opened, or an open
// cancelled from its progress window, leaves the document, its path and its
// caption as they were.
bool TMarvoltMain::OpenDocument(const QString& path, std::optional<TEncoding> encoding)
{
    const auto work = MainOtherProgramChanges->Working();
    const auto progress =
        Platform().ShowProgress(this, ProductTitle, OpeningFile.arg(QFileInfo(path).fileName()), true);
    return MainDocument->Open(
        path, [&progress](qint64 done, qint64 total) { return progress->Step(done, total); }, encoding);
}

void TMarvoltMain::OpenCommandLineFile(const QString& argument)
{
    const QString path = QDir::toNativeSeparators(QDir::cleanPath(QDir::current().absoluteFilePath(argument)));
    QTimer::singleShot(0, this, [this, path] {
        RunHandler([this, &path] { OpenDocument(path); });
        RunHandler([this] { RecoverJournals(); });
    });
}

void TMarvoltMain::RecoverJournals()
{
    TJournalRecovery recovery;
    recovery.MayReplaceDocument = [this] { return SaveOrDiscardChanges(); };
    recovery.Recover = [this](const TJournalContents& journal, bool fromFile) {
        const auto work = MainOtherProgramChanges->Working();
        const QString path = QString::fromStdString(journal.base->path);
        const QString name = path.isEmpty() ? UntitledName : QFileInfo(path).fileName();
        const auto progress = Platform().ShowProgress(this, ProductTitle, OpeningFile.arg(name), true);
        return MainDocument->Recover(*journal.base, journal.changes, fromFile,
                                     [&progress](qint64 done, qint64 total) { return progress->Step(done, total); });
    };
    recovery.Offer(this, Platform(), UntitledName, ProductTitle);
}

// A file dropped from the file manager opens as Open would open the file chosen
// in its dialog.
void TMarvoltMain::MainMemoFileDrop(const QString& path)
{
    if (SaveOrDiscardChanges())
        OpenDocument(path);
}

// A save cannot be stopped halfway: its progress window has no Cancel. The document takes the
// path only once its text is in the file: a write that fails leaves the path, and with it the
// caption and the next Save, as they were.
bool TMarvoltMain::SaveDocumentAs(const QString& path)
{
    const auto work = MainOtherProgramChanges->Working();
    if (!MainOtherProgramChanges->MayOverwrite(path) || !SettleUnencodable())
        return false;
    const auto progress =
        Platform().ShowProgress(this, ProductTitle, SavingFile.arg(QFileInfo(path).fileName()), false);
    MainDocument->SaveAs(path, [&progress](qint64 done, qint64 total) { progress->Step(done, total); });
    return true;
}

// Characters that the document's encoding cannot hold are never lost unasked: the file is
// written in UTF-8, or they become '?' in the text as well, so that what is shown is what is
// saved, or nothing is written.
bool TMarvoltMain::SettleUnencodable()
{
    const std::optional<TUnencodable> unencodable = MainDocument->Unencodable();
    if (!unencodable)
        return true;
    QStringList characters;
    for (const std::string& character : unencodable->characters)
        characters << WithCodePoint(character);
    const TTextPlace first = MainDocument->PlaceOf(unencodable->offset);
    const QString question =
        UnencodableQuestion.arg(QString::fromUtf8(EncodingName(MainDocument->Encoding().encoding)),
                                characters.join(QStringLiteral(", ")), Grouped(first.line), Grouped(first.column));
    switch (Platform().AskChoice(this, {question, ProductTitle, TMessageIcon::Warning, UnencodableAnswers, 0, 2})) {
    case 0:
        MainDocument->SetEncoding({TEncoding::Utf8, false});
        return true;
    case 1:
        MainDocument->ReplaceUnencodable(MainMemo->Place());
        return true;
    default:
        return false;
    }
}

bool TMarvoltMain::DoFileSaveAs()
{
    MainSaveDialog.FileName = DocumentName();
    if (!Platform().RunSaveDialog(this, MainSaveDialog))
        return false;
    return SaveDocumentAs(MainSaveDialog.FileName);
}

// An untitled document is written twice, by Save As and then here. A cancelled
// Save As leaves the document marked as unsaved.
bool TMarvoltMain::DoFileSave()
{
    if (MainDocument->FileName().isEmpty() && !DoFileSaveAs())
        return false;
    if (FileIsReadOnly(MainDocument->FileName()))
        return DoFileSaveAs();
    return SaveDocumentAs(MainDocument->FileName());
}

void TMarvoltMain::DoFileExit()
{
    if (!MainDocument->Modified()) {
        Platform().Halt(0);
        return;
    }
    const TMessageAnswer answer = AskToSave(ExitPromptStart + DocumentName() + ExitPromptEnd);
    if (answer == TMessageAnswer::Cancel || (answer == TMessageAnswer::Yes && !DoFileSave()))
        return;
    MainJournal->Discard();
    Platform().Halt(0);
}

void TMarvoltMain::FileCreateClick() { DoFileCreate(); }
void TMarvoltMain::FileOpenClick() { DoFileOpen(); }
void TMarvoltMain::FileSaveClick() { DoFileSave(); }
void TMarvoltMain::FileSaveAsClick() { DoFileSaveAs(); }
void TMarvoltMain::FileExitClick() { DoFileExit(); }

void TMarvoltMain::FormCloseQuery(QObject*, bool& canClose)
{
    DoFileExit();
    canClose = false;
}

void TMarvoltMain::closeEvent(QCloseEvent* event)
{
    // Refused unless the query allows it, also when the query fails.
    event->ignore();
    bool canClose = true;
    if (RunHandler([&] { FormCloseQuery(this, canClose); }) && canClose)
        event->accept();
}

void TMarvoltMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (placed_)
        return;
    placed_ = true;
    QRect frame = frameGeometry();
    frame.moveCenter(screen()->geometry().center());
    move(frame.topLeft());
}

// The window's activation drives the questions about another program's changes; leaving the
// window for its own question or progress window is told as well, and weighed there.
void TMarvoltMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow())
        RunHandler([this] { MainOtherProgramChanges->Activated(); });
    else
        MainOtherProgramChanges->Deactivated();
}

// Read as Open reads, progress window and all; the caret and the view stay at their lines.
void TMarvoltMain::RereadDocument()
{
    const TRichEdit::TLinePlace place = MainMemo->LinePlace();
    if (OpenDocument(MainDocument->FileName()))
        MainMemo->ShowLinePlace(place);
}

void TMarvoltMain::PrintParamClick()
{
    Platform().RunPrinterSetup(this);
}

void TMarvoltMain::FilePrintClick()
{
    if (QsciPrinter* printer = Platform().PrinterForJob(this))
        MainMemo->Print(PrintTitle, *printer);
}

// The file read again in the encoding the user names, after the save prompt of a modified text.
void TMarvoltMain::EncodingReopenClick(TEncoding encoding)
{
    if (MainDocument->FileName().isEmpty() || !SaveOrDiscardChanges())
        return;
    OpenDocument(MainDocument->FileName(), encoding);
}

void TMarvoltMain::EncodingSaveClick(const TFileEncoding& encoding)
{
    MainDocument->SetEncoding(encoding);
}

void TMarvoltMain::EncodingLineBreaksClick(TLineBreak style)
{
    MainDocument->ConvertLineBreaks(style, MainMemo->Place());
}

void TMarvoltMain::EditUndoClick() { MainMemo->Undo(); }
void TMarvoltMain::EditCutClick() { MainMemo->CutToClipboard(); }
void TMarvoltMain::EditCopyClick() { MainMemo->CopyToClipboard(); }
void TMarvoltMain::EditPasteClick() { MainMemo->PasteFromClipboard(); }
void TMarvoltMain::EditDelClick() { MainMemo->ClearSelection(); }
void TMarvoltMain::SelectAllClick() { MainMemo->SelectAll(); }

// Two clock readings, time first.
void TMarvoltMain::EditDataClick()
{
    const QString time = FormatLongTime(Platform().CurrentTime());
    const QString date = FormatShortDate(Platform().CurrentDate());
    MainDocument->AppendLine(time + u' ' + date);
    MainMemo->GoToEnd();
}

void TMarvoltMain::EditPerenosClick()
{
    MainMemo->SetWordWrap(!MainMemo->WordWrap());
}

void TMarvoltMain::EditFontClick()
{
    if (Platform().RunFontDialog(this, MainFontDialog))
        MainMemo->SetTextFont(MainFontDialog.Font, MainFontDialog.Color);
}

void TMarvoltMain::FindFindClick()
{
    MainFindDialog->Execute();
}

void TMarvoltMain::MainFindDialogFind()
{
    if (MainFindDialog->FindText().isEmpty()) {
        MainFindDialog->Execute();
        return;
    }
    DoFindNext();
}

void TMarvoltMain::FindNextClick()
{
    DoFindNext();
}

// Forward from the end of the selection to the end of the text; no wrap-around.
void TMarvoltMain::DoFindNext()
{
    const QString findText = MainFindDialog->FindText();
    const std::ptrdiff_t found =
        FindNextOccurrence(findText, MainFindDialog->WholeWord(), MainFindDialog->MatchCase());
    if (found < 0)
        return;
    activateWindow();
    MainMemo->setFocus();
    MainMemo->Select(static_cast<std::size_t>(found), Utf8(findText).size());
}

std::ptrdiff_t TMarvoltMain::FindNextOccurrence(const QString& findText, bool wholeWord, bool matchCase)
{
    const std::ptrdiff_t found =
        FindForward(MainDocument->Text(), MainMemo->SelectionEnd(), Utf8(findText), wholeWord, matchCase);
    if (found < 0)
        ShowPlainMessage(NotFoundStart + findText + NotFoundEnd);
    return found;
}

void TMarvoltMain::FindReplaceClick()
{
    MainReplaceDialog->Execute();
}

void TMarvoltMain::MainReplaceDialogFind() { DoReplaceFind(); }
void TMarvoltMain::MainReplaceDialogReplace() { DoReplace(); }
void TMarvoltMain::MainReplaceDialogReplaceAll() { DoReplaceAll(); }

// As a find step, but the focus stays in the replace dialog, for its next button.
void TMarvoltMain::DoReplaceFind()
{
    const QString findText = MainReplaceDialog->FindText();
    if (findText.isEmpty())
        return;
    const std::ptrdiff_t found =
        FindNextOccurrence(findText, MainReplaceDialog->WholeWord(), MainReplaceDialog->MatchCase());
    if (found >= 0)
        MainMemo->Select(static_cast<std::size_t>(found), Utf8(findText).size());
}

// The selection is replaced only when it is an occurrence under the dialog's options; the
// search then goes on after it, so a replacement that holds the find text is never found again.
void TMarvoltMain::DoReplace()
{
    const std::string what = Utf8(MainReplaceDialog->FindText());
    if (what.empty())
        return;
    const TSearchPattern pattern(what, MainReplaceDialog->WholeWord(), MainReplaceDialog->MatchCase());
    const std::size_t start = MainMemo->SelectionStart();
    if (MainMemo->SelectionEnd() - start == pattern.Length() && pattern.OccursAt(MainDocument->Text(), start))
        MainMemo->ReplaceSelection(Utf8(MainReplaceDialog->ReplaceText()));
    DoReplaceFind();
}

void TMarvoltMain::DoReplaceAll()
{
    const QString findText = MainReplaceDialog->FindText();
    if (findText.isEmpty())
        return;
    const TSearchPattern pattern(Utf8(findText), MainReplaceDialog->WholeWord(), MainReplaceDialog->MatchCase());
    const TReplacement replacement =
        MainDocument->ReplaceAll(pattern, Utf8(MainReplaceDialog->ReplaceText()), MainMemo->Place());
    if (replacement.count == 0) {
        statusBar()->showMessage(NotFoundStart + findText + NotFoundEnd);
        return;
    }
    statusBar()->showMessage(ReplacedCount.arg(Grouped(replacement.count)));
}

void TMarvoltMain::FindGoToLineClick() { DoGoToLine(); }

// A number outside the document or not a number is explained, and the dialog stays open.
void TMarvoltMain::DoGoToLine()
{
    const std::size_t lineCount = MainMemo->LineCount();
    const QString range = Grouped(lineCount);
    std::size_t line = 0;
    TLineDialog dialog;
    dialog.Text = Grouped(MainMemo->CaretPlace().line);
    dialog.Prompt = LinePrompt.arg(range);
    dialog.Accept = [&](const QString& text) {
        const TLineNumber number = ParseLineNumber(Utf8(text), lineCount);
        switch (number.verdict) {
        case TLineNumber::Verdict::Valid: line = number.line; return true;
        case TLineNumber::Verdict::NotANumber:
            ShowMessage(NotALineNumber.arg(text, range), TMessageButtons::Ok, TMessageIcon::Warning);
            return false;
        case TLineNumber::Verdict::OutOfRange:
            ShowMessage(NoSuchLine.arg(text.trimmed(), range), TMessageButtons::Ok, TMessageIcon::Warning);
            return false;
        }
        return false;
    };
    if (!Platform().RunLineDialog(this, dialog))
        return;
    MainMemo->GoToLine(line);
    MainMemo->setFocus();
    ShowCaretPlace();
}

void TMarvoltMain::ToolsAnglesClick() { DoConvertAngles(); }

// The status bar tells the count after the new text is shown, which clears what it said before.
void TMarvoltMain::DoConvertAngles()
{
    const std::vector<TTextRange> ranges = MainMemo->SelectedRanges();
    if (ranges.empty()) {
        ShowMessage(AnglesNeedSelection, TMessageButtons::Ok, TMessageIcon::Information);
        return;
    }
    if (!Platform().RunAngleDialog(this, MainAngleDialog))
        return;
    const TAngleForm form{MainAngleDialog.From, MainAngleDialog.To,
                          MainAngleDialog.To == TAngleUnit::Dms && MainAngleDialog.Symbols
                              ? std::optional(MainAngleDialog.SecondsDecimals)
                              : std::nullopt};
    const TAnglesConverted converted = MainDocument->ConvertAngles(ranges, form, MainMemo->Place());
    QString message = AnglesConverted.arg(Grouped(converted.converted));
    if (converted.refused != 0) {
        const TTextPlace first = MainDocument->PlaceOf(converted.firstRefused);
        message += AnglesRefused.arg(Grouped(converted.refused), Grouped(first.line), Grouped(first.column));
    }
    statusBar()->showMessage(message);
}

void TMarvoltMain::MainMemoUpdateUI()
{
    ShowCaretPlace();
}

// The caption follows the document's name and the status bar its format; with a text opened,
// made new, replaced whole or brought back by Undo, what the status bar said of the text before
// no longer holds.
void TMarvoltMain::MainDocumentChange(TDocumentParts parts)
{
    if (parts.testFlag(TDocumentPart::FileName))
        ShowCaption();
    if (parts.testFlag(TDocumentPart::Text)) {
        statusBar()->clearMessage();
        ShowCaretPlace();
    }
    if (parts.testFlag(TDocumentPart::Format))
        ShowFileFormat();
}

void TMarvoltMain::ShowFileFormat()
{
    MainFileFormat->setText(
        FileFormatText(MainDocument->Encoding(), MainDocument->LineBreak(), MainDocument->LineBreaksMixed()));
}

void TMarvoltMain::ShowCaretPlace()
{
    const TTextPlace place = MainMemo->CaretPlace();
    const QString text = CaretPlaceText.arg(Grouped(place.line), Grouped(place.column));
    // Setting the same text again would still lay the status bar out anew.
    if (MainCaretPlace->text() != text)
        MainCaretPlace->setText(text);
}

void TMarvoltMain::HelpHelpClick()
{
    // The copy in the start folder comes first; the installed one stands in for it,
    // so that the help is found wherever the program was started.
    QString path = QDir::toNativeSeparators(QDir(StartDir).filePath(HelpFileName));
    if (!QFileInfo(path).isFile()) {
        const QString installed = Platform().InstalledFile(HelpFileName);
        if (QFileInfo(installed).isFile())
            path = installed;
    }
    // The desktop is always asked first; the message follows only for a missing file.
    Platform().OpenFile(path);
    if (!QFileInfo(path).isFile())
        ShowError(HelpMissing);
}

void TMarvoltMain::ToolsCalcClick()
{
    if (!Platform().StartProgram(CalculatorProgram))
        ShowError(CalculatorFailed);
}

void TMarvoltMain::HelpAboutClick()
{
    Application()->CreateForm(MarvoltAbout);
}

void TMarvoltMain::ToolsValueClick()
{
    Application()->CreateForm(MarvoltCalc);
}
