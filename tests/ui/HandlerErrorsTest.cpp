/*
 * Makes a platform operation throw inside a handler of the main window and checks that the failure
 * ends in an error box. A table row pairs a handler with the operation to break, a step that
 * readies the window and an action that runs the handler. The parameterized test readies the
 * window, arms the platform double, runs the action and then reads the boxes the double has
 * recorded. A last test covers a converter field, where the exception comes from the entered text
 * and not from the platform.
 */
#include "support/Dropping.h"
#include "support/MainWindowFixture.h"
#include "ui/FindDialog.h"
#include "ui/MarvoltCalcU.h"
#include "ui/ReplaceDialog.h"
#include "widgets/AngleEdit.h"

#include <QDir>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

namespace {

// The scripted platform, whose one named operation fails the first time it is called.
class TFailingPlatform : public TScriptedPlatform {
public:
    // Name of the operation to fail, empty when nothing is to fail. It empties itself when the
    // failure fires, which the test uses as proof that the handler got there.
    QString failing;

    TMessageAnswer MessageBox(QWidget* owner, const QString& text, const QString& caption, TMessageButtons buttons,
                              TMessageIcon icon) override
    {
        // Throws before the base class is called, so a box that fails is not recorded and the
        // error box stays the first in the list.
        FailIf("MessageBox");
        return TScriptedPlatform::MessageBox(owner, text, caption, buttons, icon);
    }
    bool RunOpenDialog(QWidget* owner, TFileDialog& dialog) override
    {
        FailIf("RunOpenDialog");
        return TScriptedPlatform::RunOpenDialog(owner, dialog);
    }
    bool RunSaveDialog(QWidget* owner, TFileDialog& dialog) override
    {
        FailIf("RunSaveDialog");
        return TScriptedPlatform::RunSaveDialog(owner, dialog);
    }
    bool RunFontDialog(QWidget* owner, TFontDialog& dialog) override
    {
        FailIf("RunFontDialog");
        return TScriptedPlatform::RunFontDialog(owner, dialog);
    }
    bool RunLineDialog(QWidget* owner, TLineDialog& dialog) override
    {
        FailIf("RunLineDialog");
        return TScriptedPlatform::RunLineDialog(owner, dialog);
    }
    bool RunAngleDialog(QWidget* owner, TAngleDialog& dialog) override
    {
        FailIf("RunAngleDialog");
        return TScriptedPlatform::RunAngleDialog(owner, dialog);
    }
    void RunPrinterSetup(QWidget* owner) override
    {
        FailIf("RunPrinterSetup");
        TScriptedPlatform::RunPrinterSetup(owner);
    }
    QsciPrinter* PrinterForJob(QWidget* owner) override
    {
        FailIf("PrinterForJob");
        return TScriptedPlatform::PrinterForJob(owner);
    }
    void OpenFile(const QString& path) override
    {
        FailIf("OpenFile");
        TScriptedPlatform::OpenFile(path);
    }
    bool StartProgram(const QString& program) override
    {
        FailIf("StartProgram");
        return TScriptedPlatform::StartProgram(program);
    }
    QTime CurrentTime() override
    {
        FailIf("CurrentTime");
        return TScriptedPlatform::CurrentTime();
    }
    void Halt(int exitCode) override
    {
        FailIf("Halt");
        TScriptedPlatform::Halt(exitCode);
    }

private:
    // Fails once: a call under another name passes through, and after the failure the same
    // operation works again.
    void FailIf(const char* operation)
    {
        if (failing != QLatin1String(operation))
            return;
        // Must come before the throw. In the "MessageBox" rows the error display needs a message
        // box itself, and a name still armed would make that second call throw too.
        failing.clear();
        // The error display ends the message with a full stop: "Halt failed" here is expected as
        // "Halt failed." in the box.
        throw Exception(std::string(operation) + " failed");
    }
};

// A handler, how the user reaches it, and the platform operation that fails inside it.
struct Handler {
    // Also becomes the test's name suffix, so it must be unique in the table and hold only
    // characters GoogleTest accepts there.
    const char* name;
    // Has to match the string that the override passes to FailIf, or the failure never fires.
    const char* operation;
    // Leaves the window where the handler calls the operation.
    void (*prepare)(TMarvoltMain& window);
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*run)(TMarvoltMain& window);
};

// GoogleTest finds this by argument-dependent lookup and prints the handler's name in place of the
// raw bytes of the struct.
void PrintTo(const Handler& handler, std::ostream* out)
{
    *out << handler.name;
}

// For handlers that reach their operation from a fresh window. FileSave is one: the document is
// still untitled, so saving has to ask for a name.
void Nothing(TMarvoltMain&) {}

void Modify(TMarvoltMain& window)
{
    // Typed text makes the document modified, so a command that replaces it asks about saving
    // first, and that question is the MessageBox call.
    TypeText(window.MainMemo, QStringLiteral("пункт"));
}

void SelectAngle(TMarvoltMain& window)
{
    // The handler needs a selection to get as far as the angle dialog; with nothing selected it
    // ends in a message box.
    window.MainMemo->setText(QStringLiteral("12/30/0"));
    window.MainMemo->SelectAll();
}

void SeekAbsentText(TMarvoltMain& window)
{
    // The editor is empty in these rows, so the search fails and the handler goes on to its
    // message box.
    window.MainFindDialog->SetFindText(QStringLiteral("нет"));
}

void SeekAbsentReplaceText(TMarvoltMain& window)
{
    window.MainReplaceDialog->SetFindText(QStringLiteral("нет"));
}

void Trigger(TMarvoltMain& window, const char* action)
{
    // Takes an object name, not a caption. The action must exist, as the result of findChild is
    // used directly.
    window.findChild<QAction*>(QString::fromLatin1(action))->trigger();
}

void ClickReplaceDialogButton(TMarvoltMain& window, const char* button)
{
    window.MainReplaceDialog->findChild<QPushButton*>(QString::fromLatin1(button))->click();
}

void DropFile(TMarvoltMain& window)
{
    QMimeData files;
    // The file need not exist: the row pairs this drop with Modify, and the save prompt fails
    // before the file is opened.
    files.setUrls({QUrl::fromLocalFile(QDir::temp().filePath(QStringLiteral("участок.txt")))});
    DropOn(window.MainMemo, files);
}

class HandlerErrorsTest : public MainWindowFixture, public ::testing::WithParamInterface<Handler> {
protected:
    std::unique_ptr<TScriptedPlatform> CreatePlatform() override
    {
        auto failing = std::make_unique<TFailingPlatform>();
        // Taken before the return hands ownership to the caller. It points to the same object as
        // platform, but with the type that has the failing member.
        failingPlatform = failing.get();
        return failing;
    }

    TFailingPlatform* failingPlatform = nullptr;
};

// Nothing escapes the handler: the error display shows the failure and the program goes on.
TEST_P(HandlerErrorsTest, ShowsTheExceptionInTheErrorDisplay)
{
    const Handler& row = GetParam();
    // Runs before the failure is armed, so a platform call made while preparing cannot use it up.
    row.prepare(*window);
    failingPlatform->failing = QString::fromLatin1(row.operation);
    platform->boxAnswers = {TMessageAnswer::Ok};
    row.run(*window);

    EXPECT_TRUE(failingPlatform->failing.isEmpty()) << "the handler did not reach " << row.operation;
    // Stops the test here on a wrong count, since the checks below index the first box.
    ASSERT_EQ(platform->boxes.size(), 1u);
    EXPECT_EQ(platform->boxes[0].text, QString::fromLatin1(row.operation) + QStringLiteral(" failed."));
    EXPECT_EQ(platform->boxes[0].caption, Application()->Title());
    EXPECT_TRUE(platform->boxes[0].IsErrorBox());
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, HandlerErrorsTest,
    ::testing::Values(
        Handler{"FileCreateClick", "MessageBox", Modify, [](TMarvoltMain& w) { Trigger(w, "FileCreate"); }},
        Handler{"FileOpenClick", "RunOpenDialog", Nothing, [](TMarvoltMain& w) { Trigger(w, "FileOpen"); }},
        Handler{"FileSaveClick", "RunSaveDialog", Nothing, [](TMarvoltMain& w) { Trigger(w, "FileSave"); }},
        Handler{"FileSaveAsClick", "RunSaveDialog", Nothing, [](TMarvoltMain& w) { Trigger(w, "FileSaveAs"); }},
        Handler{"FileExitClick", "Halt", Nothing, [](TMarvoltMain& w) { Trigger(w, "FileExit"); }},
        Handler{"FormCloseQuery", "Halt", Nothing, [](TMarvoltMain& w) { w.close(); }},
        Handler{"PrintParamClick", "RunPrinterSetup", Nothing, [](TMarvoltMain& w) { Trigger(w, "PrintParam"); }},
        Handler{"FilePrintClick", "PrinterForJob", Nothing, [](TMarvoltMain& w) { Trigger(w, "FilePrint"); }},
        Handler{"EditDataClick", "CurrentTime", Nothing, [](TMarvoltMain& w) { Trigger(w, "EditData"); }},
        Handler{"EditFontClick", "RunFontDialog", Nothing, [](TMarvoltMain& w) { Trigger(w, "EditFont"); }},
        Handler{"FindNextClick", "MessageBox", SeekAbsentText, [](TMarvoltMain& w) { Trigger(w, "FindNext"); }},
        Handler{"MainFindDialogFind", "MessageBox", SeekAbsentText,
                [](TMarvoltMain& w) {
                    w.MainFindDialog->findChild<QPushButton*>(QStringLiteral("FindButton"))->click();
                }},
        Handler{"MainReplaceDialogFind", "MessageBox", SeekAbsentReplaceText,
                [](TMarvoltMain& w) { ClickReplaceDialogButton(w, "FindButton"); }},
        Handler{"MainReplaceDialogReplace", "MessageBox", SeekAbsentReplaceText,
                [](TMarvoltMain& w) { ClickReplaceDialogButton(w, "ReplaceButton"); }},
        Handler{"FindGoToLineClick", "RunLineDialog", Nothing, [](TMarvoltMain& w) { Trigger(w, "FindGoToLine"); }},
        Handler{"MainMemoFileDrop", "MessageBox", Modify, DropFile},
        Handler{"HelpHelpClick", "OpenFile", Nothing, [](TMarvoltMain& w) { Trigger(w, "HelpHelp"); }},
        Handler{"ToolsCalcClick", "StartProgram", Nothing, [](TMarvoltMain& w) { Trigger(w, "ToolsCalc"); }},
        Handler{"ToolsAnglesClick", "RunAngleDialog", SelectAngle, [](TMarvoltMain& w) { Trigger(w, "ToolsAngles"); }}),
    [](const ::testing::TestParamInfo<Handler>& info) { return std::string(info.param.name); });

using ConverterHandlerTest = MainWindowFixture;

TEST_F(ConverterHandlerTest, FieldLeaveHandlerShowsItsExceptionInTheErrorDisplay)
{
    scope->Keep(AngleDegrees, AngleDms, AngleRadians, AnglePi);
    Run("ToolsValue");
    MarvoltCalc->Angle->setText(QStringLiteral("x"));
    platform->boxAnswers = {TMessageAnswer::Ok};
    // Emits the signal directly, so the handler runs without a real change of focus.
    emit MarvoltCalc->Angle->left();
    ASSERT_EQ(platform->boxes.size(), 1u);
    EXPECT_EQ(platform->boxes[0].text, QStringLiteral("'x' is not a valid floating point value."));
    MarvoltCalc->close();
}

}  // namespace
