#pragma once

#include "platform/Platform.h"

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

    std::vector<Box> boxes;
    // The file name each dialog was run with.
    QStringList dialogProposals;
    std::vector<int> halts;

    int MessageBox(QWidget*, const QString& text, const QString& caption, int flags) override
    {
        boxes.push_back({text, caption, flags});
        if (boxAnswers.empty())
            return MessageBoxAnswer::Ok;
        const int answer = boxAnswers.front();
        boxAnswers.pop_front();
        return answer;
    }

    bool RunOpenDialog(QWidget*, TFileDialog& dialog) override { return RunDialog(dialog); }
    bool RunSaveDialog(QWidget*, TFileDialog& dialog) override { return RunDialog(dialog); }

    void Halt(int exitCode) override { halts.push_back(exitCode); }

private:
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
