#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TReplaceDialog;
}

// The replace dialog, in the style of the find dialog: the find text and its replacement,
// whole word and match case, and a button for each step. Closing hides it; it keeps its texts
// and options for the next opening.
class TReplaceDialog : public QDialog {
    Q_OBJECT

public:
    explicit TReplaceDialog(QWidget* owner);
    ~TReplaceDialog() override;

    QString FindText() const;
    void SetFindText(const QString& text);
    QString ReplaceText() const;
    void SetReplaceText(const QString& text);
    bool WholeWord() const;
    void SetWholeWord(bool on);
    bool MatchCase() const;
    void SetMatchCase(bool on);

    // Shows the dialog, or brings it to the front when it is already open.
    void Execute();

signals:
    // The user asked to find the next occurrence, to replace the selected one, or all of them.
    void Find();
    void Replace();
    void ReplaceAll();

private:
    std::unique_ptr<Ui::TReplaceDialog> ui_;
};
