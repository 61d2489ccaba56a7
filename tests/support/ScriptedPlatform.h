#pragma once

#include "core/AngleConversions.h"
#include "core/Exceptions.h"
#include "platform/Application.h"
#include "platform/Platform.h"
#include "platform/QtPlatform.h"

#include <Qsci/qsciprinter.h>

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

// A platform whose message boxes, dialogs and progress windows answer from a script and record
// what they were asked. Each window takes the next answer of its kind. A window with no answer
// scripted for it fails the test that met it (a message box or a progress window with its text,
// a file dialog with the name it proposes), and then a message box answers Ok when that is its
// only button and Cancel otherwise, a file, font or go-to-line dialog is cancelled, and a progress
// window lets its operation run to the end.
class TScriptedPlatform : public TPlatform {
public:
    struct Box {
        QString text;
        QString caption;
        TMessageButtons buttons;
        TMessageIcon icon;

        // The kinds of box the program shows.
        bool IsSavePrompt() const { return buttons == TMessageButtons::YesNoCancel && icon == TMessageIcon::Warning; }
        bool IsErrorBox() const { return buttons == TMessageButtons::Ok && icon == TMessageIcon::Error; }
        bool IsPlainMessage() const { return buttons == TMessageButtons::Ok && icon == TMessageIcon::None; }
    };

    // Answers for the message boxes, in order; an error box takes Ok.
    std::deque<TMessageAnswer> boxAnswers;
    // Answers for the choice boxes, in order: the caption of the button pressed.
    std::deque<QString> choiceAnswers;
    // The choice boxes asked, in order.
    std::vector<TChoiceBox> choices;
    // Answers for the file dialogs, in order: a path confirms, nullopt cancels.
    std::deque<std::optional<QString>> dialogAnswers;
    // Answers for the font dialog, in order: a choice confirms, nullopt cancels.
    std::deque<std::optional<TFontDialog>> fontAnswers;
    // One for each progress window, in order: the step at which the user stops it (an
    // operation that cannot be stopped goes on), or nullopt to let it run to the end.
    std::deque<std::optional<int>> progressAnswers;

    // The font each font dialog was opened with.
    std::vector<TFontDialog> fontProposals;
    // Answers for the go-to-line dialog, in order: a text is typed and OK pressed, so a text
    // that the dialog's check refuses leaves it open for the next answer; nullopt cancels.
    std::deque<std::optional<QString>> lineAnswers;
    // The proposal and prompt each go-to-line dialog was opened with.
    std::vector<TLineDialog> lineProposals;
    // Answers for the angle conversion dialog, in order: a choice confirms, nullopt cancels.
    std::deque<std::optional<TAngleDialog>> angleAnswers;
    // The choice each angle conversion dialog was opened with.
    std::vector<TAngleDialog> angleProposals;
    // Where printing goes; no default printer when empty.
    QString pdfPath;
    // The user cancels the print dialog that asks where the PDF file goes.
    bool printFileCancelled = false;
    int printerSetups = 0;
    // Where the files installed with the program are; nothing is installed when empty.
    QString installedFolder;
    // What StartProgram answers.
    bool started = true;
    struct Progress {
        QString caption;
        QString text;
        bool cancellable;
        // Each step's bytes done and total.
        std::vector<std::pair<qint64, qint64>> steps;
    };
    std::vector<Progress> progresses;
    QTime time{9, 5, 7};
    QDate date{2003, 4, 11};

    // Message boxes, opened files and started programs, in the order they happened.
    QStringList events;
    std::vector<Box> boxes;
    // The file name each dialog was run with.
    QStringList dialogProposals;
    std::vector<int> halts;

    TMessageAnswer MessageBox(QWidget*, const QString& text, const QString& caption, TMessageButtons buttons,
                              TMessageIcon icon) override
    {
        boxes.push_back({text, caption, buttons, icon});
        events << QStringLiteral("box ") + text;
        const TMessageAnswer cancelled = buttons == TMessageButtons::Ok ? TMessageAnswer::Ok : TMessageAnswer::Cancel;
        if (boxAnswers.empty()) {
            ADD_FAILURE() << "a message box the test did not expect: " << text.toStdString();
            return cancelled;
        }
        const TMessageAnswer answer = boxAnswers.front();
        boxAnswers.pop_front();
        if (!Offers(buttons, answer)) {
            ADD_FAILURE() << "the scripted answer is not a button of the message box: " << text.toStdString();
            return cancelled;
        }
        return answer;
    }

    int AskChoice(QWidget*, const TChoiceBox& box) override
    {
        choices.push_back(box);
        events << QStringLiteral("choice ") + box.Text;
        if (choiceAnswers.empty()) {
            ADD_FAILURE() << "a choice box the test did not expect: " << box.Text.toStdString();
            return box.Escape;
        }
        const QString answer = choiceAnswers.front();
        choiceAnswers.pop_front();
        const auto chosen = box.Buttons.indexOf(answer);
        if (chosen < 0) {
            ADD_FAILURE() << "the scripted answer " << answer.toStdString()
                          << " is not a button of the choice box: " << box.Text.toStdString();
            return box.Escape;
        }
        return static_cast<int>(chosen);
    }

    bool RunOpenDialog(QWidget*, TFileDialog& dialog) override { return RunDialog(dialog); }
    bool RunSaveDialog(QWidget*, TFileDialog& dialog) override { return RunDialog(dialog); }

    bool RunFontDialog(QWidget*, TFontDialog& dialog) override
    {
        fontProposals.push_back(dialog);
        if (fontAnswers.empty()) {
            ADD_FAILURE() << "a font dialog the test did not expect";
            return false;
        }
        const std::optional<TFontDialog> answer = fontAnswers.front();
        fontAnswers.pop_front();
        if (!answer)
            return false;
        dialog = *answer;
        return true;
    }

    bool RunLineDialog(QWidget*, TLineDialog& dialog) override
    {
        lineProposals.push_back(dialog);
        for (;;) {
            if (lineAnswers.empty()) {
                ADD_FAILURE() << "a go-to-line dialog the test did not expect, or one that stayed open";
                return false;
            }
            const std::optional<QString> answer = lineAnswers.front();
            lineAnswers.pop_front();
            if (!answer)
                return false;
            if (dialog.Accept(*answer)) {
                dialog.Text = *answer;
                return true;
            }
        }
    }

    bool RunAngleDialog(QWidget*, TAngleDialog& dialog) override
    {
        angleProposals.push_back(dialog);
        if (angleAnswers.empty()) {
            ADD_FAILURE() << "an angle conversion dialog the test did not expect";
            return false;
        }
        const std::optional<TAngleDialog> answer = angleAnswers.front();
        angleAnswers.pop_front();
        if (!answer)
            return false;
        dialog = *answer;
        return true;
    }

    void RunPrinterSetup(QWidget*) override
    {
        Printer();
        ++printerSetups;
    }

    QsciPrinter* PrinterForJob(QWidget*) override { return printFileCancelled ? nullptr : &Printer(); }

    QsciPrinter& Printer()
    {
        if (pdfPath.isEmpty())
            throw Exception("There is no default printer currently selected");
        if (!printer) {
            printer = std::make_unique<QsciPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdfPath);
        }
        return *printer;
    }

    std::unique_ptr<TProgress> ShowProgress(QWidget*, const QString& caption, const QString& text,
                                            bool cancellable) override
    {
        progresses.push_back({caption, text, cancellable, {}});
        std::optional<int> stopAt;
        if (progressAnswers.empty()) {
            ADD_FAILURE() << "a progress window the test did not expect: " << text.toStdString();
        } else {
            stopAt = progressAnswers.front();
            progressAnswers.pop_front();
        }
        return std::make_unique<ScriptedProgress>(*this, progresses.size() - 1, cancellable ? stopAt : std::nullopt);
    }

    void OpenFile(const QString& path) override { events << QStringLiteral("open ") + path; }

    QString InstalledFile(const QString& name) override
    {
        if (installedFolder.isEmpty())
            return QString();
        return QDir::toNativeSeparators(QDir(installedFolder).filePath(name));
    }

    bool StartProgram(const QString& program) override
    {
        events << QStringLiteral("start ") + program;
        return started;
    }

    QTime CurrentTime() override
    {
        events << QStringLiteral("time");
        return time;
    }

    QDate CurrentDate() override
    {
        events << QStringLiteral("date");
        return date;
    }

    void Halt(int exitCode) override { halts.push_back(exitCode); }

    // Fails the test for each scripted answer that no window took.
    void ExpectEveryAnswerTaken() const
    {
        EXPECT_TRUE(boxAnswers.empty()) << boxAnswers.size() << " scripted message box answer(s) left";
        EXPECT_TRUE(choiceAnswers.empty()) << choiceAnswers.size() << " scripted choice box answer(s) left";
        EXPECT_TRUE(dialogAnswers.empty()) << dialogAnswers.size() << " scripted file dialog answer(s) left";
        EXPECT_TRUE(fontAnswers.empty()) << fontAnswers.size() << " scripted font dialog answer(s) left";
        EXPECT_TRUE(progressAnswers.empty()) << progressAnswers.size() << " scripted progress window(s) left";
        EXPECT_TRUE(lineAnswers.empty()) << lineAnswers.size() << " scripted go-to-line answer(s) left";
        EXPECT_TRUE(angleAnswers.empty()) << angleAnswers.size() << " scripted angle dialog answer(s) left";
    }

    std::unique_ptr<QsciPrinter> printer;

private:
    class ScriptedProgress : public TProgress {
    public:
        ScriptedProgress(TScriptedPlatform& platform, std::size_t index, std::optional<int> stopAt)
            : platform_(platform), index_(index), stopAt_(stopAt)
        {
        }

        bool Step(qint64 done, qint64 total) override
        {
            auto& steps = platform_.progresses[index_].steps;
            steps.emplace_back(done, total);
            return !stopAt_ || static_cast<int>(steps.size()) < *stopAt_;
        }

    private:
        TScriptedPlatform& platform_;
        std::size_t index_;
        std::optional<int> stopAt_;
    };

    static bool Offers(TMessageButtons buttons, TMessageAnswer answer)
    {
        using enum TMessageAnswer;
        switch (buttons) {
        case TMessageButtons::Ok: return answer == Ok;
        case TMessageButtons::OkCancel: return answer == Ok || answer == Cancel;
        case TMessageButtons::YesNoCancel: return answer == Yes || answer == No || answer == Cancel;
        case TMessageButtons::YesNo: return answer == Yes || answer == No;
        }
        return false;
    }

    bool RunDialog(TFileDialog& dialog)
    {
        dialogProposals << dialog.FileName;
        if (dialogAnswers.empty()) {
            ADD_FAILURE() << "a file dialog the test did not expect, proposing " << dialog.FileName.toStdString();
            return false;
        }
        const std::optional<QString> answer = dialogAnswers.front();
        dialogAnswers.pop_front();
        if (!answer)
            return false;
        dialog.FileName = *answer;
        return true;
    }
};

// Installs a scripted platform for as long as it lives. When it goes, every scripted answer that
// no window took fails the test, and the real platform, the main form, the decimal separator and
// the globals given to Keep come back, also after a failed assertion.
class TScriptedScope {
public:
    explicit TScriptedScope(std::unique_ptr<TScriptedPlatform> scripted = std::make_unique<TScriptedPlatform>())
        : platform(*scripted), mainForm_(Application()->MainForm()), separator_(DecimalSeparator())
    {
        Application()->SetPlatform(std::move(scripted));
    }

    ~TScriptedScope()
    {
        if (!::testing::Test::IsSkipped())
            platform.ExpectEveryAnswerTaken();
        for (auto restore = restores_.rbegin(); restore != restores_.rend(); ++restore)
            (*restore)();
        SetDecimalSeparator(separator_);
        Application()->SetMainForm(mainForm_);
        Application()->SetPlatform(std::make_unique<TQtPlatform>());
    }

    TScriptedScope(const TScriptedScope&) = delete;
    TScriptedScope& operator=(const TScriptedScope&) = delete;

    template <class... Globals>
    void Keep(Globals&... globals)
    {
        (restores_.push_back([&global = globals, saved = globals] { global = saved; }), ...);
    }

    TScriptedPlatform& platform;

private:
    // The first form that a test creates becomes the main form; it must not outlast the test.
    QWidget* mainForm_;
    char separator_;
    std::vector<std::function<void()>> restores_;
};
