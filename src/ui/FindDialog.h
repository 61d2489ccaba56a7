#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TFindDialog;
}

// A standard forward-only find dialog: the find text, whole word and match
// case, the direction shown as Down. Closing hides it; it keeps its text and
// options for the next search and the next opening.
class TFindDialog : public QDialog {
    Q_OBJECT

public:
    explicit TFindDialog(QWidget* owner);
    ~TFindDialog() override;

    QString FindText() const;
    void SetFindText(const QString& text);
    bool WholeWord() const;
    void SetWholeWord(bool on);
    bool MatchCase() const;
    void SetMatchCase(bool on);

    // Shows the dialog, or brings it to the front when it is already open.
    void Execute();

signals:
    // The user asked to find the next occurrence.
    void Find();

private:
    void FindButtonClick();

    std::unique_ptr<Ui::TFindDialog> ui_;
};
