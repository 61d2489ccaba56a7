#pragma once

#include "core/AngleConversions.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <memory>

class QWidget;
class QsciPrinter;

// The buttons of a message box; the first is the default.
enum class TMessageButtons { Ok, OkCancel, YesNoCancel, YesNo };

enum class TMessageIcon { None, Error, Question, Warning, Information };

// The button the user left a message box with; Esc and the close button give
// Cancel where the box has it.
enum class TMessageAnswer { Ok, Cancel, Yes, No };

// A question whose answers are named on their own buttons, for the choices that Yes and No
// would not make plain.
struct TChoiceBox {
    QString Text;
    QString Caption;
    TMessageIcon Icon = TMessageIcon::Question;
    // The buttons' captions, in order.
    QStringList Buttons;
    // The button that Enter presses, and the one that Esc and the box's close button give.
    int Default = 0;
    int Escape = 0;
};

// The settings a file dialog is run with; FileName carries the proposal in
// and the chosen full path out.
struct TFileDialog {
    QString FileName;
    QString DefaultExt;
    // Pairs of a shown name and a pattern separated by '|'.
    QString Filter;
    // Ask before an existing file is chosen (save dialogs).
    bool OverwritePrompt = false;
    // Refuse a file that cannot be written (save dialogs).
    bool NoReadOnlyReturn = false;
};

// The font dialog's own font and colour; they carry the proposal in and the choice out.
struct TFontDialog {
    QFont Font;
    QColor Color;
};

// The go-to-line dialog: a prompt that names the range, and the line number typed.
struct TLineDialog {
    // The proposal in; the accepted text out.
    QString Text;
    QString Prompt;
    // Asked with the typed text when the user presses OK: false keeps the dialog open, the
    // check having told the user why.
    std::function<bool(const QString& text)> Accept;
};

// The angle conversion dialog's choices; they carry the proposal in and the choice out. The
// symbol form and its seconds' decimals apply only to D/M/S as the target.
struct TAngleDialog {
    TAngleUnit From = TAngleUnit::Dms;
    TAngleUnit To = TAngleUnit::Degrees;
    bool Symbols = false;
    int SecondsDecimals = 1;
};

// How far a long operation on a file has come, shown in a window of its own once
// the operation has lasted about half a second.
class TProgress {
public:
    virtual ~TProgress() = default;
    // False once the user has asked to stop the operation.
    virtual bool Step(qint64 done, qint64 total) = 0;
};

// Everything modal or outside the program that the windows reach goes through
// here, so that tests can script the answers.
class TPlatform {
public:
    virtual ~TPlatform() = default;

    virtual TMessageAnswer MessageBox(QWidget* owner, const QString& text, const QString& caption,
                                      TMessageButtons buttons, TMessageIcon icon) = 0;
    // The index of the button the user left the box with.
    virtual int AskChoice(QWidget* owner, const TChoiceBox& box) = 0;
    // True when the user confirmed a file; its full path is then in dialog.FileName.
    virtual bool RunOpenDialog(QWidget* owner, TFileDialog& dialog) = 0;
    virtual bool RunSaveDialog(QWidget* owner, TFileDialog& dialog) = 0;
    // True when the user left the dialog with OK; the choice is then in dialog.
    virtual bool RunFontDialog(QWidget* owner, TFontDialog& dialog) = 0;
    // True when the user left the dialog with a text that its check accepted, then in dialog.Text.
    virtual bool RunLineDialog(QWidget* owner, TLineDialog& dialog) = 0;
    // True when the user left the angle conversion dialog with OK; the choice is then in dialog.
    virtual bool RunAngleDialog(QWidget* owner, TAngleDialog& dialog) = 0;
    // The system's printer setup, on the process's printer.
    virtual void RunPrinterSetup(QWidget* owner) = 0;
    // The process's printer, ready for a job: the default printer until printer
    // setup chose another. On a system with no printer at all it writes a PDF
    // file, which the print dialog asks for while none is chosen; nullptr when
    // the user cancelled that. Throws when printers are installed but none is
    // the default.
    virtual QsciPrinter* PrinterForJob(QWidget* owner) = 0;

    // The progress window of an operation that the user may or may not stop halfway;
    // it goes when the returned object does.
    virtual std::unique_ptr<TProgress> ShowProgress(QWidget* owner, const QString& caption, const QString& text,
                                                    bool cancellable) = 0;

    // Asks the desktop to open the file with its program.
    virtual void OpenFile(const QString& path) = 0;
    // The path of a file installed with the program, whether or not it is there
    // (in ../share/marvolt from the program file's folder, or beside it on Windows).
    virtual QString InstalledFile(const QString& name) = 0;
    // Starts a program without waiting for it; true when it started.
    virtual bool StartProgram(const QString& program) = 0;

    virtual QTime CurrentTime() = 0;
    virtual QDate CurrentDate() = 0;

    // Ends the process at once with the given status.
    virtual void Halt(int exitCode) = 0;
};
