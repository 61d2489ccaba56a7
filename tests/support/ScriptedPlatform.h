#pragma once

#include "core/Exceptions.h"
#include "platform/Platform.h"

#include <Qsci/qsciprinter.h>

#include <QStringList>

#include <deque>
#include <optional>
#include <stdexcept>

// A platform whose message boxes and dialogs answer from a script and
// record what they were asked.
class TScriptedPlatform : public TPlatform {
public:
    struct Box {
        QString text;
        QString caption;
        int flags;
    };

    // Answers for the message boxes, in order.
    std::deque<int> boxAnswers;
    // Answers for the file dialogs, in order: a path confirms, nullopt cancels.
    std::deque<std::optional<QString>> dialogAnswers;

    // Answers for the font dialog, in order: a choice confirms, nullopt cancels.
    std::deque<std::optional<TFontDialog>> fontAnswers;
    // The font each font dialog was opened with.
    std::vector<TFontDialog> fontProposals;
    // Where printing goes; no printer when empty.
    QString pdfPath;
    int printerSetups = 0;
    // What StartProgram answers.
    int startResult = 33;
    // The progress step at which the user stops an operation that may be stopped;
    // never when unset.
    std::optional<int> stopAtStep;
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

    int MessageBox(QWidget*, const QString& text, const QString& caption, int flags) override
    {
        boxes.push_back({text, caption, flags});
        events << QStringLiteral("box ") + text;
        if (boxAnswers.empty())
            return MessageBoxAnswer::Ok;
        const int answer = boxAnswers.front();
        boxAnswers.pop_front();
        return answer;
    }

    bool RunOpenDialog(QWidget*, TFileDialog& dialog) override { return RunDialog(dialog); }
    bool RunSaveDialog(QWidget*, TFileDialog& dialog) override { return RunDialog(dialog); }

    bool RunFontDialog(QWidget*, TFontDialog& dialog) override
    {
        fontProposals.push_back(dialog);
        if (fontAnswers.empty())
            throw std::logic_error("a font dialog ran that the test did not expect");
        const std::optional<TFontDialog> answer = fontAnswers.front();
        fontAnswers.pop_front();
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

    QsciPrinter& Printer() override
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
        return std::make_unique<ScriptedProgress>(*this, progresses.size() - 1);
    }

    void OpenFile(const QString& path) override { events << QStringLiteral("open ") + path; }

    int StartProgram(const QString& program) override
    {
        events << QStringLiteral("start ") + program;
        return startResult;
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

    std::unique_ptr<QsciPrinter> printer;

private:
    class ScriptedProgress : public TProgress {
    public:
        ScriptedProgress(TScriptedPlatform& platform, std::size_t index) : platform_(platform), index_(index) {}

        bool Step(qint64 done, qint64 total) override
        {
            Progress& progress = platform_.progresses[index_];
            progress.steps.emplace_back(done, total);
            const bool stopped = progress.cancellable && platform_.stopAtStep &&
                                 static_cast<int>(progress.steps.size()) >= *platform_.stopAtStep;
            return !stopped;
        }

    private:
        TScriptedPlatform& platform_;
        std::size_t index_;
    };

    bool RunDialog(TFileDialog& dialog)
    {
        dialogProposals << dialog.FileName;
        if (dialogAnswers.empty())
            throw std::logic_error("a file dialog ran that the test did not expect");
        const std::optional<QString> answer = dialogAnswers.front();
        dialogAnswers.pop_front();
        if (!answer)
            return false;
        dialog.FileName = *answer;
        return true;
    }
};
