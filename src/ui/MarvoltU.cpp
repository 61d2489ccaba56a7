#include "ui/MarvoltU.h"

#include "platform/Application.h"
#include "platform/DocumentFile.h"
#include "platform/RichEdit.h"
#include "ui/MarvoltAboutU.h"
#include "ui/MarvoltCalcU.h"
#include "ui_MarvoltU.h"

#include <QCloseEvent>
#include <QDir>
#include <QScreen>

QString StartDir;
QString CurrentFileName;
TMarvoltMain* MarvoltMain = nullptr;

namespace {

const QString ProductTitle = QStringLiteral("Марвольт");
const QString UntitledName = QStringLiteral("Безымянный");
const QString UntitledCaption = QStringLiteral("Марвольт - Безымянный");
const QString CaptionStart = QStringLiteral("Марвольт - ");
const QString SavePrompt = QStringLiteral("Сохранить изменения в текущем файле");
const QString ExitPromptStart = QStringLiteral("Текст в файле ");
const QString ExitPromptEnd = QStringLiteral(" был изменён\n Сохранить изменения?");
const QString DocumentFilter = QStringLiteral("Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*");
const QString DocumentExt = QStringLiteral("txt");

constexpr int SavePromptFlags = MessageBoxFlags::YesNoCancel | MessageBoxFlags::IconWarning;

TPlatform& Platform()
{
    return Application()->Platform();
}

}  // namespace

TMarvoltMain::TMarvoltMain(QWidget* owner) : QMainWindow(owner), ui_(std::make_unique<Ui::TMarvoltMain>())
{
    ui_->setupUi(this);
    MainMemo = ui_->MainMemo;
    MainOpenDialog = {QStringLiteral("*.txt"), DocumentExt, DocumentFilter, false, false};
    MainSaveDialog = {QString(), DocumentExt, DocumentFilter, true, true};

    StartDir = QDir::toNativeSeparators(QDir::currentPath());
    SetCaption(windowTitle() + QStringLiteral(" - ") + UntitledName);
}

TMarvoltMain::~TMarvoltMain() = default;

void TMarvoltMain::SetCaption(const QString& caption)
{
    setWindowTitle(caption);
}

int TMarvoltMain::AskToSave(const QString& prompt)
{
    return Platform().MessageBox(this, prompt, ProductTitle, SavePromptFlags);
}

// A prompt answered Yes goes on only when the text really reached its file:
// a cancelled dialog must not let the document be discarded unsaved.
void TMarvoltMain::DoFileCreate()
{
    if (MainMemo->Modified()) {
        const int answer = AskToSave(SavePrompt);
        if (answer == MessageBoxAnswer::Cancel)
            return;
        if (answer == MessageBoxAnswer::Yes) {
            DoFileSave();
            if (MainMemo->Modified())
                return;
        }
    }
    MainMemo->Clear();
    SetCaption(UntitledCaption);
    CurrentFileName.clear();
    MainMemo->ClearModified();
}

void TMarvoltMain::DoFileOpen()
{
    if (MainMemo->Modified()) {
        const int answer = AskToSave(SavePrompt);
        if (answer == MessageBoxAnswer::Cancel)
            return;
        if (answer == MessageBoxAnswer::Yes) {
            DoFileSave();
            if (MainMemo->Modified())
                return;
        }
    }
    if (!Platform().RunOpenDialog(this, MainOpenDialog))
        return;
    // Read before anything changes, so a file that cannot be opened leaves the
    // document, its path and its caption as they were.
    MainMemo->LoadFromFile(MainOpenDialog.FileName);
    CurrentFileName = MainOpenDialog.FileName;
    SetCaption(CaptionStart + CurrentFileName);
    MainMemo->ClearModified();
}

void TMarvoltMain::DoFileSaveAs()
{
    MainSaveDialog.FileName = CurrentFileName.isEmpty() ? UntitledName : CurrentFileName;
    if (!Platform().RunSaveDialog(this, MainSaveDialog))
        return;
    CurrentFileName = MainSaveDialog.FileName;
    MainMemo->SaveToFile(CurrentFileName);
    SetCaption(CaptionStart + CurrentFileName);
    MainMemo->ClearModified();
}

// The modified flag is cleared only by a write that happened: a cancelled
// Save As leaves the document marked as unsaved.
void TMarvoltMain::DoFileSave()
{
    if (CurrentFileName.isEmpty())
        DoFileSaveAs();
    if (CurrentFileName.isEmpty())
        return;
    if (!FileIsReadOnly(CurrentFileName)) {
        MainMemo->SaveToFile(CurrentFileName);
        MainMemo->ClearModified();
    } else {
        DoFileSaveAs();
    }
}

void TMarvoltMain::DoFileExit()
{
    if (!MainMemo->Modified()) {
        Platform().Halt(0);
        return;
    }
    const QString name = CurrentFileName.isEmpty() ? UntitledName : CurrentFileName;
    const int answer = AskToSave(ExitPromptStart + name + ExitPromptEnd);
    if (answer == MessageBoxAnswer::Yes) {
        DoFileSave();
        if (MainMemo->Modified())
            return;
        Platform().Halt(0);
    } else if (answer == MessageBoxAnswer::No) {
        Platform().Halt(0);
    }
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
    FormCloseQuery(this, canClose);
    if (canClose)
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

void TMarvoltMain::PrintParamClick() {}
void TMarvoltMain::FilePrintClick() {}
void TMarvoltMain::EditUndoClick() {}
void TMarvoltMain::EditCutClick() {}
void TMarvoltMain::EditCopyClick() {}
void TMarvoltMain::EditPasteClick() {}
void TMarvoltMain::EditDelClick() {}
void TMarvoltMain::SelectAllClick() {}
void TMarvoltMain::EditDataClick() {}
void TMarvoltMain::EditPerenosClick() {}
void TMarvoltMain::EditFontClick() {}
void TMarvoltMain::FindFindClick() {}
void TMarvoltMain::MainFindDialogFind() {}
void TMarvoltMain::FindNextClick() {}
void TMarvoltMain::HelpHelpClick() {}
void TMarvoltMain::ToolsCalcClick() {}

void TMarvoltMain::HelpAboutClick()
{
    Application()->CreateForm(MarvoltAbout);
}

void TMarvoltMain::ToolsValueClick()
{
    Application()->CreateForm(MarvoltCalc);
}
